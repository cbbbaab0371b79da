#include "object/flags/NavFlagFile.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// Reads one white-space separated word. A word too long for the buffer is read to its end and
// reported as no number.
bool ReadWord(std::FILE* file, char (&word)[64], bool* whole) {
    if (std::fscanf(file, "%63s", word) != 1) {
        return false;
    }
    *whole = true;
    for (int c = std::fgetc(file); c != EOF && !std::isspace(c); c = std::fgetc(file)) {
        *whole = false;
    }
    return true;
}

bool ParseNumber(const char* word, float* value) {
    char* end = nullptr;
    *value = std::strtof(word, &end);
    return end != word && *end == '\0';
}

} // namespace

std::vector<Vector3> ReadNavFlagPositions(std::FILE* file) {
    std::vector<Vector3> positions;
    float triple[3] = {};
    int filled = 0;
    char word[64];
    bool whole = true;
    while (ReadWord(file, word, &whole)) {
        float value = 0.0f;
        if (!whole || !ParseNumber(word, &value)) {
            continue;
        }
        triple[filled++] = value;
        if (filled < 3) {
            continue;
        }
        filled = 0;
        // A zero coordinate marks no flag; one that is not finite (nan, inf, too large for a
        // float) could be placed nowhere, so it is skipped the same way.
        bool usable = true;
        for (float coordinate : triple) {
            usable = usable && coordinate != 0.0f && std::isfinite(coordinate);
        }
        if (usable) {
            positions.emplace_back(triple[0], triple[1], triple[2]);
        }
    }
    return positions;
}
