#include "assets/ContactSheet.h"

#include <algorithm>

#include "assets/Canvas.h"

namespace {

constexpr int32_t SHEET_WIDTH = 1320;
constexpr int32_t GAP = 10;
constexpr int32_t LABEL = 16;
constexpr uint32_t SHEET_GREY = 0x808080;

struct Placed {
    const AssetWriter::WrittenImage* _image;
    int32_t _x, _y;
};

} // namespace

Surface ContactSheet(const std::vector<AssetWriter::WrittenImage>& images) {
    std::vector<const AssetWriter::WrittenImage*> sorted;
    for (const AssetWriter::WrittenImage& image : images) {
        sorted.push_back(&image);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->_name < b->_name; });
    // Rows left to right, each as high as its tallest picture and its label.
    std::vector<Placed> placed;
    int32_t x = GAP, y = GAP, rowHeight = 0;
    for (const AssetWriter::WrittenImage* image : sorted) {
        const int32_t w = image->_picture.Width(), h = image->_picture.Height() + LABEL;
        if (x > GAP && x + w + GAP > SHEET_WIDTH) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        placed.push_back({image, x, y});
        x += std::max(w, 90) + GAP;
        rowHeight = std::max(rowHeight, h);
    }
    const int32_t height = y + rowHeight + GAP;
    Canvas labels(SHEET_WIDTH, height, SHEET_GREY);
    const Font font = GetFont(12);
    for (const Placed& p : placed) {
        labels.Text(font, p._image->_name, p._x, p._y + p._image->_picture.Height() + 2, 0x101010);
    }
    Surface sheet = labels.Opaque();
    for (const Placed& p : placed) {
        sheet.DrawPlain(p._image->_picture, nullptr, p._x, p._y);
    }
    return sheet;
}
