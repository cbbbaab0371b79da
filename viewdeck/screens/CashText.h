// The cash display's text: "$%.2f" of the player's money, in a buffer that holds any float.
#pragma once

#include <cstddef>

// "$" + the 39 digits of the largest float + ".00", a sign and the terminator, with room to spare.
constexpr size_t CASH_TEXT_SIZE = 64;

// Writes the amount as "$%.2f" into out (size bytes, terminated; cut to fit when size is too
// small). Infinity and NaN print as the C library writes them.
void FormatCashText(float cash, char* out, size_t size);
