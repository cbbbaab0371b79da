// The game's own mission data as the build installs it into the game folder: the mission list,
// each mission's flags, and the heights the client expects of each landscape.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WorldFile.h"
#include "engine/core/render/Terrain.h"
#include "engine/sdk/Types.h"

constexpr int MISSION_RECORDS = 13; // entry 0 the tutorial, 1-12 the missions

// One record of scripts/missions.txt, its five lines in file order.
struct MissionRecord {
    std::string _world;
    std::string _pictureNumber;
    std::string _funds;
    std::string _title;
    std::string _description;
};

// The heights the client picks with for a world: ground below _minPlaceHeight does not count,
// and the landscape's base height is where the baseboard lies.
struct LandscapeHeights {
    float _minPlaceHeight;
    float _baseHeight;
};

// The client's table for the named worlds; every other name gets -100000 and 0.
LandscapeHeights HeightsOfWorld(const std::string& world);

// The whole text of a file of the built game folder, or nothing.
std::optional<std::string> ReadGameFile(const std::filesystem::path& relative);

// The lines of a text split at LF (a final LF ends the last line, it does not start one more).
std::vector<std::string> SplitLines(const std::string& text);

// The thirteen records of the built game's scripts/missions.txt, or nothing when the file is
// missing or has not exactly 13 records of five lines.
std::optional<std::vector<MissionRecord>> ReadMissionList();

// The flags of mission n from the built game's scripts/mission<n>.txt, as the server reads them.
std::vector<Vector3> ReadMissionFlags(int mission);

// A world file of the built game's Data.rez ("worlds/mission_01.dat"), read and its ground worked
// out; false with a message.
bool LoadWorld(const std::string& world, engine::WorldFile* file, engine::Terrain* terrain,
               std::string* error);

// How much the ground's height varies over the cross of four points 2 units either way of (x, z)
// along x and z, where the client tests whether track can be laid; infinite off the terrain.
float CrossSpread(const engine::Terrain& terrain, float x, float z);
