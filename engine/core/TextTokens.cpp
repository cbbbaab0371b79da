/*
 * Splits text into numbered lines of words and converts single words to numbers. One scan gathers
 * words into the current line, which is stored only if it has any. Both number parsers leave the
 * caller's value untouched on failure.
 */
#include "engine/core/TextTokens.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

bool SplitTextLines(const std::string& text, std::vector<TextLine>* lines, std::string* error) {
    lines->clear();
    TextLine line{1, {}};
    size_t i = 0;
    auto endLine = [&]() {
        if (!line._words.empty()) {
            lines->push_back(line);
        }
        // The number also advances past blank and comment lines, so messages name the real line in
        // the file.
        line = TextLine{line._number + 1, {}};
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            endLine();
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // The newline stays unread, so the next turn of the loop ends the line.
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (c == '"') {
            size_t close = text.find_first_of("\"\n", i + 1);
            if (close == std::string::npos || text[close] != '"') {
                *error = "line " + std::to_string(line._number) + ": unterminated quoted text";
                return false;
            }
            // Empty quotes still add an empty word, which keeps their line.
            line._words.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = text.find_first_of(" \t\r\n#\"", i);
            if (end == std::string::npos) {
                end = text.size();
            }
            line._words.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    endLine();
    return true;
}

bool ParseFloatWord(const std::string& word, float* value) {
    if (word.empty()) {
        return false;
    }
    // Success does not reset errno, so an old ERANGE would reject a good number.
    errno = 0;
    char* end = nullptr;
    float parsed = std::strtof(word.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

bool ParseIntWord(const std::string& word, long* value) {
    if (word.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    // Base 10 reads 010 as 10 and stops 0x10 at the x, which rejects it.
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) {
        return false;
    }
    *value = parsed;
    return true;
}

} // namespace engine
