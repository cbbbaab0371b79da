// Navigation flags: the flag model (a pole with a cloth; the flag object scales it by 3) and the
// three colours of its skin.
#include "assets/AssetWriter.h"

using engine::ModelFile;

namespace {

void WriteFlagModels(AssetWriter& writer) {
    ModelFile flag;
    flag._halfExtents = {2.0f, 5.0f, 0.5f};
    AddBox(&flag, {-1.8f, 0.0f, 0.0f}, {0.2f, 5.0f, 0.2f}, {0.8f, 0.8f, 0.8f});
    AddBox(&flag, {0.2f, 3.5f, 0.0f}, {1.8f, 1.5f, 0.1f}, {1.0f, 1.0f, 1.0f});
    writer.Model("models/flag.ltb", flag);
    writer.Texture("textures/flag_red.dtx", PlainTexture(220, 30, 30));
    writer.Texture("textures/flag_yellow.dtx", PlainTexture(230, 210, 40));
    writer.Texture("textures/flag_green.dtx", PlainTexture(40, 190, 60));
}

} // namespace

FERROLAN_ASSET_FAMILY(Flags, WriteFlagModels);
