// Worlds: one flat test world (a 3200 by 3200 unit square at height 0, base height 0).
#include "assets/AssetWriter.h"

namespace {

void WriteWorlds(AssetWriter& writer) {
    writer.Text("worlds/flat.dat",
                "ferrolan-world 1\n"
                "# A flat test world: 65 by 65 points 50 units apart, centred on the origin.\n"
                "sky 0.55 0.70 0.90\n"
                "terrain\n"
                "  size 65 65\n"
                "  spacing 50\n"
                "  base 0\n"
                "end\n");
}

} // namespace

FERROLAN_ASSET_FAMILY(Worlds, WriteWorlds);
