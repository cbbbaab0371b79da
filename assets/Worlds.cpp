// Worlds: one flat test world (a 3200 by 3200 unit square at height 0, base height 0), and the
// grass every landscape's ground takes its colours from: one texel a grid point, repeated, so
// meadows vary gently in brightness and hue every few hundred units without ever forming a
// visible tile.
#include <cmath>
#include <cstdint>

#include "assets/AssetWriter.h"

using engine::TextureFile;

namespace {

constexpr uint32_t GRASS_SIZE = 64;

// A repeatable value in [0, 1] for a lattice point, wrapping every `period` points.
float Lattice(int x, int z, int period, uint32_t seed) {
    uint32_t h = uint32_t((x % period + period) % period) * 0x85EBCA77u ^
                 uint32_t((z % period + period) % period) * 0xC2B2AE3Du ^ seed * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFF) / 65535.0f;
}

// Smooth noise over the texture that tiles: `cells` lattice cells across it.
float TilingNoise(uint32_t x, uint32_t z, int cells, uint32_t seed) {
    const float fx = float(x) * float(cells) / float(GRASS_SIZE),
                fz = float(z) * float(cells) / float(GRASS_SIZE);
    const int ix = int(std::floor(fx)), iz = int(std::floor(fz));
    auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float u = smooth(fx - float(ix)), v = smooth(fz - float(iz));
    const float a = Lattice(ix, iz, cells, seed), b = Lattice(ix + 1, iz, cells, seed);
    const float c = Lattice(ix, iz + 1, cells, seed), d = Lattice(ix + 1, iz + 1, cells, seed);
    return (a + (b - a) * u) * (1.0f - v) + (c + (d - c) * u) * v;
}

TextureFile Grass() {
    TextureFile grass;
    grass._width = grass._height = GRASS_SIZE;
    const float lush[3] = {0.27f, 0.53f, 0.21f}, dry[3] = {0.40f, 0.57f, 0.22f};
    for (uint32_t z = 0; z < GRASS_SIZE; ++z) {
        for (uint32_t x = 0; x < GRASS_SIZE; ++x) {
            // Broad patches of drier grass, and finer changes of brightness.
            const float patch = std::fmin(1.0f, std::fmax(0.0f, TilingNoise(x, z, 4, 11) * 1.6f - 0.45f));
            const float shade = 0.85f + 0.18f * TilingNoise(x, z, 8, 23) + 0.08f * TilingNoise(x, z, 16, 37);
            uint32_t pixel = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                const float c = (lush[k] + (dry[k] - lush[k]) * patch) * shade;
                pixel |= uint32_t(std::lround(std::fmin(c, 1.0f) * 255.0f)) << (8 * k);
            }
            grass._pixels.push_back(pixel);
        }
    }
    return grass;
}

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
    writer.Texture("textures/terrain/grass.dtx", Grass());
}

} // namespace

FERROLAN_ASSET_FAMILY(Worlds, WriteWorlds);
