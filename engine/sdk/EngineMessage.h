// An engine message: fields written and read in the same order, with no framing of its own. The
// engine copies a message into a byte buffer when it is sent (little-endian, strings
// zero-terminated, handles 4 bytes), so the sender may release it straight away.
//
// Reads past the end give zero values (0, "", (0,0,0), identity). ReadString copies at most
// size-1 characters, terminates, and skips the rest of the string so later fields stay aligned.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"

class EngineMessage {
public:
    // Frees a message its holder created; a received message is never released by the receiver.
    virtual void Release() = 0;

    virtual void WriteByte(uint8_t value) = 0;
    virtual void WriteWord(uint32_t value) = 0; // the low 16 bits travel
    virtual void WriteDWord(uint32_t value) = 0;
    virtual void WriteFloat(float value) = 0;
    virtual void WriteString(const char* text) = 0; // null writes ""
    virtual void WriteVector(const Vector3& value) = 0;
    virtual void WriteRotation(const Rotation& value) = 0;
    virtual void WriteObject(ObjectHandle value) = 0;

    virtual uint8_t ReadByte() = 0;
    virtual uint16_t ReadWord() = 0;
    virtual uint32_t ReadDWord() = 0;
    virtual float ReadFloat() = 0;
    virtual void ReadString(char* buffer, uint32_t size) = 0;
    virtual Vector3 ReadVector() = 0;
    virtual Rotation ReadRotation() = 0;
    virtual ObjectHandle ReadObject() = 0;

protected:
    virtual ~EngineMessage() = default;
};
