// The game's own data as the build installs it: the mission list the level menu reads, the
// flags of each mission, and the landscapes, whose ground must fit the heights the client picks
// with and whose baseboards must be flat enough for track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/worlds/MissionData.h"

using engine::Terrain;
using engine::TerrainBoard;
using engine::WorldFile;

namespace {

constexpr float TOO_STEEP = 0.2f;          // the client refuses track where the cross varies this much
constexpr float ACCESSORY_CEILING = 50.0f; // nothing is placed this far above the base height
constexpr float LOOPS_ROOM = 1000.0f;      // a baseboard holds several loops side by side

// An unreadable list becomes an empty vector, so each caller asserts the size before it indexes.
std::vector<MissionRecord> Records() {
    std::optional<std::vector<MissionRecord>> records = ReadMissionList();
    return records.value_or(std::vector<MissionRecord>());
}

// Two padded digits match the names in the heights table: 1 gives worlds/mission_01.dat and 10
// gives worlds/mission_10.dat.
std::string MissionWorldName(int mission) {
    char name[32];
    std::snprintf(name, sizeof name, "worlds/mission_%02d.dat", mission);
    return name;
}

// Decimal text that is a number to its last character.
bool IsNumber(const std::string& text, double* value) {
    // strtod leaves end at the first character it cannot use, so "12x" is refused although value
    // is already 12. Empty text needs its own test, because there end equals both the start and
    // the finish.
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

TEST(MissionList, ThirteenRecordsOfFiveLinesEachWithinItsField) {
    std::optional<std::string> text = ReadGameFile("scripts/missions.txt");
    ASSERT_TRUE(text) << "the build installs scripts/missions.txt";
    EXPECT_EQ(text->find('\r'), std::string::npos) << "line ends are LF";
    // Calling back() on an empty string is undefined, so the test has to stop here first.
    ASSERT_FALSE(text->empty());
    EXPECT_EQ(text->back(), '\n');
    const std::vector<std::string> lines = SplitLines(*text);
    ASSERT_EQ(lines.size(), size_t(MISSION_RECORDS) * 5);
    // world, picture number, funds, title, description: each keeps its field size less one.
    const size_t limits[5] = {63, 2, 9, 63, 1023};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].empty()) << "line " << i + 1;
        // The remainder picks the field: the eighth line has i = 7, and 7 % 5 = 2 is the funds,
        // with at most 9 characters.
        EXPECT_LE(lines[i].size(), limits[i % 5]) << "line " << i + 1;
    }
}

TEST(MissionList, NamesTheWorldsOfTheHeightsTableAndTheirPictures) {
    const std::vector<MissionRecord> records = Records();
    ASSERT_EQ(records.size(), size_t(MISSION_RECORDS));
    std::set<std::string> worlds;
    for (int entry = 0; entry < MISSION_RECORDS; ++entry) {
        const MissionRecord& record = records[size_t(entry)];
        // Entry 0 and entries 11 and 12 may carry other names; for them the checks below ask for
        // an installed file, a distinct world and the right picture number.
        if (entry >= 1 && entry <= 10) {
            EXPECT_EQ(record._world, MissionWorldName(entry));
        }
        EXPECT_TRUE(ReadGameFile("Data/Data.rez/" + record._world)) << record._world << " is installed";
        worlds.insert(record._world);
        EXPECT_EQ(record._pictureNumber, std::to_string(entry));
    }
    // A set drops duplicates, so a world named twice would leave fewer than 13.
    EXPECT_EQ(worlds.size(), size_t(MISSION_RECORDS)) << "every entry has a landscape of its own";
}

TEST(MissionList, EveryMissionHasFundsLessThanUnlimited) {
    const std::vector<MissionRecord> records = Records();
    ASSERT_EQ(records.size(), size_t(MISSION_RECORDS));
    // Counting from 1 leaves the tutorial's funds unchecked.
    for (int mission = 1; mission < MISSION_RECORDS; ++mission) {
        double funds = 0.0;
        ASSERT_TRUE(IsNumber(records[size_t(mission)]._funds, &funds)) << "mission " << mission;
        EXPECT_GT(funds, 0.0) << "mission " << mission;
        EXPECT_LT(funds, 99999.0) << "mission " << mission << ": 99999 means unlimited";
    }
}

TEST(MissionFlags, EveryNumberInAFlagFileBelongsToAFlag) {
    for (int mission = 1; mission < MISSION_RECORDS; ++mission) {
        const std::string name = "scripts/mission" + std::to_string(mission) + ".txt";
        std::optional<std::string> text = ReadGameFile(name);
        ASSERT_TRUE(text) << name << " is installed";
        std::istringstream words(*text);
        size_t numbers = 0;
        for (std::string word; words >> word; ++numbers) {
            double value = 0.0;
            EXPECT_TRUE(IsNumber(word, &value)) << name << ": " << word;
            // A word such as "abc" leaves value at 0 and fails both checks; "12x" fails just the
            // one above.
            EXPECT_NE(value, 0.0) << name << ": a triple holding a 0 is no flag";
        }
        // Words are counted whether or not they parse. Seven numbers could never equal three times
        // a flag count, and a triple the reader drops makes the two sides differ as well.
        EXPECT_EQ(numbers, 3 * ReadMissionFlags(mission).size()) << name;
    }
}

// Each mission is compared with the one before it through count and spread: the number of flags
// may stay the same, but the mean distance has to grow.
TEST(MissionFlags, LaterMissionsHaveMoreFlagsFartherOut) {
    size_t count = 0;
    double spread = 0.0;
    for (int mission = 1; mission < MISSION_RECORDS; ++mission) {
        const std::vector<Vector3> flags = ReadMissionFlags(mission);
        // Without a flag the mean below would divide by zero.
        ASSERT_FALSE(flags.empty()) << "mission " << mission;
        double sum = 0.0;
        for (const Vector3& flag : flags) {
            // The distance is taken in the ground plane from the origin; the flag's height plays
            // no part.
            sum += std::hypot(flag.x, flag.z);
        }
        const double mean = sum / double(flags.size());
        EXPECT_GE(flags.size(), count) << "mission " << mission;
        EXPECT_GT(mean, spread) << "mission " << mission << ": mean distance from the board's centre";
        count = flags.size();
        spread = mean;
    }
    // The loop accepts equal counts throughout, so this asks that the last mission has more flags
    // than the first.
    EXPECT_GT(count, ReadMissionFlags(1).size());
}

// Loads one landscape per test; the parameter is the entry's index in the mission list. SetUp runs
// again for each test, and a failed ASSERT in it keeps the test body from running, so the bodies
// may take _boards[0] and the terrain as present.
class Landscape : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const std::vector<MissionRecord> records = Records();
        ASSERT_EQ(records.size(), size_t(MISSION_RECORDS));
        _world = records[size_t(GetParam())]._world;
        std::string error;
        ASSERT_TRUE(LoadWorld(_world, &_file, &_terrain, &error)) << _world << ": " << error;
        ASSERT_FALSE(_file._terrain._boards.empty()) << _world << " has a baseboard";
        _heights = HeightsOfWorld(_world);
    }

    // The board's height in the world.
    float BoardHeight(const TerrainBoard& board) const { return _file._terrain._baseHeight + board._height; }

    std::string _world;
    WorldFile _file;
    Terrain _terrain;
    LandscapeHeights _heights{};
};

TEST_P(Landscape, GroundLiesWhereTheClientPicksAndTheBoardAtTheBaseHeight) {
    EXPECT_GE(_terrain.MinHeight(), _heights._minPlaceHeight)
        << _world << ": every click on the ground counts";
    for (const TerrainBoard& board : _file._terrain._boards) {
        // A world in the table must have its boards at the listed height, -406 within 0.01 for
        // mission_01. For other worlds the base is just the default 0, so only an upper limit of 0
        // + 50 is tested.
        if (_heights._minPlaceHeight > -100000.0f) {
            EXPECT_NEAR(BoardHeight(board), _heights._baseHeight, 0.01f) << _world;
        } else {
            EXPECT_LT(BoardHeight(board), _heights._baseHeight + ACCESSORY_CEILING) << _world;
        }
    }
    EXPECT_GT(_terrain.MaxHeight(), BoardHeight(_file._terrain._boards[0]) + 50.0f) << _world << " has hills";
}

TEST_P(Landscape, BoardIsFlatEnoughForTrackAndRoomyEnoughForLoops) {
    for (const TerrainBoard& board : _file._terrain._boards) {
        EXPECT_GE(board._width, LOOPS_ROOM) << _world;
        EXPECT_GE(board._depth, LOOPS_ROOM) << _world;
        // Every cross whose four points lie on the board, 5 units apart.
        const float x0 = board._x - board._width * 0.5f + 2.0f, x1 = board._x + board._width * 0.5f - 2.0f;
        const float z0 = board._z - board._depth * 0.5f + 2.0f, z1 = board._z + board._depth * 0.5f - 2.0f;
        float worst = 0.0f;
        // The bounds are drawn in by 2, the reach of a cross, so its arms stay on the board. A
        // board 1000 wide centred on 0 is sampled from -498 in steps of 5 up to 497.
        for (float x = x0; x <= x1; x += 5.0f) {
            for (float z = z0; z <= z1; z += 5.0f) {
                // A cross that leaves the terrain returns infinity, which makes worst infinite and
                // fails the check below.
                worst = std::max(worst, CrossSpread(_terrain, x, z));
            }
        }
        EXPECT_LT(worst, TOO_STEEP) << _world;
        // Ground can be flat and still lie at the wrong level, so the height at the centre is
        // compared with the board too.
        float height = 0.0f;
        ASSERT_TRUE(_terrain.GroundHeight(board._x, board._z, &height));
        EXPECT_NEAR(height, BoardHeight(board), 0.01f) << _world;
    }
}

// The missions' landscapes (the tutorial has no flags).
class MissionLandscape : public Landscape {};

TEST_P(MissionLandscape, FlagsStandOnTheBoard) {
    const TerrainBoard& board = _file._terrain._boards[0];
    for (const Vector3& flag : ReadMissionFlags(GetParam())) {
        // Flags keep more than 50 units from the edge: on a board 1000 wide the offset from its
        // centre must stay below 450.
        EXPECT_LT(std::fabs(flag.x - board._x), board._width * 0.5f - 50.0f) << _world;
        EXPECT_LT(std::fabs(flag.z - board._z), board._depth * 0.5f - 50.0f) << _world;
        EXPECT_NEAR(flag.y, BoardHeight(board), 0.01f) << _world;
    }
}

// Range leaves out its end, so the parameters run from 0 to 12. The names may hold only letters,
// digits and underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(Worlds, Landscape, testing::Range(0, MISSION_RECORDS),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Tutorial")
                                                    : "Mission" + std::to_string(info.param);
                         });

// Starting at 1 skips the tutorial. Tests written for Landscape belong to that suite alone and are
// not repeated for this one.
INSTANTIATE_TEST_SUITE_P(Worlds, MissionLandscape, testing::Range(1, MISSION_RECORDS),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Mission" + std::to_string(info.param);
                         });

} // namespace
