// The client's fixed table of message-line texts, indexed by notice code (common/Notices.h).
// Rows 23 and 77 are the texts of the dialog those codes open; rows 37 and 39 are empty. The
// "%d" and "%s" of rows 4, 40 and 43 are shown as they stand.
#pragma once

#include <cstdint>

constexpr uint32_t MESSAGE_LINE_TEXT_COUNT = 80;

extern const char* const MessageLineTexts[MESSAGE_LINE_TEXT_COUNT];
