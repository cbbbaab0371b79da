// The load dialog: which files it lists (by their head), and the dialog through the real host over
// layouts the server saved: paging, the picked row, OK in the game and from the level menu.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Messages.h"
#include "common/SaveFile.h"
#include "tests/viewdeck/screens/MenuSession.h"
#include "viewdeck/screens/SaveListing.h"

using engine::ByteMessage;

namespace menus {
namespace {

namespace fs = std::filesystem;

// A layout file's head (and the body after it) with the given landscape, mode and description.
std::string LayoutFile(int32_t landscape, int32_t mode, const std::string& description,
                       const std::string& body = "") {
    // The empty braces zero the whole head, so fields not set below and the rest of a short
    // description are zero bytes.
    SaveFileHeader head{};
    std::memcpy(head._magic, SAVE_MAGIC, SAVE_MAGIC_SIZE);
    head._landscapeIndex = landscape;
    head._mode = mode;
    head._cash = 100.0f;
    // A description as long as the field or longer fills it without a terminator. The head test
    // uses this with 300 characters.
    std::memcpy(head._description, description.data(),
                std::min(description.size(), sizeof head._description));
    return std::string(reinterpret_cast<const char*>(&head), sizeof head) + body;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // An output stream does not create folders, so they are made first. The stream below is a
    // temporary that closes at the end of its statement, so the file is complete when the function
    // returns.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// --- The listing ----------------------------------------------------------------------------

TEST(SaveListingTest, OnlyWholeHeadsOfThisLandscapeAndModeAreListed) {
    TempGameFolder game;
    const fs::path saves = game.Path("Saves");
    // Three of these files may be listed: this one, the one with the upper-case extension and the
    // one with odd bytes in its name. Each of the others breaks one condition of the listing.
    WriteFile(saves / "match.sav", LayoutFile(3, 1, "the one"));
    WriteFile(saves / "UPPER.SAV", LayoutFile(3, 1, "upper case"));
    WriteFile(saves / "landscape.sav", LayoutFile(4, 1, "other landscape"));
    WriteFile(saves / "mode.sav", LayoutFile(3, 0, "other mode"));
    // 200 bytes are less than a whole head, so the file is passed over although its magic,
    // landscape and mode are right.
    WriteFile(saves / "short.sav", LayoutFile(3, 1, "short").substr(0, 200));
    std::string foreign = LayoutFile(3, 1, "foreign");
    foreign[3] = 'X';
    WriteFile(saves / "foreign.sav", foreign);
    WriteFile(saves / "match.txt", LayoutFile(3, 1, "not a .sav"));
    fs::create_directories(saves / "folder.sav");
    // The name has 250 + 4 = 254 characters, which common file systems still accept, but with the
    // folder before it the path is too long for an entry. Such a file is left out instead of being
    // listed with a cut path.
    WriteFile(saves / (std::string(250, 'n') + ".sav"), LayoutFile(3, 1, "path too long"));
    WriteFile(saves / "odd\x01\xff name.sav", LayoutFile(3, 1, "odd bytes"));

    const std::string folder = saves.string() + "/";
    std::vector<std::string> listed;
    for (const SaveEntry& entry : ListSaves(folder.c_str(), 3, 1)) {
        listed.emplace_back(entry._description);
        // rfind with position 0 looks at the start alone, so a result of 0 means that the path
        // begins with the folder.
        EXPECT_EQ(std::string(entry._path).rfind(folder, 0), 0u) << entry._path;
    }
    // The order in which a folder gives its files is not fixed, so the descriptions are sorted
    // before they are compared.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"odd bytes", "the one", "upper case"}));
    // A folder that does not exist gives an empty list and not an error.
    EXPECT_TRUE(ListSaves((folder + "missing/").c_str(), 3, 1).empty());
}

TEST(SaveListingTest, HeadNeedsItsMagicAndKeepsATerminatedDescription) {
    const std::string full = LayoutFile(2, 0, std::string(300, 'd'));
    SaveHead head;
    ASSERT_TRUE(ReadSaveHead(reinterpret_cast<const uint8_t*>(full.data()), full.size(), &head));
    EXPECT_EQ(head._landscape, 2);
    // The 300 characters leave no terminator in the file's field. The reader cuts the text to 255
    // and ends it itself.
    EXPECT_EQ(std::strlen(head._description), 255u);
    EXPECT_FALSE(
        ReadSaveHead(reinterpret_cast<const uint8_t*>(full.data()), sizeof(SaveFileHeader) - 1, &head));
    // Index 11 may hold another byte, while a change at index 10 makes the head invalid, so the
    // comparison of the magic ends with its eleventh byte.
    std::string twelfth = full;
    twelfth[11] = 'Z';
    EXPECT_TRUE(ReadSaveHead(reinterpret_cast<const uint8_t*>(twelfth.data()), twelfth.size(), &head))
        << "the twelfth byte is not part of the magic";
    std::string tenth = full;
    tenth[10] = '1';
    EXPECT_FALSE(ReadSaveHead(reinterpret_cast<const uint8_t*>(tenth.data()), tenth.size(), &head));
}

// --- The dialog through the host -------------------------------------------------------------

// At 640x480 the dialog stands at (0, 0).
constexpr int ROW_X = 96, ROW_Y = 73, ROW_STEP = 17, ROW_W = 502, ROW_H = 17;
constexpr int OK_X = 576 + 5, OK_Y = 435 + 5;
constexpr int SCROLL_DOWN_X = 600 + 5, SCROLL_DOWN_Y = 396 + 5;
constexpr int SLIDER_X = 601 + 7;
constexpr uint32_t SLIDER = 0xC0C0C0;

// The tests write the layouts they need, enter a landscape, open the dialog with command 55 and
// then read its rows and slider from the pixels. What OK asked for is read from the messages sent
// to the server.
class LoadDialogTest : public ::testing::Test {
protected:
    // Into mission 1 (landscape 1, mission mode) or the free build of landscape 1.
    void EnterLandscapeOne(bool freeBuild) {
        ASSERT_TRUE(_menus.Start()) << _menus.Session().Error();
        _menus.ToMainMenu();
        _menus.ToLevelMenu(freeBuild);
        // The mission menu opens on entry 0, the tutorial, and needs one step to mission 1. The
        // free-build menu already opens on landscape 1.
        if (!freeBuild) {
            _menus.Click(167 + 5, 412 + 5); // the next entry: mission 1
            _menus.Frames(1);
        }
        _menus.Click(371 + 5, 392 + 5);
        ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
        _menus.Frames(3);
        _menus.Session().MouseMove(300, 440); // the cursor off the rows
    }
    // A command by its key, as the player gives it.
    void Command(int command) {
        // The key is looked up from the command, so the tests hold no key bindings. It stays down
        // for one frame, so that the game sees it pressed, and is then released.
        const uint32_t key = _menus.Session().KeyFor(command);
        _menus.Session().KeyDown(key);
        _menus.Frames(1);
        _menus.Session().KeyUp(key);
        _menus.Frames(2);
    }
    // Pixels of text (neither the dialog's picture nor black) in row k, or only the yellow ones.
    int TextPixels(int row, bool only = false) {
        int count = 0;
        // Row k covers 17 lines of pixels from 73 + 17 * k; row 2, for example, runs from 107 to
        // 123. The next row begins right below, so no pixel is counted for two rows.
        for (int y = ROW_Y + ROW_STEP * row; y < ROW_Y + ROW_STEP * (row + 1); ++y) {
            for (int x = ROW_X; x < ROW_X + ROW_W; ++x) {
                const uint32_t pixel = _menus.Pixel(x, y);
                // Glyphs blend at their edges: a yellow pixel is bright red and green with little blue.
                const bool yellow = (pixel >> 16) > 200 && (pixel >> 8 & 0xFF) > 200 && (pixel & 0xFF) < 60;
                count += only ? yellow : (pixel != LOAD_DIALOG && pixel != 0);
            }
        }
        return count;
    }
    // The rightmost text pixel of row k: grows with the length of the row's text.
    int TextEnd(int row) {
        // -1 stays for a row without text, left of where any row begins.
        int end = -1;
        for (int y = ROW_Y + ROW_STEP * row; y < ROW_Y + ROW_STEP * (row + 1); ++y) {
            for (int x = ROW_X; x < ROW_X + ROW_W; ++x) {
                const uint32_t pixel = _menus.Pixel(x, y);
                if (pixel != LOAD_DIALOG && pixel != 0) {
                    end = std::max(end, x);
                }
            }
        }
        return end;
    }
    bool SliderAt(int y) { return _menus.Pixel(SLIDER_X, y + 25) == SLIDER; }
    // Files for landscape 1 in mission mode, descriptions of growing length.
    void WriteSaves(int count, int32_t mode = 0) {
        // File k has k + 1 letters in its description. The widths differ from entry to entry, so
        // TextEnd can recognise an entry in another row whatever order the folder was listed in.
        for (int k = 0; k < count; ++k) {
            WriteFile(_menus.Game().Path("Saves") / ("layout" + std::to_string(k) + ".sav"),
                      LayoutFile(1, mode, std::string(size_t(k + 1), 'w')));
        }
    }
    std::vector<std::string> LoadRequests() {
        std::vector<std::string> paths;
        // This covers each load request since the session began, not just those since the last
        // click, so tests that open the dialog twice have to count both rounds.
        for (ByteMessage& message : _menus.Session().SentOf(MSG_LOAD_LAYOUT)) {
            char path[256] = "";
            message.ReadString(path, sizeof path);
            paths.emplace_back(path);
        }
        return paths;
    }

    MenuSession _menus;
};

TEST_F(LoadDialogTest, ListsOnlyTheLayoutsTheServerSavedForThisLandscapeAndMode) {
    SKIP_UNLESS_MENUS_BUILT();
    EnterLandscapeOne(false);
    // A file saved by the real server shows that its head and the dialog's reader agree, which
    // files from LayoutFile alone would not.
    Command(56); // the server saves the layout
    _menus.Frames(3);
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(_menus.Game().Path("Saves"))) {
        saved.push_back(entry.path());
    }
    ASSERT_EQ(saved.size(), 1u) << "the server wrote the layout";
    // The same layout under other landscapes and modes.
    std::string bytes = ReadFile(saved[0]);
    int32_t other = 2;
    // The landscape index is at byte 12 of the head, right after the magic, and the mode follows
    // at byte 16.
    std::memcpy(bytes.data() + 12, &other, 4);
    WriteFile(_menus.Game().Path("Saves/landscape2.sav"), bytes);
    // Both numbers are written at once, little-endian: landscape 1 again and mode 1. This copy
    // differs from the saved layout in its mode alone.
    std::memcpy(bytes.data() + 12, "\x01\0\0\0\x01\0\0\0", 8);
    WriteFile(_menus.Game().Path("Saves/freebuild.sav"), bytes);
    WriteFile(_menus.Game().Path("Saves/cut.sav"), bytes.substr(0, 100));
    Command(55);
    ASSERT_EQ(_menus.Pixel(20, 300), LOAD_DIALOG);
    EXPECT_GT(TextPixels(0), 0);
    EXPECT_EQ(TextPixels(1), 0) << "one layout of mission 1";
}

TEST_F(LoadDialogTest, EmptyFolderSaysSoAndOkOnlyCloses) {
    SKIP_UNLESS_MENUS_BUILT();
    EnterLandscapeOne(false);
    Command(55);
    ASSERT_EQ(_menus.Pixel(20, 300), LOAD_DIALOG);
    // With nothing to list, row 0 holds the notice in place of an entry, and the other 19 rows
    // must stay empty.
    EXPECT_GT(TextPixels(0), 100) << "No Saved Layouts for this Landscape";
    if (const char* folder = std::getenv("FERROLAN_SCREENSHOTS")) {
        _menus.Session().Screenshot(std::string(folder) + "/loaddialog-empty.png");
    }
    for (int row = 1; row < 20; ++row) {
        EXPECT_EQ(TextPixels(row), 0) << row;
    }
    _menus.Click(OK_X, OK_Y);
    _menus.Frames(1);
    EXPECT_NE(_menus.Pixel(20, 300), LOAD_DIALOG);
    EXPECT_TRUE(LoadRequests().empty());
}

TEST_F(LoadDialogTest, TwentyFiveLayoutsScrollByRowsAndTheSliderFollows) {
    SKIP_UNLESS_MENUS_BUILT();
    WriteSaves(25);
    EnterLandscapeOne(false);
    Command(55);
    EXPECT_TRUE(SliderAt(89));
    // The width of entry 5 is kept before scrolling, to be found again in row 0.
    const int fifthEnd = TextEnd(5);
    for (int k = 0; k < 5; ++k) {
        _menus.Click(SCROLL_DOWN_X, SCROLL_DOWN_Y);
    }
    _menus.Frames(1);
    EXPECT_EQ(TextEnd(0), fifthEnd) << "row 0 shows entry 5";
    // 25 layouts in 20 rows leave 5 rows to scroll. At first row 5 the slider is at its lower end,
    // 89 + 256 = 345.
    EXPECT_TRUE(SliderAt(345));
    _menus.Click(SCROLL_DOWN_X, SCROLL_DOWN_Y);
    _menus.Frames(1);
    EXPECT_EQ(TextEnd(0), fifthEnd) << "a sixth click changes nothing";
}

TEST_F(LoadDialogTest, FortyFiveLayoutsPageByTheBar) {
    SKIP_UNLESS_MENUS_BUILT();
    WriteSaves(45);
    EnterLandscapeOne(false);
    Command(55);
    _menus.Click(SLIDER_X, 300); // the bar below the slider
    _menus.Frames(1);
    // A click on the bar moves by a page of 20 rows. 45 layouts leave 25 to scroll, so the slider
    // is at 20 * 256 / 25 + 89 = 204 + 89 = 293; the division drops its fraction.
    EXPECT_TRUE(SliderAt(20 * 256 / 25 + 89)) << "first row 20";
    // A second full page would begin at row 40, but the first row stops at 25 so that the last
    // page stays filled.
    _menus.Click(SLIDER_X, 380);
    _menus.Frames(1);
    EXPECT_TRUE(SliderAt(345)) << "first row 25, the last page";
}

TEST_F(LoadDialogTest, FewLayoutsDoNotScroll) {
    SKIP_UNLESS_MENUS_BUILT();
    // 20 layouts fill the rows exactly, the largest count with nothing to scroll.
    WriteSaves(20);
    EnterLandscapeOne(false);
    Command(55);
    // The last row would change or become empty if the list moved at all, so it is the one
    // watched.
    const int lastEnd = TextEnd(19);
    _menus.Click(SCROLL_DOWN_X, SCROLL_DOWN_Y);
    _menus.Click(SLIDER_X, 300);
    _menus.Frames(1);
    EXPECT_EQ(TextEnd(19), lastEnd);
    EXPECT_TRUE(SliderAt(89));
}

TEST_F(LoadDialogTest, PickedRowIsYellowAndMovesWithItsEntry) {
    SKIP_UNLESS_MENUS_BUILT();
    WriteSaves(22);
    EnterLandscapeOne(false);
    Command(55);
    // The click falls 8 pixels below the top of row 2, about its middle: 73 + 34 + 8 = 115.
    _menus.Click(ROW_X + 50, ROW_Y + ROW_STEP * 2 + 8);
    _menus.Frames(1);
    EXPECT_GT(TextPixels(2, true), 0);
    EXPECT_EQ(TextPixels(1, true) + TextPixels(3, true), 0);
    _menus.Click(SCROLL_DOWN_X, SCROLL_DOWN_Y); // one row, not a page
    _menus.Frames(1);
    // The pick belongs to the entry and not to the place on the screen, so after one row of
    // scrolling the yellow text is in row 1.
    EXPECT_GT(TextPixels(1, true), 0);
    EXPECT_EQ(TextPixels(2, true), 0);
}

TEST_F(LoadDialogTest, RowWithoutAnEntryPicksNothingForOk) {
    SKIP_UNLESS_MENUS_BUILT();
    WriteSaves(2);
    EnterLandscapeOne(false);
    Command(55);
    _menus.Click(ROW_X + 50, ROW_Y + ROW_STEP * 6 + 8); // an empty row
    // Nothing has been picked so far, so OK has no entry to load and sends no request.
    _menus.Click(OK_X, OK_Y);
    _menus.Frames(2);
    EXPECT_TRUE(LoadRequests().empty()) << "nothing the player did not pick is loaded";
    // An entry picked earlier is not loaded by a later click on an empty row either.
    Command(55);
    _menus.Click(ROW_X + 50, ROW_Y + 8);
    _menus.Click(ROW_X + 50, ROW_Y + ROW_STEP * 6 + 8);
    _menus.Click(OK_X, OK_Y);
    _menus.Frames(2);
    // The first round sent nothing, so this one request comes from the second.
    ASSERT_EQ(LoadRequests().size(), 1u) << "the entry picked stays picked";
    // Either of the two files may be listed first, so the start of the path is compared and not
    // the whole name.
    EXPECT_EQ(LoadRequests()[0].rfind("../Saves/layout", 0), 0u) << LoadRequests()[0];
}

TEST_F(LoadDialogTest, OkInTheGameLoadsTheLayout) {
    SKIP_UNLESS_MENUS_BUILT();
    const fs::path seed = fs::path(FERROLAN_SOURCE_DIR) / "fuzz/corpus/layout_file_fuzz/layout.sav";
    std::string bytes = ReadFile(seed);
    // The file must be longer than a bare head, or it would have no pieces for the object count to
    // show.
    ASSERT_GT(bytes.size(), sizeof(SaveFileHeader));
    std::memcpy(bytes.data() + 12, "\x01\0\0\0\0\0\0\0", 8); // mission 1
    WriteFile(_menus.Game().Path("Saves/seed.sav"), bytes);
    EnterLandscapeOne(false);
    // The count is taken once the world is up, so that a higher one later comes from the loaded
    // layout.
    const size_t before = _menus.Session().Server().ObjectCount();
    Command(55);
    _menus.Click(ROW_X + 50, ROW_Y + 8);
    _menus.Click(OK_X, OK_Y);
    _menus.Frames(10);
    EXPECT_EQ(LoadRequests(), std::vector<std::string>{"../Saves/seed.sav"});
    EXPECT_GT(_menus.Session().Server().ObjectCount(), before) << "the layout's pieces are there";
    float cash = 0.0f;
    // The cash is the float at byte 20, after landscape and mode. It is copied out with memcpy
    // because the bytes of a string need not be aligned for a float.
    std::memcpy(&cash, bytes.data() + 20, 4);
    EXPECT_EQ(_menus.LastReportedCash(), cash);
}

TEST_F(LoadDialogTest, OkFromTheLevelMenuStartsTheLandscapeWithTheLoadPending) {
    SKIP_UNLESS_MENUS_BUILT();
    // Mode 1 matches the free-build menu used here; files in mission mode would not be listed.
    WriteSaves(3, 1);
    ASSERT_TRUE(_menus.Start()) << _menus.Session().Error();
    _menus.ToMainMenu();
    _menus.ToLevelMenu(true);     // free build, landscape 1
    _menus.Click(518 + 5, 5 + 5); // load
    _menus.Frames(1);
    ASSERT_EQ(_menus.Pixel(20, 300), LOAD_DIALOG);
    _menus.Click(ROW_X + 50, ROW_Y + 8);
    _menus.Click(OK_X, OK_Y);
    // OK starts the landscape first. The load request is looked for only once the world is up, and
    // there must be exactly one.
    ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
    _menus.Frames(2);
    ASSERT_EQ(LoadRequests().size(), 1u);
    EXPECT_EQ(LoadRequests()[0].rfind("../Saves/layout", 0), 0u);
    EXPECT_EQ(_menus.Session().Host().Server().CurrentWorldName(), "worlds/mission_01.dat");
    // The log holds landscape 1 and the free-build 1, just as if the start button had been used.
    EXPECT_EQ(_menus.Game().Read("scripts/mission.log").value_or(""), "1\n1\n");
}

TEST_F(LoadDialogTest, CancelFromTheLevelMenuShowsItAgain) {
    SKIP_UNLESS_MENUS_BUILT();
    ASSERT_TRUE(_menus.Start()) << _menus.Session().Error();
    _menus.ToMainMenu();
    _menus.ToLevelMenu(false);
    _menus.Click(518 + 5, 5 + 5);
    _menus.Frames(1);
    ASSERT_EQ(_menus.Pixel(20, 300), LOAD_DIALOG);
    // The same point as in the level menu's test of Cancel: the left edge of the button.
    _menus.Click(96, 440);
    _menus.Frames(1);
    EXPECT_EQ(_menus.Pixel(MenuSession::BACKGROUND_X, MenuSession::BACKGROUND_Y), LEVEL_MENU);
}

} // namespace
} // namespace menus
