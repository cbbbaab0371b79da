// The level menu: the mission list reader on texts a person may have edited, and the menu through
// the real host (stepping, the completed stamp, the hand-over file, the money and the world of a
// start, the load button's swallowed command).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "common/Messages.h"
#include "tests/support/FifoTrap.h"
#include "tests/viewdeck/screens/MenuSession.h"
#include "viewdeck/screens/MissionList.h"

using engine::ByteMessage;
using engine::EngineObject;

namespace menus {
namespace {

// The file is read in binary, so its line ends reach the reader just as they are in the built game
// folder. A file that cannot be opened gives an empty string.
std::string ShippedMissions() {
    std::ifstream file(TempGameFolder::BuiltGameFolder() / "scripts" / "missions.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The five lines stand in the order the reader takes them. Each ends with a line break, so records
// can be joined with a plain +=.
std::string Record(const std::string& world, const std::string& picture, const std::string& funds,
                   const std::string& title, const std::string& description) {
    return world + "\n" + picture + "\n" + funds + "\n" + title + "\n" + description + "\n";
}

// The shipped list with one line of one record replaced (line 0-4 of the record).
std::string ShippedWith(int entry, int line, const std::string& text) {
    std::istringstream in(ShippedMissions());
    std::string out;
    int at = 0;
    for (std::string read; std::getline(in, read); ++at) {
        out += (at == entry * 5 + line ? text : read) + "\n";
    }
    return out;
}

// --- The reader ------------------------------------------------------------------------------

TEST(MissionListTest, ShippedListReadsThirteenEntriesWithoutComplaint) {
    MissionRecord records[MISSION_COUNT];
    std::vector<std::string> problems;
    ParseMissionList(ShippedMissions(), records, &problems);
    // The message is evaluated only when the check fails, so front() is not called on the empty
    // vector of a passing run.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_STREQ(records[1]._world, "worlds/mission_01.dat");
    EXPECT_EQ(MissionFunds(records[1]), 370.0f);
    // Entry 12 is the last of the thirteen, so a filled description there means that the reader
    // got through the whole list.
    EXPECT_NE(records[12]._description[0], '\0');
}

TEST(MissionListTest, OverlongLineIsCutAndTheRestOfTheListStillReads) {
    // 1500 characters are cut to 1023 and 80 to 63, and the rest of such a line has to be dropped.
    // Were it taken as the next line, the later fields would move down and the checks on records 1
    // and 2 would fail.
    std::string text = Record("worlds/a.dat", "1", "100", "A", std::string(1500, 'd'));
    text += Record(std::string(80, 'w'), "2", "200", "B", "second");
    text += Record("worlds/c.dat", "3", "300", "C", "third");
    MissionRecord records[MISSION_COUNT];
    std::vector<std::string> problems;
    ParseMissionList(text, records, &problems);
    EXPECT_EQ(std::strlen(records[0]._description), 1023u);
    EXPECT_EQ(std::strlen(records[1]._world), 63u);
    EXPECT_STREQ(records[1]._description, "second");
    EXPECT_STREQ(records[2]._world, "worlds/c.dat");
    EXPECT_EQ(MissionFunds(records[2]), 300.0f);
    // Two cut lines and the early end are each named.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("line 5"), std::string::npos) << problems[0];
    EXPECT_NE(problems[2].find("ends after 3 of 13"), std::string::npos) << problems[2];
}

TEST(MissionListTest, CarriageReturnsAreNotPartOfTheLines) {
    MissionRecord records[MISSION_COUNT];
    // The reader also works without a vector for the problems, although this text ends after one
    // record of thirteen.
    ParseMissionList("worlds/a.dat\r\n7\r\n12.5\r\nTitle\r\nText\r\n", records, nullptr);
    EXPECT_STREQ(records[0]._world, "worlds/a.dat");
    EXPECT_EQ(MissionPictureNumber(records[0]), 7);
    EXPECT_EQ(MissionFunds(records[0]), 12.5f);
    EXPECT_STREQ(records[0]._description, "Text");
}

TEST(MissionListTest, NumbersAreReadFromTheStartAndCheckedOrZero) {
    struct Case {
        const char* _text;
        float _funds;
        bool _readable;
    };
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // a plain decimal, so "1e5" is 1 and not 100000. An unreadable text gives zero funds, so the
    // amount alone cannot show that the line was bad; MissionFundsReadable tells that.
    const Case cases[] = {
        {"250.50", 250.5f, true}, {"  12 dollars", 12.0f, true}, {"1e5", 1.0f, true}, {".5", 0.5f, true},
        {"abc", 0.0f, false},     {"-5", 0.0f, false},           {"", 0.0f, false},   {"+", 0.0f, false},
    };
    for (const Case& c : cases) {
        MissionRecord record;
        std::snprintf(record._funds, sizeof record._funds, "%s", c._text);
        EXPECT_EQ(MissionFunds(record), c._funds) << c._text;
        EXPECT_EQ(MissionFundsReadable(record), c._readable) << c._text;
    }
    // A negative, unreadable or empty picture number becomes 0, which is also the picture shown
    // when the list is missing.
    const std::pair<const char*, int> pictures[] = {{"7", 7}, {"12", 12}, {"-3", 0}, {"x", 0}, {"", 0}};
    for (const auto& [text, number] : pictures) {
        MissionRecord record;
        std::snprintf(record._pictureNumber, sizeof record._pictureNumber, "%s", text);
        EXPECT_EQ(MissionPictureNumber(record), number) << text;
    }
}

TEST(MissionListTest, FundsThatAreNotMoneyAreNamed) {
    MissionRecord records[MISSION_COUNT];
    std::vector<std::string> problems;
    ParseMissionList(Record("worlds/a.dat", "1", "lots", "A", "a"), records, &problems);
    // The early end of this one-record list is a problem too, so the count is a minimum. The funds
    // are met first and stand at index 0.
    ASSERT_GE(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"lots\""), std::string::npos) << problems[0];
}

// --- The menu through the host ----------------------------------------------------------------

// The menu at 640x480 stands at (0, 0): the entry picture at (223, 40), 270 x 216.
constexpr int PICTURE_X = 223 + 10, PICTURE_Y = 40 + 10;
// The stamp is looked for in the middle of the picture, half of 270 and half of 216 from its
// corner. PICTURE_X and PICTURE_Y lie near the corner, outside the stamp, so that point still
// tells the entry while this one shows the stamp.
constexpr int STAMP_X = 223 + 135, STAMP_Y = 40 + 108;
constexpr int PREVIOUS_X = 97 + 5, NEXT_X = 167 + 5, STEP_Y = 412 + 5;
constexpr int START_X = 371 + 5, START_Y = 392 + 5;
constexpr int LOAD_X = 518 + 5, LOAD_Y = 5 + 5;

// gtest makes a new fixture object for each test, so each has its own MenuSession. Tests that need
// other game files change them before Open, which starts the host; then come clicks and frames,
// and last the checks on pixels, sent messages and the server's state.
class LevelMenuTest : public ::testing::Test {
protected:
    void Open(bool freeBuild) {
        ASSERT_TRUE(_menus.Start()) << _menus.Session().Error();
        _menus.ToMainMenu();
        _menus.ToLevelMenu(freeBuild);
        // This pixel proves that the level menu is up before a click is aimed at its buttons.
        ASSERT_EQ(_menus.Pixel(MenuSession::BACKGROUND_X, MenuSession::BACKGROUND_Y), LEVEL_MENU);
    }
    // Entries are told apart by the colour of their picture.
    uint32_t Entry() { return _menus.Pixel(PICTURE_X, PICTURE_Y); }
    void Step(int x, int times) {
        for (int k = 0; k < times; ++k) {
            _menus.Click(x, STEP_Y);
        }
        // One more frame after the last click lets the menu be drawn in its new state before a
        // test reads pixels.
        _menus.Frames(1);
    }
    // A missing log reads as "(none)", which equals no expected text, so the comparison fails with
    // a clear message.
    std::string Log() { return _menus.Game().Read("scripts/mission.log").value_or("(none)"); }
    // The base height the shell sent for the world it started.
    float SentBaseHeight() {
        std::vector<ByteMessage> sent = _menus.Session().SentOf(MSG_BASE_HEIGHT);
        // The last message counts if several were sent. -1 means that there was none, and it
        // differs from the -249 a test expects.
        return sent.empty() ? -1.0f : sent.back().ReadFloat();
    }

    MenuSession _menus;
};

TEST_F(LevelMenuTest, MissionsStepWithinTheTutorialAndTwelveMissions) {
    SKIP_UNLESS_MENUS_BUILT();
    Open(false);
    EXPECT_EQ(Entry(), EntryColour(0));
    Step(PREVIOUS_X, 1);
    EXPECT_EQ(Entry(), EntryColour(0)) << "previous on entry 0 keeps it";
    // Twelve clicks lead from entry 0 exactly to entry 12, so the single click after them tests
    // the upper end by itself.
    Step(NEXT_X, 12);
    EXPECT_EQ(Entry(), EntryColour(12));
    Step(NEXT_X, 1);
    EXPECT_EQ(Entry(), EntryColour(12)) << "next on entry 12 keeps it";
}

TEST_F(LevelMenuTest, FreeBuildStepsWithinTheSixLandscapes) {
    SKIP_UNLESS_MENUS_BUILT();
    Open(true);
    EXPECT_EQ(Entry(), EntryColour(1));
    Step(PREVIOUS_X, 1);
    EXPECT_EQ(Entry(), EntryColour(1));
    // Free build opens on entry 1: five clicks reach entry 6, and the last two must change
    // nothing.
    Step(NEXT_X, 7);
    EXPECT_EQ(Entry(), EntryColour(6));
}

TEST_F(LevelMenuTest, CompletedMissionIsStampedEachTimeItIsShown) {
    SKIP_UNLESS_MENUS_BUILT();
    // Line k belongs to entry k, counted from zero. The fourth line is the 1, so entry 3 is the
    // completed one.
    _menus.Game().Write("scripts/mission.usr", "0\n0\n0\n1\n");
    Open(false);
    Step(NEXT_X, 3);
    EXPECT_EQ(_menus.Pixel(STAMP_X, STAMP_Y), STAMP);
    EXPECT_EQ(Entry(), EntryColour(3)) << "the stamp covers only its own pixels";
    // Entry 4 has no line in the file and counts as not completed. Going there and back shows that
    // the stamp leaves with its entry and is drawn again on return.
    Step(NEXT_X, 1);
    EXPECT_EQ(_menus.Pixel(STAMP_X, STAMP_Y), EntryColour(4));
    Step(PREVIOUS_X, 1);
    EXPECT_EQ(_menus.Pixel(STAMP_X, STAMP_Y), STAMP);
}

TEST_F(LevelMenuTest, FreeBuildOfLandscapeThreeIsUnstampedAndStartsWithUnlimitedFunds) {
    SKIP_UNLESS_MENUS_BUILT();
    // Entry 3 is marked as completed on purpose: a missing stamp then comes from the free-build
    // mode and not from the file.
    _menus.Game().Write("scripts/mission.usr", "0\n0\n0\n1\n");
    Open(true);
    Step(NEXT_X, 2);
    EXPECT_EQ(Entry(), EntryColour(3));
    EXPECT_EQ(_menus.Pixel(STAMP_X, STAMP_Y), EntryColour(3)) << "free-build landscapes show no stamp";
    _menus.Click(START_X, START_Y);
    ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
    _menus.Frames(2);
    // The first line is the entry started, the second is 1 for a free build. A mission such as
    // entry 5 writes 0 there.
    EXPECT_EQ(Log(), "3\n1\n");
    EXPECT_EQ(_menus.Session().Host().Server().CurrentWorldName(), "worlds/mission_03.dat");
    EXPECT_EQ(SentBaseHeight(), -249.0f);
    EXPECT_EQ(_menus.LastReportedCash(), 99999.0f);
}

TEST_F(LevelMenuTest, MissionStartsWithItsFundsAndTheServerReadsItsFlags) {
    SKIP_UNLESS_MENUS_BUILT();
    // The amount is set by this test, so the cash reported later must have come from the list
    // file. 250.5 has an exact float value and can be compared with EXPECT_EQ.
    _menus.Game().Write("scripts/missions.txt", ShippedWith(5, 2, "250.50"));
    Open(false);
    Step(NEXT_X, 5);
    _menus.Click(START_X, START_Y);
    ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
    _menus.Frames(5);
    EXPECT_EQ(Log(), "5\n0\n");
    EXPECT_EQ(_menus.LastReportedCash(), 250.5f);
    EXPECT_EQ(_menus.Session().Host().Server().CurrentWorldName(), "worlds/mission_05.dat");
    int flags = 0;
    // Flags are known by their model file. At least one is asked for, so the test does not depend
    // on how many the mission places.
    for (const EngineObject* object : _menus.Session().Server().Objects()) {
        flags += object->_modelFile == "models/flag.ltb" ? 1 : 0;
    }
    EXPECT_GT(flags, 0) << "the server placed the mission's flags";
}

TEST_F(LevelMenuTest, FirstMissionShowsItsFlagsAndFunds) {
    SKIP_UNLESS_MENUS_BUILT();
    Open(false);
    Step(NEXT_X, 1);
    _menus.Click(START_X, START_Y);
    ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
    _menus.Frames(5);
    EXPECT_EQ(_menus.Session().Host().Server().CurrentWorldName(), "worlds/mission_01.dat");
    EXPECT_EQ(_menus.LastReportedCash(), 370.0f);
    // Down towards the board (command 6), then turned left and tilted towards the second flag of
    // "mission1.txt", at (-205, -406, 93.5).
    const uint32_t down = _menus.Session().KeyFor(6);
    _menus.Session().KeyDown(down);
    _menus.Session().MouseMove(400, 470);
    _menus.Frames(60);
    _menus.Session().KeyUp(down);
    // A cursor at the screen's edge turns the view, so the frames it stays there set the angle: 55
    // at the left edge, then 25 at the top. Other numbers would point the camera elsewhere and
    // could lose the flag.
    _menus.Session().MouseMove(5, 300);
    _menus.Frames(55);
    _menus.Session().MouseMove(400, 5);
    _menus.Frames(25);
    // Back inside the screen the cursor no longer turns the view, so the picture is at rest when
    // its pixels are counted.
    _menus.Session().MouseMove(400, 300);
    _menus.Frames(3);
    int red = 0;
    for (int y = 60; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint32_t pixel = _menus.Pixel(x, y);
            // Red needs no mask because the top byte of a pixel is zero. 0xC81414 has 200, 20 and
            // 20 and counts; 0xC86414 has 100 in green and does not.
            red += (pixel >> 16) > 100 && (pixel >> 8 & 0xFF) < 50 && (pixel & 0xFF) < 50 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50) << "the red flag stands in the view";
    if (const char* folder = std::getenv("FERROLAN_SCREENSHOTS")) {
        _menus.Session().Screenshot(std::string(folder) + "/mission1.png");
    }
}

TEST_F(LevelMenuTest, TutorialEntryWritesItsLogAndStartsThePages) {
    SKIP_UNLESS_MENUS_BUILT();
    Open(false);
    _menus.Click(START_X, START_Y);
    ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
    _menus.Frames(3);
    // The second line is 1 as for a free build, though the tutorial is started from the mission
    // menu, and the funds are the unlimited 99999 as well.
    EXPECT_EQ(Log(), "0\n1\n");
    EXPECT_EQ(_menus.LastReportedCash(), 99999.0f);
    EXPECT_EQ(_menus.Pixel(320, 240), PageColour(1));
}

TEST_F(LevelMenuTest, CommandAfterTheLoadDialogsCancelIsSwallowed) {
    SKIP_UNLESS_MENUS_BUILT();
    Open(false);
    _menus.Click(LOAD_X, LOAD_Y);
    _menus.Frames(1);
    ASSERT_EQ(_menus.Pixel(320, 240), LOAD_DIALOG);
    // Cancel at its left edge, where no button of the level menu lies under it.
    _menus.Click(96, 440);
    _menus.Frames(1);
    ASSERT_EQ(_menus.Pixel(MenuSession::BACKGROUND_X, MenuSession::BACKGROUND_Y), LEVEL_MENU);
    // Exactly one command is dropped: this click leaves entry 0 in place, and the same click
    // repeated moves to entry 1.
    Step(NEXT_X, 1);
    EXPECT_EQ(Entry(), EntryColour(0)) << "the first command after Cancel is ignored";
    Step(NEXT_X, 1);
    EXPECT_EQ(Entry(), EntryColour(1));
}

TEST_F(LevelMenuTest, DamagedListIsNamedOnTheConsoleAndTheMenuStillWorks) {
    SKIP_UNLESS_MENUS_BUILT();
    std::string text = Record("worlds/mission_01.dat", "1", "many", "A", std::string(3000, 'x'));
    text += Record("worlds/mission_02.dat", "2", "120", "B", "b");
    // The length is given because the text holds a zero byte: 2 bytes, the zero and 7 letters make
    // 10. Without it the string would end after the first two.
    text += std::string("\xff\xfe\0garbage", 10);
    _menus.Game().Write("scripts/missions.txt", text);
    // The capture must begin before Open, since the complaints are printed while the menus start
    // and open.
    testing::internal::CaptureStdout();
    Open(false);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("longer than 1023 characters"), std::string::npos) << console;
    EXPECT_NE(console.find("\"many\""), std::string::npos) << console;
    Step(NEXT_X, 1);
    // The picture follows the number in the record and not the entry's place: entry 1 names
    // picture 2 here.
    EXPECT_EQ(Entry(), EntryColour(2)) << "the entry after the long line still reads";
    _menus.Click(START_X, START_Y);
    ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
    EXPECT_EQ(_menus.Session().Host().Server().CurrentWorldName(), "worlds/mission_02.dat");
}

TEST_F(LevelMenuTest, MissingListLeavesEmptyEntriesThatDoNotStart) {
    SKIP_UNLESS_MENUS_BUILT();
    std::filesystem::remove(_menus.Game().Path("scripts/missions.txt"));
    testing::internal::CaptureStdout();
    Open(false);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("missions.txt cannot be read"), std::string::npos) << console;
    // Stepping still works without a list; the entries just have no picture number and no world.
    Step(NEXT_X, 4);
    EXPECT_EQ(Entry(), EntryColour(0)) << "every entry shows picture 00";
    _menus.Click(START_X, START_Y);
    _menus.Frames(3);
    EXPECT_FALSE(_menus.Session().Host().InWorld());
    EXPECT_EQ(_menus.Pixel(MenuSession::BACKGROUND_X, MenuSession::BACKGROUND_Y), LEVEL_MENU)
        << "an entry without a world keeps the menu up";
}

// A FIFO in place of the list is read as a missing list, at once, instead of hanging the game.
TEST_F(LevelMenuTest, ListThatIsAFifoIsReadAsMissing) {
    SKIP_UNLESS_MENUS_BUILT();
    std::filesystem::remove(_menus.Game().Path("scripts/missions.txt"));
    // Opening a FIFO for reading normally blocks until a writer opens it, so a plain open would
    // hang inside Open. The real list is removed first because a FIFO cannot be made at a path
    // that is taken.
    FifoTrap fifo(_menus.Game().Path("scripts/missions.txt"));
    ASSERT_TRUE(fifo.Made());
    testing::internal::CaptureStdout();
    Open(false);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fifo.Sprung()) << "the list was waited for";
    EXPECT_NE(console.find("missions.txt cannot be read"), std::string::npos) << console;
}

} // namespace
} // namespace menus
