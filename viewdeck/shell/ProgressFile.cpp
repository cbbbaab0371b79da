/*
 * Turns mission flags and save details into text and back. Reading and writing use the same layout
 * of one flag a line, matched by position, so the order of the flags must stay fixed. The save
 * texts are built from the given time alone, without touching the disk.
 */
#include "viewdeck/shell/ProgressFile.h"

#include <cstdio>
#include <cstdlib>

#include "common/RegularFile.h"

void ReadProgressFlags(const char* path, uint8_t* flags, int count) {
    std::FILE* file = OpenRegularFile(path, "r");
    for (int i = 0; i < count; ++i) {
        char line[64] = {};
        if (!file || !std::fgets(line, sizeof line, file)) {
            line[0] = '\0';
        }
        // The CR LF after the digit does not matter, as parsing stops there. "12" gives 12 and so
        // reads as 0.
        flags[i] = std::strtol(line, nullptr, 10) == 1 ? 1 : 0;
    }
    if (file) {
        std::fclose(file);
    }
}

void WriteProgressFlags(const char* path, const uint8_t* flags, int count) {
    // Binary mode writes the CR LF pairs as they stand on any platform; an existing file is
    // emptied first.
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::fputs(flags[i] ? "1\r\n" : "0\r\n", file);
    }
    std::fclose(file);
}

SaveTexts MakeSaveTexts(const std::tm& local, bool freeBuild, float cash) {
    SaveTexts texts;
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
    int hour12 = local.tm_hour % 12;
    // Hour 0 becomes 12 AM and hour 12 stays 12 PM, while 13 becomes 1 PM.
    if (hour12 == 0) {
        hour12 = 12;
    }
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", hour12, local.tm_min, local.tm_sec);
    char time[64];
    std::snprintf(time, sizeof time, "%.8s %s", clock, local.tm_hour < 12 ? "AM" : "PM");

    if (freeBuild) {
        std::snprintf(texts._description, sizeof texts._description, "Layout Created on %s at %s", date,
                      time);
    } else {
        std::snprintf(texts._description, sizeof texts._description,
                      "Layout Created on %s at %s - $%.2f Remaining", date, time, double(cash));
    }
    // Uses the 24-hour clock, unlike the description: 5 March 2024 at 14:07:09 gives
    // 20240305140709.sav.
    std::snprintf(texts._path, sizeof texts._path, "../Saves/%d%02d%02d%02d%02d%02d.sav",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec);
    return texts;
}
