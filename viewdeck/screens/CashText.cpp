/*
 * Prints an amount with two decimals, doing nothing for a missing or zero-sized buffer.
 */
#include "viewdeck/screens/CashText.h"

#include <cstdio>

void FormatCashText(float cash, char* out, size_t size) {
    if (out == nullptr || size == 0) {
        return;
    }
    std::snprintf(out, size, "$%.2f", double(cash));
}
