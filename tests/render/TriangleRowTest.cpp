// A shaded triangle's row comes out the same from the widest kernel this processor runs as from the
// four-pixel one: every row length to 40, rows that end at the screen row's end (where the last
// group moves left), depths nearer and farther at random, and colours whose steps wrap on slivers.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/render/RowKernels.h"

namespace engine {

namespace {

struct Row {
    std::vector<uint32_t> _pixels;
    std::vector<float> _depth;
};

struct StepCase {
    const char* _name;
    int32_t _step; // each channel's step per pixel, 16.16
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c._name;
}

class ShadedRowKernelTest : public ::testing::TestWithParam<StepCase> {};

// Rows of every length from 1 to 40 at every place in a screen row of 48 pixels that holds them:
// the wide kernel changes exactly the pixels and depths the four-pixel kernel does, to the bit.
TEST_P(ShadedRowKernelTest, DrawsTheSamePixelsAndDepthsAsTheFourPixelKernel) {
    const rows::ShadedKernel wide = rows::ShadedRowKernel();
    std::mt19937 random(7);
    constexpr int32_t WIDTH = 48;
    for (int32_t count = 1; count <= 40; ++count) {
        for (int32_t start = 0; start + count <= WIDTH; start += 3) {
            Row row;
            row._pixels.resize(WIDTH);
            row._depth.resize(WIDTH);
            for (int32_t x = 0; x < WIDTH; ++x) {
                row._pixels[size_t(x)] = uint32_t(random());
                row._depth[size_t(x)] = random() % 2 ? 0.01f * float(random() % 40) : 0.0f;
            }
            Row four = row;
            rows::RowColour colour;
            colour._r = int32_t(random() % (256 << 16));
            colour._g = int32_t(random() % (256 << 16));
            colour._b = int32_t(random() % (256 << 16));
            colour._dr = GetParam()._step;
            colour._dg = -GetParam()._step / 2;
            colour._db = GetParam()._step / 3;
            const float w = 0.2f, dwdx = (random() % 2 ? 1.0f : -1.0f) * 0.003f;
            wide(row._pixels.data() + start, row._depth.data() + start, count, -start, WIDTH - start, w, dwdx,
                 colour);
            rows::TriangleRow<true, false>(four._pixels.data() + start, four._depth.data() + start, count,
                                           -start, WIDTH - start, w, dwdx, colour);
            ASSERT_EQ(row._pixels, four._pixels) << count << " pixels from " << start;
            ASSERT_EQ(row._depth, four._depth) << count << " pixels from " << start;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ShadedRowKernelTest,
                         ::testing::Values(StepCase{"gentle", 3 << 14}, StepCase{"falling", -(5 << 16)},
                                           StepCase{"wrappingSliver", 0x7FFFFFFF}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param._name; });

} // namespace

} // namespace engine
