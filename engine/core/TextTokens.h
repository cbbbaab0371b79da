// Line-wise tokens of the engine's text formats: words separated by blanks, "quoted text" as one
// word, '#' starting a comment to the end of the line.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct TextLine {
    int _number = 0; // 1-based line number in the file
    std::vector<std::string> _words;
};

// Lines without words are left out. False (with a message) on an unterminated quote.
bool SplitTextLines(const std::string& text, std::vector<TextLine>* lines, std::string* error);

// Strict number parsing: the whole word must be the number, and it must be finite.
bool ParseFloatWord(const std::string& word, float* value);
bool ParseIntWord(const std::string& word, long* value);

} // namespace engine
