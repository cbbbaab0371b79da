// Any bytes as a received message, read with any sequence of field reads: no crash, no read
// outside the buffer, strings always terminated within the size given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/ByteMessage.h"

using engine::ByteMessage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte says how many of the following bytes are read operations.
    size_t operations = std::min<size_t>(data[0], size - 1);
    const uint8_t* ops = data + 1;
    ByteMessage message(std::span<const uint8_t>(data + 1 + operations, size - 1 - operations));
    for (size_t i = 0; i < operations; ++i) {
        switch (ops[i] % 9) {
        case 0:
            (void)message.ReadByte();
            break;
        case 1:
            (void)message.ReadWord();
            break;
        case 2:
            (void)message.ReadDWord();
            break;
        case 3:
            (void)message.ReadFloat();
            break;
        case 4:
            (void)message.ReadVector();
            break;
        case 5:
            (void)message.ReadRotation();
            break;
        case 6:
            (void)message.ReadObject();
            break;
        default: {
            // A buffer exactly as big as the reader says, so any overrun is caught.
            uint32_t bufferSize = ops[i] / 9;
            std::vector<char> buffer(bufferSize);
            message.ReadString(buffer.empty() ? nullptr : buffer.data(), bufferSize);
            if (bufferSize > 0 && std::memchr(buffer.data(), 0, bufferSize) == nullptr)
                std::abort();
        }
        }
        if (message.ReadPosition() > message.Bytes().size())
            std::abort();
    }
    return 0;
}
