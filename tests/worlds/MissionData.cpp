/*
 * Reads the mission list, flags and worlds out of the built game folder and measures terrain for
 * the tests. A file that cannot be opened comes back as nothing, an empty vector or false with a
 * message, so callers have to look at the result before using it. ReadMissionList builds on
 * ReadGameFile and SplitLines, while LoadWorld passes the text to the engine's parser and then to
 * the terrain builder.
 */
#include "tests/worlds/MissionData.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "object/flags/NavFlagFile.h"
#include "tests/support/TempGameFolder.h"

using engine::ParseWorldFile;
using engine::Terrain;
using engine::WorldFile;

LandscapeHeights HeightsOfWorld(const std::string& world) {
    struct Entry {
        const char* _world;
        LandscapeHeights _heights;
    };
    static const Entry TABLE[] = {
        {"worlds/mission_01.dat", {-430.0f, -406.0f}}, {"worlds/mission_02.dat", {-300.0f, -293.0f}},
        {"worlds/mission_03.dat", {-255.0f, -249.0f}}, {"worlds/mission_04.dat", {-342.0f, -340.5f}},
        {"worlds/mission_05.dat", {-570.0f, -563.0f}}, {"worlds/mission_06.dat", {-350.0f, -345.0f}},
        {"worlds/mission_07.dat", {-970.0f, -953.0f}}, {"worlds/mission_08.dat", {-90.0f, -20.0f}},
        {"worlds/mission_09.dat", {-80.0f, -49.0f}},   {"worlds/mission_10.dat", {-267.0f, -262.0f}},
    };
    for (const Entry& entry : TABLE) {
        if (world == entry._world) {
            return entry._heights;
        }
    }
    // The -100000 floor is also the mark by which the landscape tests recognise a world that has
    // no entry in the table.
    return {-100000.0f, 0.0f};
}

std::optional<std::string> ReadGameFile(const std::filesystem::path& relative) {
    // Binary mode passes the bytes through unchanged, so a CR stays visible to the test that looks
    // for one.
    std::ifstream file(TempGameFolder::BuiltGameFolder() / relative, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // With "a\nb\n" the lines are "a" and "b", and start reaches 4, the text's size, which ends
    // the loop. An empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::optional<std::vector<MissionRecord>> ReadMissionList() {
    std::optional<std::string> text = ReadGameFile("scripts/missions.txt");
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string> lines = SplitLines(*text);
    // The count has to be exactly 13 * 5 = 65, since the loop below reads at + 1 to at + 4 without
    // checking.
    if (lines.size() != size_t(MISSION_RECORDS) * 5) {
        return std::nullopt;
    }
    std::vector<MissionRecord> records;
    for (size_t at = 0; at < lines.size(); at += 5) {
        records.push_back({lines[at], lines[at + 1], lines[at + 2], lines[at + 3], lines[at + 4]});
    }
    return records;
}

std::vector<Vector3> ReadMissionFlags(int mission) {
    const std::filesystem::path path =
        TempGameFolder::BuiltGameFolder() / "scripts" / ("mission" + std::to_string(mission) + ".txt");
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return {};
    }
    std::vector<Vector3> flags = ReadNavFlagPositions(file);
    std::fclose(file);
    return flags;
}

bool LoadWorld(const std::string& world, WorldFile* file, Terrain* terrain, std::string* error) {
    std::optional<std::string> text = ReadGameFile(std::filesystem::path("Data/Data.rez") / world);
    if (!text) {
        *error = world + " is not in the game's Data.rez";
        return false;
    }
    // The order matters: the terrain is built from what the parser put into file, and a failed
    // parse skips the build.
    return ParseWorldFile(*text, file, error) && terrain->Build(file->_terrain, error);
}

float CrossSpread(const Terrain& terrain, float x, float z) {
    const float points[4][2] = {{x + 2.0f, z}, {x - 2.0f, z}, {x, z + 2.0f}, {x, z - 2.0f}};
    // Starting from opposite infinities, the first height replaces both bounds. Heights 3, 3.1,
    // 2.95 and 3 give 3.1 - 2.95 = 0.15.
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (const auto& point : points) {
        float height = 0.0f;
        if (!terrain.GroundHeight(point[0], point[1], &height)) {
            // Infinity fails any "less than" limit, so a point without ground cannot pass for
            // flat.
            return std::numeric_limits<float>::infinity();
        }
        low = std::min(low, height);
        high = std::max(high, height);
    }
    return high - low;
}
