// Worlds (".dat"): the engine's own text format, documented in docs/world-format.md. A world is a
// height field, a sky colour and the world-file objects with their properties.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/Types.h"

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
constexpr int WORLD_MAX_SIZE = 4097; // points per side of a height field

// False with a message naming the line on any malformed input.
bool ParseWorldFile(const std::string& text, WorldFile* world, std::string* error);
