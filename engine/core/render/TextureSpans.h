// Where a texture's texels can show when it is drawn as a billboard, found once when the texture is
// loaded. A billboard of some opacity draws a texel only when its alpha reaches a least value (below
// it the texel's weight rounds to 0 and the pixel stays as it was), so for every row the running
// maxima of alpha from the left and from the right are kept, and the same over whole rows and
// columns: the texels of a row, or the part of the texture, that reach any least alpha are then a
// binary search away.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/TextureFile.h"

namespace engine {

class TextureSpans {
public:
    TextureSpans() = default;
    explicit TextureSpans(const TextureFile& texture);

    // The texels [*first, *last) of a row whose alpha reaches `least` lie within it; first == last
    // when none does. Walked in from the row's texels of any alpha, so a low least costs nothing.
    void Row(uint32_t row, uint32_t least, uint32_t* first, uint32_t* last) const {
        if (row >= _height) {
            *first = *last = 0;
            return;
        }
        const uint8_t* fromLeft = &_fromLeft[size_t(row) * _width];
        const uint8_t* fromRight = &_fromRight[size_t(row) * _width];
        uint32_t k = _rows[row]._first, end = _rows[row]._last;
        while (k < end && fromLeft[k] < least) {
            ++k;
        }
        while (end > k && fromRight[end - 1] < least) {
            --end;
        }
        *first = k;
        *last = end;
    }
    // The columns [*left, *right) and rows [*top, *bottom) holding every texel whose alpha reaches
    // `least`; false when there is none.
    bool Bounds(uint32_t least, uint32_t* left, uint32_t* right, uint32_t* top, uint32_t* bottom) const;

private:
    uint32_t _width = 0, _height = 0;
    struct Span {
        uint32_t _first, _last; // the texels of alpha above 0
    };
    std::vector<uint8_t> _fromLeft, _fromRight; // per texel: the greatest alpha up to it, from it on
    std::vector<Span> _rows;
    std::vector<uint8_t> _rowsFromTop, _rowsFromBottom, _columnsFromLeft, _columnsFromRight;
};

} // namespace engine
