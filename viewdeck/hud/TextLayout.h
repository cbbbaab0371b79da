// How a text box breaks its text into lines: whole words only, left-aligned, each word measured
// with one blank appended. Kept apart from the engine calls so it can be driven with any
// measure (the fuzz target does).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The width in pixels of a word (trailing blank included).
using MeasureWord = std::function<int32_t(const std::string& word)>;

// Words are the runs of non-blank characters (any length). A word beginning with "<" is markup:
// never drawn, no width; "<br>" and "<center>" (any case) end the current line there, as in HTML.
// A word joins the line while the line's width stays strictly below `available`; otherwise the
// line so far (possibly empty: a first word wider than the box gets an empty line before it) is
// closed and the word starts the next. Each line is its words, each followed by one blank.
std::vector<std::string> LayoutTextLines(const std::string& text, int32_t available,
                                         const MeasureWord& measure);

// Whether a word is the line-break mark ("<br>" or "<center>", letters in any case).
bool IsLineBreakMark(const std::string& word);
