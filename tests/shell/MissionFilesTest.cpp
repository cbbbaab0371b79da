// The mission log and the flag file as the shell reads them at world start.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "object/flags/NavFlagFile.h"
#include "object/script/ObjectDefinition.h"
#include "object/script/ScriptDatabase.h"
#include "object/shell/LayoutFile.h"
#include "object/shell/ServerShell.h"
#include "tests/support/FifoTrap.h"
#include "tests/support/TempGameFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks how nav flag positions are read from text and how the two lines of mission.log choose the
// mode and the flag file. The flag file rows reach ReadNavFlagPositions through a FILE held in
// memory; the mission log rows are written into a temporary game folder and read by the fixture's
// own ServerShell. That fixture moves the whole process into the folder's Bin, so the shell's ../
// paths resolve inside it, and moves it back afterwards. The last test puts FIFOs where the
// readers expect plain files.
std::vector<Vector3> ReadPositions(const std::string& text) {
    // The stream reads straight from the string's storage, so the text must outlive the fclose.
    // Mode "r" does not write to it, which is why the const can be cast away.
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    std::vector<Vector3> positions = ReadNavFlagPositions(file);
    std::fclose(file);
    return positions;
}

struct FlagFileCase {
    const char* _name;
    std::string _text;
    std::vector<Vector3> _positions;
};

class FlagFileText : public testing::TestWithParam<FlagFileCase> {};

// Words that are not whole numbers are dropped first, and what remains is grouped in threes: "1 2
// 3x 3" loses "3x" and gives (1, 2, 3). A triple with a zero or a value that is not finite goes as
// a whole, so the next one still starts at the right number. 1e39 counts as not finite because it
// is too large for a float.
TEST_P(FlagFileText, GivesThePositions) {
    EXPECT_EQ(ReadPositions(GetParam()._text), GetParam()._positions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlagFileText,
    testing::Values(
        FlagFileCase{
            "TriplesWithAZeroAreSkipped", "100 5 -200\n0 5 10\n30.5 2 7\n", {{100, 5, -200}, {30.5f, 2, 7}}},
        FlagFileCase{"Empty", "", {}},
        FlagFileCase{"AnyWhiteSpaceSeparates", "1e2\t-3\n\n  12.5 4 4 4", {{100, -3, 12.5f}, {4, 4, 4}}},
        FlagFileCase{"AnIncompleteLastTripleIsDropped", "1 2 3 4 5", {{1, 2, 3}}},
        FlagFileCase{"TextThatIsNoNumberIsSkipped", "flags: 1 2 x 3\nabc\n4 5 6", {{1, 2, 3}, {4, 5, 6}}},
        FlagFileCase{"OnlyText", "no numbers here at all", {}},
        FlagFileCase{"NumberGluedToTextIsNoNumber", "1 2 3x 3", {{1, 2, 3}}},
        FlagFileCase{"OverLongWordsAreSkipped", std::string(300, '7') + "a 1 1 1", {{1, 1, 1}}},
        FlagFileCase{"TriplesThatAreNotFiniteAreSkipped",
                     "nan 1 1\n1 inf 1\n1 1 -infinity\n1e39 1 1\n2 2 2\n",
                     {{2, 2, 2}}}),
    [](const testing::TestParamInfo<FlagFileCase>& info) { return std::string(info.param._name); });

// A game folder in a temporary directory; the test runs from its Bin folder.
class GameFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // The old directory has to be saved before the change, since TearDown has no other record
        // of it.
        _previous = fs::current_path();
        fs::current_path(_game.Path("Bin"));
    }
    // TearDown runs before the members are destroyed, so the process has already left the folder
    // when _game goes.
    void TearDown() override { fs::current_path(_previous); }
    void WriteScript(const std::string& name, const std::string& text) {
        _game.Write("scripts/" + name, text);
    }

    TempGameFolder _game;
    fs::path _previous;
    // GoogleTest builds a new fixture for each test, so no test sees the mode or path that another
    // one left here.
    ServerShell _shell;
};

struct MissionLogCase {
    const char* _name;
    // Null means that no mission.log is written at all, which differs from an empty one.
    const char* _text;
    uint8_t _freeBuild;
    const char* _missionLine;
    // The path expected after the read: "earlier" where it must be left alone, empty where no file
    // may be named.
    const char* _navFlagFile;
};

class MissionLog : public GameFolderTest, public testing::WithParamInterface<MissionLogCase> {};

TEST_P(MissionLog, SetsModeAndFlagFile) {
    const MissionLogCase& c = GetParam();
    if (c._text) {
        WriteScript("mission.log", c._text);
    }
    // Plants a path beforehand so that an untouched path can be told from a cleared one. Free
    // build keeps it, while a missing log empties it.
    std::snprintf(_shell._navFlagFile, sizeof _shell._navFlagFile, "earlier");
    _shell.ReadMissionLog();
    EXPECT_EQ(_shell._freeBuild, c._freeBuild);
    EXPECT_STREQ(_shell._missionLine, c._missionLine);
    EXPECT_STREQ(_shell._navFlagFile, c._navFlagFile);
}

const std::string kLongLine(100, '4');

// A second line of 1 means free build; 0 or no second line means a mission. For a mission the
// first line must be a number, with leading blanks allowed and kept in the path. "3 x" stays in
// _missionLine but names no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissionLog,
    testing::Values(
        MissionLogCase{"Mission", "3\n0\n", 0, "3", "../scripts/mission3.txt"},
        MissionLogCase{"FreeBuildKeepsTheEarlierPath", "2\n1\n", 1, "2", "earlier"},
        MissionLogCase{"WindowsLineEnds", "12\r\n0\r\n", 0, "12", "../scripts/mission12.txt"},
        MissionLogCase{"LeadingBlanksAreANumber", "  7\n0\n", 0, "  7", "../scripts/mission  7.txt"},
        MissionLogCase{"MissingLogNamesNoFile", nullptr, 0, "", ""},
        MissionLogCase{"PathTextNamesNoFile", "/../../etc/passwd\n0\n", 0, "/../../etc/passwd", ""},
        MissionLogCase{"NumberWithTextNamesNoFile", "3 x\n0\n", 0, "3 x", ""},
        MissionLogCase{"MissingSecondLineIsAMission", "5", 0, "5", "../scripts/mission5.txt"}),
    [](const testing::TestParamInfo<MissionLogCase>& info) { return std::string(info.param._name); });

TEST_F(GameFolderTest, OverLongFirstLineIsCutAndDoesNotBecomeTheSecond) {
    WriteScript("mission.log", std::string(100, '9') + "\n1\n");
    _shell.ReadMissionLog();
    // 63 of the 100 nines are kept and the other 37 are thrown away up to the line end. If they
    // stayed in the stream, they would be read as the second line and the 1 would be missed.
    EXPECT_EQ(std::string(_shell._missionLine), std::string(63, '9'));
    EXPECT_STREQ(_shell._freeBuildLine, "1");
    EXPECT_EQ(_shell._freeBuild, 1);
}

TEST_F(GameFolderTest, MissionNumberTooLongForThePathNamesNoFile) {
    // 50 digits fit the line buffer, but with "../scripts/mission" and ".txt" the path needs 18 +
    // 50 + 4 = 72 characters. The name must then be emptied, not cut short, as a cut path would
    // name some other file.
    WriteScript("mission.log", std::string(50, '1') + "\n0\n");
    _shell.ReadMissionLog();
    EXPECT_EQ(_shell._freeBuild, 0);
    EXPECT_STREQ(_shell._navFlagFile, "");
}

// A FIFO in place of any file the server reads by a name the player controls is passed over at
// once, as a missing file is, instead of blocking the server in the open.
TEST_F(GameFolderTest, FifosInPlaceOfFilesAreNotWaitedFor) {
    struct Case {
        const char* _path;
        std::function<void(ServerShell&)> _read;
    };
    const Case cases[] = {
        {"../Saves/fifo.sav",
         [](ServerShell&) {
             LayoutFileData data;
             EXPECT_FALSE(ReadLayoutFile("../Saves/fifo.sav", &data));
         }},
        {"../scripts/script.txt",
         [](ServerShell&) { EXPECT_NE(ScriptDatabase().Load("../scripts/script.txt"), 0); }},
        {"../scripts/mission.log", [](ServerShell& shell) { shell.ReadMissionLog(); }},
        {"../scripts/mission3.txt",
         [](ServerShell& shell) {
             // LoadNavFlags takes its path from this field, so the row sets it by hand in place of
             // a mission log.
             std::snprintf(shell._navFlagFile, sizeof shell._navFlagFile, "../scripts/mission3.txt");
             shell.LoadNavFlags();
             EXPECT_TRUE(shell._navFlagList.empty());
         }},
    };
    for (const Case& c : cases) {
        FifoTrap fifo(c._path);
        // Without this check a FIFO that could not be made would look like a missing file, and the
        // row would pass without testing anything.
        ASSERT_TRUE(fifo.Made()) << c._path;
        c._read(_shell);
        EXPECT_FALSE(fifo.Sprung()) << c._path << " was waited for";
    }
}

} // namespace
