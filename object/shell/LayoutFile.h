// Layout files: a saved layout's track pieces with their links and its accessories, little-endian,
// every number 4 bytes, no gaps. Head (280 bytes), track count, accessory count, then the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/SaveFile.h"
#include "engine/sdk/Types.h"

constexpr size_t LAYOUT_HEADER_SIZE = sizeof(SaveFileHeader); // 280
constexpr size_t LAYOUT_PREFIX_SIZE = LAYOUT_HEADER_SIZE + 8; // head and the two counts: 288
constexpr size_t TRACK_RECORD_SIZE = 80;
constexpr size_t TRACK_END_RECORD_SIZE = 28;
constexpr size_t ACCESSORY_RECORD_SIZE = 36;
constexpr int32_t TRACK_END_FREE = -1;

// The folder the client saves layouts in, relative to the host's working directory.
constexpr const char* LAYOUT_FOLDER = "../Saves/";
constexpr const char* LAYOUT_EXTENSION = ".sav";
constexpr size_t LAYOUT_PATH_MAX = 254;
// The buffer the path and the description of messages 55 and 56 are read into.
constexpr uint32_t LAYOUT_MESSAGE_TEXT_SIZE = 255;

struct TrackEndRecord {
    int32_t _link = TRACK_END_FREE; // index of the record of the piece joined here
    Vector3 _direction;             // unit, outward, already turned
    Vector3 _position;              // relative to the piece, already turned
};

struct TrackRecord {
    uint32_t _index = 0;
    Vector3 _position;
    float _yaw = 0.0f;
    uint32_t _type = 0;
    TrackEndRecord _ends[2];
};

struct AccessoryRecord {
    uint32_t _index = 0;
    Vector3 _position; // the engine object's centre
    float _yaw = 0.0f;
    uint32_t _type = 0;
};

struct LayoutFileData {
    SaveFileHeader _header{};
    std::vector<TrackRecord> _tracks;
    std::vector<AccessoryRecord> _accessories;
};

// True for "../Saves/" followed by a plain file name ending in ".sav": no separators, no drive
// colon, no "..", no control characters, at most 254 characters in all.
bool IsLayoutPath(const char* path);

// Fills the head: magic, landscape, mode, cash and the description (cut to 255 characters).
void SetLayoutHeader(SaveFileHeader* header, const char* description, int32_t landscape, int32_t mode,
                     float cash);

std::vector<uint8_t> EncodeLayoutFile(const LayoutFileData& data);
// Decodes a whole file. False (and data untouched) for a foreign magic or counts the bytes
// cannot hold.
bool DecodeLayoutFile(const uint8_t* bytes, size_t size, LayoutFileData* data);

// Writes through a temporary file in the same folder, renamed into place only when every write
// and the close succeeded; on failure the temporary file is removed and false returned.
bool WriteLayoutFile(const char* path, const LayoutFileData& data);
// Reads and checks a whole file; false, with data untouched, when it is missing, short or foreign.
bool ReadLayoutFile(const char* path, LayoutFileData* data);
