/*
 * Packs values into one growing byte vector and unpacks them through a single cursor. Numbers,
 * floats and handles all pass through Put and Take, so the byte order is fixed there by shifts,
 * whatever the machine's own order; strings handle the vector directly. Neither types nor lengths
 * are stored, so a reader must ask for the same fields in the order they were written.
 */
#include "engine/core/ByteMessage.h"

#include <bit>
#include <cstring>
#include <new>

namespace engine {

ByteMessage* ByteMessage::CreateOwned() {
    auto* message = new (std::nothrow) ByteMessage();
    if (message) {
        message->_owned = true;
    }
    return message;
}

void ByteMessage::Release() {
    if (_owned) {
        // Nothing may touch the message after this, neither here nor in the caller. One built on
        // the stack or held as a member keeps _owned false and never gets here.
        delete this;
    }
}

// byteCount must be 1 to 4, the size of the local array. Put(0x1234, 2) appends 0x34, then 0x12.
void ByteMessage::Put(uint32_t value, int byteCount) {
    uint8_t bytes[4];
    for (int i = 0; i < byteCount; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    _bytes.insert(_bytes.end(), bytes, bytes + byteCount);
}

// A field that does not fit in what is left reads as zero and consumes the rest.
uint32_t ByteMessage::Take(int byteCount) {
    // The unsigned subtraction cannot wrap, because no read moves _read past the size.
    if (_bytes.size() - _read < static_cast<size_t>(byteCount)) {
        _read = _bytes.size();
        return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        value |= static_cast<uint32_t>(_bytes[_read + i]) << (8 * i);
    }
    _read += byteCount;
    return value;
}

void ByteMessage::WriteByte(uint8_t value) {
    Put(value, 1);
}
void ByteMessage::WriteWord(uint32_t value) {
    Put(value & 0xFFFFu, 2);
}
void ByteMessage::WriteDWord(uint32_t value) {
    Put(value, 4);
}
void ByteMessage::WriteFloat(float value) {
    Put(std::bit_cast<uint32_t>(value), 4);
}

void ByteMessage::WriteString(const char* text) {
    if (text) {
        _bytes.insert(_bytes.end(), text, text + std::strlen(text));
    }
    _bytes.push_back(0);
}

void ByteMessage::WriteVector(const Vector3& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
}

void ByteMessage::WriteRotation(const Rotation& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
    WriteFloat(value.w);
}

void ByteMessage::WriteObject(ObjectHandle value) {
    Put(value, 4);
}

uint8_t ByteMessage::ReadByte() {
    return static_cast<uint8_t>(Take(1));
}
uint16_t ByteMessage::ReadWord() {
    return static_cast<uint16_t>(Take(2));
}
uint32_t ByteMessage::ReadDWord() {
    return Take(4);
}
float ByteMessage::ReadFloat() {
    return std::bit_cast<float>(Take(4));
}

// A string without its terminator (cut off by the end of the message) reads up to the end.
void ByteMessage::ReadString(char* buffer, uint32_t size) {
    size_t end = _read;
    while (end < _bytes.size() && _bytes[end] != 0) {
        ++end;
    }
    if (buffer && size > 0) {
        // With "hello" stored and size 4, "hel" and a zero are copied, yet the cursor still passes
        // all six stored bytes.
        size_t count = std::min<size_t>(end - _read, size - 1);
        if (count > 0) {
            std::memcpy(buffer, _bytes.data() + _read, count);
        }
        buffer[count] = '\0';
    }
    _read = end < _bytes.size() ? end + 1 : end;
}

Vector3 ByteMessage::ReadVector() {
    // Checked as a whole, so a cut-off vector never comes back with only some components read.
    if (_bytes.size() - _read < 12) {
        _read = _bytes.size();
        return {};
    }
    Vector3 value;
    value.x = ReadFloat();
    value.y = ReadFloat();
    value.z = ReadFloat();
    return value;
}

Rotation ByteMessage::ReadRotation() {
    if (_bytes.size() - _read < 16) {
        _read = _bytes.size();
        return {};
    }
    Rotation value;
    value.x = ReadFloat();
    value.y = ReadFloat();
    value.z = ReadFloat();
    value.w = ReadFloat();
    return value;
}

ObjectHandle ByteMessage::ReadObject() {
    return Take(4);
}

} // namespace engine
