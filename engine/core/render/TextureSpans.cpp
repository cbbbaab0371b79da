/*
 * Reduces a texture to its alpha channel and stores running maxima of it, which are sorted and so
 * can be searched. The constructor fills them for each row, then for the greatest alpha of whole
 * rows and of whole columns. Bounds later searches the last two sets through Reach, without
 * touching the pixels again.
 */
#include "engine/core/render/TextureSpans.h"

#include <algorithm>

namespace engine {

namespace {

// Running maxima of values[0, count) taken forwards into rising and backwards into falling.
void RunningMaxima(const uint8_t* values, size_t count, uint8_t* rising, uint8_t* falling) {
    uint8_t most = 0;
    for (size_t k = 0; k < count; ++k) {
        most = std::max(most, values[k]);
        rising[k] = most;
    }
    most = 0;
    for (size_t k = count; k-- > 0;) {
        most = std::max(most, values[k]);
        falling[k] = most;
    }
}

// Over maxima rising then falling: [first, last) where they reach least.
void Reach(const uint8_t* rising, const uint8_t* falling, uint32_t count, uint32_t least, uint32_t* first,
           uint32_t* last) {
    *first = uint32_t(
        std::lower_bound(rising, rising + count, least, [](uint8_t a, uint32_t v) { return a < v; }) -
        rising);
    *last = uint32_t(std::partition_point(falling, falling + count, [&](uint8_t a) { return a >= least; }) -
                     falling);
    // When nothing reaches least, the searches give first = count and last = 0, so both become
    // count. Alphas 0, 5, 200, 0 with least 100 rise as 0, 5, 200, 200 and fall as 200, 200, 200,
    // 0, giving [2, 3).
    if (*last < *first) {
        *last = *first;
    }
}

} // namespace

TextureSpans::TextureSpans(const TextureFile& texture) : _width(texture._width), _height(texture._height) {
    const size_t count = size_t(_width) * _height;
    // A texture without texels, or with fewer pixels than its size claims, becomes 0 by 0, so
    // Bounds finds nothing.
    if (count == 0 || texture._pixels.size() < count) {
        _width = _height = 0;
        return;
    }
    std::vector<uint8_t> alpha(count), rowMost(_height, 0), columnMost(_width, 0);
    for (size_t k = 0; k < count; ++k) {
        alpha[k] = uint8_t(texture._pixels[k] >> 24);
        // With width 4, texel 6 counts towards row 1 and column 2.
        rowMost[k / _width] = std::max(rowMost[k / _width], alpha[k]);
        columnMost[k % _width] = std::max(columnMost[k % _width], alpha[k]);
    }
    _fromLeft.resize(count);
    _fromRight.resize(count);
    _rows.resize(_height);
    for (size_t row = 0; row < _height; ++row) {
        const size_t at = row * _width;
        RunningMaxima(&alpha[at], _width, &_fromLeft[at], &_fromRight[at]);
        // A least of 1 leaves out the fully transparent ends of the row.
        Reach(&_fromLeft[at], &_fromRight[at], _width, 1, &_rows[row]._first, &_rows[row]._last);
    }
    _rowsFromTop.resize(_height);
    _rowsFromBottom.resize(_height);
    RunningMaxima(rowMost.data(), _height, _rowsFromTop.data(), _rowsFromBottom.data());
    _columnsFromLeft.resize(_width);
    _columnsFromRight.resize(_width);
    RunningMaxima(columnMost.data(), _width, _columnsFromLeft.data(), _columnsFromRight.data());
}

bool TextureSpans::Bounds(uint32_t least, uint32_t* left, uint32_t* right, uint32_t* top,
                          uint32_t* bottom) const {
    Reach(_columnsFromLeft.data(), _columnsFromRight.data(), _width, least, left, right);
    Reach(_rowsFromTop.data(), _rowsFromBottom.data(), _height, least, top, bottom);
    return *left < *right && *top < *bottom;
}

} // namespace engine
