// The 280-byte head of a layout file, written by the server and listed by the client.
// Little-endian, no padding.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t SAVE_MAGIC_SIZE = 12;
constexpr char SAVE_MAGIC[SAVE_MAGIC_SIZE] = {'Z', 'Q', '5', 'S', 'A', 'V', 'E', '2', '0', '0', 0, 0};
constexpr size_t SAVE_DESCRIPTION_SIZE = 256;

#pragma pack(push, 1)
struct SaveFileHeader {
    char _magic[SAVE_MAGIC_SIZE];
    int32_t _landscapeIndex;
    int32_t _mode; // 1 free build, 0 mission
    float _cash;
    char _description[SAVE_DESCRIPTION_SIZE]; // zero-terminated, zero-filled
};
#pragma pack(pop)

static_assert(sizeof(SaveFileHeader) == 280, "the layout file head is 280 bytes");
static_assert(offsetof(SaveFileHeader, _description) == 24, "the description starts at byte 24");

constexpr int32_t SAVE_MODE_MISSION = 0;
constexpr int32_t SAVE_MODE_FREE_BUILD = 1;
