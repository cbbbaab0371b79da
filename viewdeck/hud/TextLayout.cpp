/*
 * Splits a text into lines in one pass from left to right. Each turn of the loop skips blanks,
 * cuts out one word, then drops it as markup or measures it and adds it to the running line,
 * closing that line first when the word does not fit. The running line, its width and the open
 * flag change together, and the caller's measure is the sole source of widths.
 */
#include "viewdeck/hud/TextLayout.h"

#include <cctype>

namespace {

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The mark must be given in lower case, since only the word's letters are folded. What follows the
// mark is ignored, so "<BR>x" matches "<br>".
bool StartsWithNoCase(const std::string& word, const char* mark) {
    size_t i = 0;
    for (; mark[i]; ++i) {
        if (i >= word.size() ||
            std::tolower(static_cast<unsigned char>(word[i])) != static_cast<unsigned char>(mark[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsLineBreakMark(const std::string& word) {
    return StartsWithNoCase(word, "<br>") || StartsWithNoCase(word, "<center>");
}

std::vector<std::string> LayoutTextLines(const std::string& text, int32_t available,
                                         const MeasureWord& measure) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // words have been placed on the current line
    int64_t width = 0;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        const size_t start = at;
        while (at < text.size() && !IsBlank(text[at])) {
            ++at;
        }
        if (start == at) {
            break;
        }
        std::string word = text.substr(start, at - start);
        if (word[0] == '<') {
            if (IsLineBreakMark(word)) {
                lines.push_back(std::move(line));
                line.clear();
                open = false;
                width = 0;
            }
            continue;
        }
        word += ' ';
        const int64_t wordWidth = measure ? measure(word) : 0;
        // With 100 available and words 40, 50 and 10 wide, the first two reach 90; 90 + 10 is not
        // below 100, so the third starts a new line of width 10.
        if (width + wordWidth < available) {
            width += wordWidth;
        } else {
            lines.push_back(std::move(line));
            line.clear();
            width = wordWidth;
        }
        line += word;
        open = true;
    }
    // A text without words gives no line, and a break mark at the very end adds no empty one after
    // it.
    if (open) {
        lines.push_back(std::move(line));
    }
    return lines;
}
