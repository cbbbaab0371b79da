// Effects: the smoke puff texture, a soft grey disc fading out to its edge.
#include <algorithm>
#include <cmath>

#include "assets/AssetWriter.h"

using engine::TextureFile;

namespace {

void WriteEffectTextures(AssetWriter& writer) {
    TextureFile smoke;
    smoke._width = 32;
    smoke._height = 32;
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            float dx = (static_cast<float>(x) - 15.5f) / 15.5f;
            float dy = (static_cast<float>(y) - 15.5f) / 15.5f;
            // Corners lie further than 1 from the centre, so the clamp stops the fade going
            // negative before the cast to unsigned.
            float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            uint32_t alpha = static_cast<uint32_t>(fade * 200.0f);
            // Alpha fills the top byte, as << binds before |. Pixel (15, 15) has a fade of about
            // 0.954, so alpha 190.
            smoke._pixels.push_back(0x00A0A0A0u | alpha << 24);
        }
    }
    writer.Texture("textures/smoke.dtx", smoke);
}

} // namespace

FERROLAN_ASSET_FAMILY(Effects, WriteEffectTextures);
