// The saved layouts the load dialog offers: the files "../Saves/*.sav" whose head names the
// landscape and mode being played. The head is read before anything is trusted: a file that is
// shorter than its head, of another kind, or not a file at all is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr const char* SAVES_FOLDER = "../Saves/";
// Longest path of a listed file; longer ones would not fit the path fields that carry them.
constexpr size_t SAVE_PATH_MAX = 254;

struct SaveEntry {
    char _description[256] = {};
    char _path[256] = {};
};

// What a layout file's head says about it.
struct SaveHead {
    int32_t _landscape = 0;
    int32_t _mode = 0;
    char _description[256] = {}; // up to its first zero byte, at most 255 characters
};

// True when the bytes begin with a whole head of a layout file (its magic, landscape, mode, cash
// and description); the head is then copied into out.
bool ReadSaveHead(const uint8_t* bytes, size_t size, SaveHead* out);

// The layout files in folder (which ends with a separator) whose head names this landscape and
// mode, in the order the directory gives them. Files whose path would be longer than
// SAVE_PATH_MAX characters are left out.
std::vector<SaveEntry> ListSaves(const char* folder, int32_t landscape, int32_t mode);
