// Worlds (".dat"): the engine's own text format, documented in docs/world-format.md. A world is a
// height field, a sky colour and the world-file objects with their properties.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/Types.h"

namespace engine {

struct WorldProperty {
    std::string _name;
    std::string _value; // the words after the name, joined by single blanks
};

struct WorldObjectSpec {
    std::string _className;
    std::vector<WorldProperty> _properties;
    int _line = 0;

    const WorldProperty* Find(const std::string& name) const;
};

// A flat rectangle of ground (a baseboard for track): centre x and z, its size along x and z, and
// its height above the base. The terrain code blends the ground around it into the hills.
struct TerrainBoard {
    float _x = 0.0f;
    float _z = 0.0f;
    float _width = 0.0f;
    float _depth = 0.0f;
    float _height = 0.0f;
};

struct HeightField {
    int _sizeX = 0; // points along x
    int _sizeZ = 0; // points along z
    float _spacing = 0.0f;
    float _baseHeight = 0.0f;
    std::vector<float> _heights; // row by row (z outer, x inner), added to the base height
    // A named generator with its parameters in place of inline heights (filled in by the terrain
    // code that knows the generator; the reader only keeps them).
    std::string _generator;
    std::vector<WorldProperty> _generatorParameters;
    std::vector<TerrainBoard> _boards; // in file order; a later board wins where two overlap
};

struct WorldFile {
    int _version = 0;
    Vector3 _skyColour{0.5f, 0.7f, 0.9f};
    HeightField _terrain;
    std::vector<WorldObjectSpec> _objects;
};

constexpr int WORLD_FILE_VERSION = 1;
// Points per side of a height field: the game's landscapes have about 70; a million points in all
// still starts in moments, and a small damaged file cannot ask for gigabytes.
constexpr int WORLD_MAX_SIZE = 1025;

// The generator's parameters and their defaults (all in world units but seed and roughness).
struct HillsParameters {
    uint32_t _seed = 1;
    float _height = 100.0f;  // the highest hill above the base
    float _scale = 800.0f;   // the width of the largest hills
    float _roughness = 0.5f; // how much each finer layer of bumps adds (0 to 1)
    float _blend = 150.0f;   // how far from a board the ground slopes back into the hills
};

// The "hills" generator's parameters of a height field; false with a message for an unknown
// generator, an unknown parameter or a value out of range.
bool ReadHillsParameters(const HeightField& field, HillsParameters* hills, std::string* error);

// False with a message naming the line on any malformed input.
bool ParseWorldFile(const std::string& text, WorldFile* world, std::string* error);

} // namespace engine
