// The engine's message: a growing byte buffer with one read cursor. Fields are stored
// little-endian with no framing: u8 1 byte, u16 2, u32/handle 4, f32 4 (exact bits), string as
// its bytes plus a zero, Vector3 12, Rotation 16.
//
// Reads past the end give zero values and leave the cursor at the end. ReadString copies at most
// size-1 characters, terminates, and skips the rest of the stored string.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/sdk/EngineMessage.h"

namespace engine {

class ByteMessage final : public EngineMessage {
public:
    // A message created for a module (CreateMessage): Release deletes it.
    static ByteMessage* CreateOwned();

    ByteMessage() { _bytes.reserve(64); } // most messages fit: one allocation
    explicit ByteMessage(std::span<const uint8_t> bytes) : _bytes(bytes.begin(), bytes.end()) {}
    ~ByteMessage() override = default;

    // Deletes a message made by CreateOwned; does nothing for one the engine holds.
    void Release() override;

    void WriteByte(uint8_t value) override;
    void WriteWord(uint32_t value) override;
    void WriteDWord(uint32_t value) override;
    void WriteFloat(float value) override;
    void WriteString(const char* text) override;
    void WriteVector(const Vector3& value) override;
    void WriteRotation(const Rotation& value) override;
    void WriteObject(ObjectHandle value) override;

    uint8_t ReadByte() override;
    uint16_t ReadWord() override;
    uint32_t ReadDWord() override;
    float ReadFloat() override;
    void ReadString(char* buffer, uint32_t size) override;
    Vector3 ReadVector() override;
    Rotation ReadRotation() override;
    ObjectHandle ReadObject() override;

    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    size_t ReadPosition() const { return _read; }
    bool AtEnd() const { return _read >= _bytes.size(); }
    void Rewind() { _read = 0; }

private:
    void Put(uint32_t value, int byteCount);
    uint32_t Take(int byteCount);

    std::vector<uint8_t> _bytes;
    size_t _read = 0;
    bool _owned = false;
};

} // namespace engine
