// The message line: the notice texts, the line drawn over the view, the dialog codes and the
// blanking after 15 seconds of engine time.
#include <cstring>
#include <string>

#include "common/Notices.h"
#include "tests/viewdeck/screens/InGameFixture.h"
#include "tests/viewdeck/screens/ScreenFixture.h"
#include "viewdeck/screens/DialogBox.h"
#include "viewdeck/screens/MessageLine.h"
#include "viewdeck/screens/MessageLineTexts.h"

namespace {

// Samples the table against texts written out here, after a pass over the whole table for null
// rows. The comparison is exact, so the double space in row 1 and the newline that ends row 41
// both count.
TEST(MessageLineTexts, EveryCodeHasItsRow) {
    // The ASSERT leaves the test at the first null row, so the strncmp at the end, which must not
    // be given a null pointer, is reached only with a table that has text pointers throughout.
    for (uint32_t code = 0; code < MESSAGE_LINE_TEXT_COUNT; ++code) {
        ASSERT_NE(MessageLineTexts[code], nullptr) << code;
    }
    const struct {
        uint32_t code;
        const char* text;
    } rows[] = {
        {NOTICE_CLEAR, " "},
        {1, "Train Engines.  Note: You must place an engine before adding Train Cars."},
        {4, "Landscape %d"},
        {19, "Sound"},
        {NOTICE_TRACK_CONNECTED, "A connected track cannot be rotated."},
        {NOTICE_MISSION_COMPLETE, "Congratulations! You have completed this mission!"},
        {NOTICE_ORDER_BRENMOOR, "Brenmoor Hopper must follow Brenmorr Engine"},
        {NOTICE_NOT_ENOUGH_CASH, "You do not have enough money to place that!"},
        {NOTICE_END_CAR_LAST, "A Train Car must be the last Car!"},
        {37, ""},
        {39, ""},
        {41, "To build the track you designed you will need:\n"},
        {NOTICE_CAR_NAME_FIRST, "Velloran Coach"},
        {56, "Brenmoor Flatcar with Hopper"},
        {NOTICE_CAR_NAME_LAST, "2-8-0 Tanker"},
        {NOTICE_LAYOUT_SAVED, "Layout Successfully Saved"},
        {NOTICE_TOO_STEEP, "The Landscape is too steep to place that there!"},
        {NOTICE_NAVFLAGS_RESET, "All Navigation Flags have been Reset"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(MessageLineTexts[row.code], row.text) << row.code;
    }
    // The prefix is exactly 28 characters long, so the rest of the row may change without breaking
    // this check.
    EXPECT_EQ(std::strncmp(MessageLineTexts[42], "Thank you for using Ferrolan", 28), 0);
}

class MessageLineTest : public ScreenFixture {
protected:
    // The dialog is handed to the test shell before the line is built, so the line can reach it
    // through GetDialogBox() from its first moment. Both pictures are registered earlier still, to
    // be found as soon as a widget asks for them.
    void SetUp() override {
        ScreenFixture::SetUp();
        AddPicture("hud/db_bg.pcx", 280, 160, 0x404060);
        AddPicture("hud/db_ok.pcx", 100, 30, 0x60A060);
        _dialog = new DialogBox();
        _shell._dialogBox = _dialog;
        _line = new MessageLine();
    }
    // The base class runs first, so both destructors run with g_client, g_sound and
    // g_shellServices already null. A destructor that starts to use one of them would break here.
    void TearDown() override {
        ScreenFixture::TearDown();
        delete _line;
        delete _dialog;
    }

    // Asks the line for its box at each call, because blanking puts a new box in the old one's
    // place and a pointer kept from before would be out of date.
    std::string Text() { return _line->CurrentTextBox()->GetText(); }

    MessageLine* _line = nullptr;
    DialogBox* _dialog = nullptr;
};

// A fresh line holds the empty string, whereas NOTICE_CLEAR and the timeout leave a single space;
// the tests below rely on that difference.
TEST_F(MessageLineTest, StartsShownAndBlank) {
    EXPECT_TRUE(_line->IsVisible());
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(_line->Children().size(), 1u);
}

// A plain notice lands in the line as its raw row, so row 40 keeps its %s. A dialog code leaves
// the line empty, as does a code with no text to show. 0xFFFFFFFF would turn into -1 if the code
// were ever made a signed index.
TEST_F(MessageLineTest, CodesChooseTheirRow) {
    const struct {
        uint32_t code;
        const char* text;
        bool dialog;
    } cases[] = {
        {NOTICE_TOO_STEEP, "The Landscape is too steep to place that there!", false},
        {40, "Track layout loaded from %s.", false},
        {NOTICE_CLEAR, " ", false},
        {37, "", false},
        {80, "", false},
        {1000, "", false},
        {0xFFFFFFFFu, "", false},
        {NOTICE_MISSION_COMPLETE, "", true},
        {NOTICE_LAYOUT_SAVED, "", true},
    };
    for (const auto& c : cases) {
        _dialog->Hide();
        // Fills the line with another text first, so an empty result proves that the code under
        // test cleared it and did not just leave a blank line alone.
        _line->ShowMessage(NOTICE_NOT_ENOUGH_CASH);
        _line->ShowMessage(c.code);
        EXPECT_EQ(Text(), c.text) << c.code;
        EXPECT_EQ(_dialog->IsVisible() != 0, c.dialog) << c.code;
    }
}

TEST_F(MessageLineTest, DialogCodesOpenTheDialogWithTheirText) {
    _line->ShowMessage(NOTICE_MISSION_COMPLETE);
    ASSERT_NE(_dialog->Message(), nullptr);
    EXPECT_EQ(_dialog->Message()->GetText(), "Congratulations! You have completed this mission!");
    // No Hide comes between the two notices, so the second has to replace the text of the first.
    _line->ShowMessage(NOTICE_LAYOUT_SAVED);
    EXPECT_EQ(_dialog->Message()->GetText(), "Layout Successfully Saved");
}

TEST_F(MessageLineTest, TextIsWhiteAtTheTopLeftOverTheView) {
    _line->ShowMessage(NOTICE_TOO_STEEP);
    // No channel of this colour reaches 0xC0, the default limit of CountBright, so the bright
    // pixels counted below come from the letters and not from the view.
    const uint32_t view = 0x305020;
    ClearScreen(view);
    _line->Draw(0);
    Snapshot("message_line_78");
    // Letters only: the view shows around them, nothing above or left of (5, 5).
    EXPECT_GT(CountBright(5, 5, 400, 16), 100);
    EXPECT_EQ(CountPixels(view, 0, 0, 640, 5), 640 * 5);
    EXPECT_EQ(CountPixels(view, 0, 0, 5, 480), 5 * 480);
    // The band holds 400 x 16 = 6400 pixels and more than 3200 of them must still be view, which a
    // filled background behind the text would fail.
    EXPECT_GT(CountPixels(view, 5, 5, 400, 16), 400 * 16 / 2);
    EXPECT_EQ(CountPixels(view, 0, 40, 640, 440), 640 * 440);
    int w = 0, h = 0;
    _line->CurrentTextBox()->GetSize(&w, &h);
    // From (5, 5) a box 630 wide ends at x = 635, which leaves the same margin of 5 pixels on the
    // right of a 640 screen.
    EXPECT_EQ(std::pair(w, h), std::pair(630, 120));
}

// Hiding stops the drawing but not the text: a notice is still stored, and it does not bring the
// line back.
TEST_F(MessageLineTest, AHiddenLineStaysHidden) {
    _line->Hide();
    _line->ShowMessage(NOTICE_TOO_STEEP);
    EXPECT_FALSE(_line->IsVisible());
    EXPECT_EQ(Text(), "The Landscape is too steep to place that there!");
}

// The second notice restarts the count. At 10 + 14.9 = 24.9 s the first one would be long over,
// yet the second still stands; five more frames make 745 + 5 = 750 frames, its full 15 s.
TEST_F(MessageLineTest, BlanksFifteenSecondsAfterTheLastNotice) {
    _line->ShowMessage(NOTICE_NAVFLAG_REACHED);
    PassSeconds(10.0);
    _line->Update();
    EXPECT_EQ(Text(), "Navigation Flag Reached");
    _line->ShowMessage(NOTICE_TRACK_CONNECTED);
    PassSeconds(14.9);
    _line->Update();
    EXPECT_EQ(Text(), "A connected track cannot be rotated.");
    PassSeconds(0.1);
    _line->Update();
    EXPECT_EQ(Text(), " ");
}

TEST_F(MessageLineTest, EachBlankingBuildsANewTextBox) {
    // Names are compared rather than pointers, since a new box may be given the address of one
    // already freed. The first round also shows that a line which never had a notice is blanked
    // too.
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        PassSeconds(15.0);
        _line->Update();
        ASSERT_EQ(_line->Children().size(), 1u);
        names.push_back(_line->Children().begin()->first);
        EXPECT_EQ(_line->Children().begin()->second, _line->CurrentTextBox());
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    // Dialog codes and codes out of the table restart the count too.
    _line->ShowMessage(NOTICE_LAYOUT_SAVED);
    // The box is noted after the notice, so only the Update after 14.0 s could still replace it,
    // and that is short of the limit.
    const Widget* box = _line->CurrentTextBox();
    PassSeconds(14.0);
    _line->Update();
    EXPECT_EQ(_line->CurrentTextBox(), box);
}

} // namespace

namespace {

class MessageLineInGame : public InGameFixture {
protected:
    std::string LineText() { return _services->GetMessageLine()->CurrentTextBox()->GetText(); }
};

TEST_F(MessageLineInGame, TooSteepIsWrittenWhiteOverTheView) {
    // An ASSERT that fails inside Enter() returns from Enter() alone; this wrapper ends the test
    // as well, instead of letting it go on without a game.
    ASSERT_NO_FATAL_FAILURE(Enter());
    _session.Frames(1);
    // The band is stored row by row, 640 pixels a row, so (5, 5) is found again at 5 x 640 + 5 =
    // 3205.
    std::vector<uint32_t> before;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 640; ++x) {
            before.push_back(_session.Pixel(x, y));
        }
    }
    Notice(NOTICE_TOO_STEEP);
    _session.Frames(1);
    Snapshot("game_notice_78");
    EXPECT_EQ(LineText(), "The Landscape is too steep to place that there!");
    // White letters from (5, 5) on; every other pixel of the band is the view as it was.
    // (The camera icons, drawn after the line from (15, 15) on, cover the foot of a few letters.)
    EXPECT_GT(CountBright(5, 5, 400, 16, 0xE0), 40);
    int changed = 0, changedOutside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (_session.Pixel(x, y) != before[size_t(y) * 640 + size_t(x)]) {
                ++changed;
                // Changes are allowed from x = 5 and in rows 5 to 20; there is no limit on the
                // right, as the length of the text sets it.
                changedOutside += (x < 5 || y < 5 || y >= 5 + 16) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(changed, 100);
    EXPECT_EQ(changedOutside, 0);
}

TEST_F(MessageLineInGame, DialogNoticesOpenTheDialogAndBlankTheLine) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    for (uint32_t code : {NOTICE_MISSION_COMPLETE, NOTICE_LAYOUT_SAVED}) {
        // Closes the dialog left by the previous round, so that its being visible is due to this
        // code.
        _services->GetDialogBox()->Hide();
        Notice(NOTICE_NOT_ENOUGH_CASH);
        Notice(code);
        _session.Frames(1);
        EXPECT_TRUE(_services->GetDialogBox()->IsVisible()) << code;
        EXPECT_EQ(LineText(), "") << code;
    }
    for (uint32_t code : {80u, 1000u}) {
        Notice(NOTICE_NOT_ENOUGH_CASH);
        Notice(code);
        EXPECT_EQ(LineText(), "") << code;
    }
}

TEST_F(MessageLineInGame, ASavedLayoutIsConfirmedByTheDialog) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    _services->GetDialogBox()->Hide();
    _services->RequestSaveLayout();
    // The confirmation is looked for three frames after the request, which gives it 0.06 s of
    // engine time to arrive.
    _session.Frames(3);
    EXPECT_TRUE(_services->GetDialogBox()->IsVisible());
    EXPECT_EQ(_services->GetDialogBox()->Message()->GetText(), "Layout Successfully Saved");
}

TEST_F(MessageLineInGame, BlanksAfterFifteenSecondsOfEngineTime) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    Notice(NOTICE_TRACK_CONNECTED);
    _session.Frames(745); // 14.9 s at 0.02 s a frame
    EXPECT_EQ(LineText(), "A connected track cannot be rotated.");
    // Runs to frame 755, or 15.1 s, five frames past the limit, so the check does not hang on the
    // exact frame of the blanking.
    _session.Frames(10);
    EXPECT_EQ(LineText(), " ");
}

} // namespace
