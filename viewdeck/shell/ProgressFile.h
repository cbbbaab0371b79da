// The mission progress file and the texts of a save request, apart from the engine: the progress
// file holds one "1" or "0" line per landscape; a save is named from the local date and time so
// names sort in time order, and described for the load list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

constexpr const char* MISSION_PROGRESS_FILE = "../scripts/mission.usr";
constexpr size_t SAVE_TEXT_SIZE = 256;

// Reads count flags, one per line: 1 when the decimal number at the start of the line is exactly
// 1. Lines that are missing (no file, a short file) read as 0.
void ReadProgressFlags(const char* path, uint8_t* flags, int count);
// Writes count lines of "1" or "0", each ended by CR LF; nothing when the file cannot be made.
void WriteProgressFlags(const char* path, const uint8_t* flags, int count);

struct SaveTexts {
    char _path[SAVE_TEXT_SIZE] = {};
    char _description[SAVE_TEXT_SIZE] = {};
};

// The save file's path and its description at the given local time; a mission's description
// ends with the money left.
SaveTexts MakeSaveTexts(const std::tm& local, bool freeBuild, float cash);
