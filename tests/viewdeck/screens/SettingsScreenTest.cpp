// The settings screen through the real host: the options it marks, the console variables it sets,
// Apply that really changes the screen and the window, Back, the music setting, and a mode the
// screen cannot hold.
#include <gtest/gtest.h>

#include "engine/host/program/PngFile.h"
#include "platform/platform.h"
#include "tests/viewdeck/screens/MenuSession.h"

using media::Surface;

using engine::ReadPng;

namespace menus {
namespace {

// Opens the settings screen by real clicks, presses options by their place, and judges the outcome
// from the colour of the option text, the console variables and the size of the client's screen.
// Open has to come first, because it starts the session and sets the origin that the other helpers
// add to every coordinate. That origin is the corner of the 640 x 480 interface centred in the
// current mode, so a test that changes the mode must move it too. A chosen option is drawn in
// yellow, the others in white.
constexpr uint32_t YELLOW = 0xFFFF00;
constexpr uint32_t WHITE = 0xFFFFFF;

// The option buttons, 95 x 20, from the screen's corner.
struct Option {
    int _x, _y;
};
constexpr Option MODE_640{180, 200}, MODE_800{275, 200}, MODE_1024{370, 200}, MODE_1280{465, 200};
constexpr Option DEPTH_16{180, 220}, DEPTH_32{275, 220};
constexpr Option MUSIC_ON{180, 260}, MUSIC_OFF{275, 260};
constexpr Option APPLY{560, 320};
constexpr Option BACK{13, 420};

class SettingsScreenTest : public ::testing::Test {
protected:
    // Derived fixtures pass another starting mode here. The session itself starts later, in Open,
    // so a test can still change files or the platform's screen before that.
    explicit SettingsScreenTest(int width = 640, int height = 480) : _menus(width, height) {}

    // Some tests resize the platform's screen, and that size must not carry over to the next test.
    void TearDown() override { platform::SetScreen(1024, 768); }

    // The origin is half of what the mode has beyond 640 x 480: 800 x 600 gives (80, 60) and 1600
    // x 1200 gives (480, 360).
    void Open(float originX = 0, float originY = 0) {
        ASSERT_TRUE(_menus.Start()) << _menus.Session().Error();
        _menus.ToMainMenu();
        _originX = int(originX);
        _originY = int(originY);
        _menus.Click(_originX + 515, _originY + 225); // the settings hot spot
        _menus.Frames(1);
        ParkCursor();
    }
    // (620, 470) lies outside all the option rectangles, so the cursor does not disturb the text
    // that Pixels counts.
    void ParkCursor() { _menus.Session().MouseMove(_originX + 620, _originY + 470); }
    // Clicks 10 pixels inside the option's corner and gives the click a frame to act. The cursor
    // is then parked and a second frame drawn, so that the pixels read afterwards are those
    // without the cursor on the option.
    void Press(const Option& option) {
        _menus.Click(_originX + option._x + 10, _originY + option._y + 10);
        _menus.Frames(1);
        ParkCursor();
        _menus.Frames(1);
    }
    // Pixels of the option's text that are near the colour (glyphs blend at their edges).
    int Pixels(const Option& option, uint32_t colour) {
        int count = 0;
        for (int y = option._y; y < option._y + 20; ++y) {
            for (int x = option._x; x < option._x + 95; ++x) {
                const uint32_t pixel = _menus.Pixel(_originX + x, _originY + y);
                const int r = int(pixel >> 16), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
                const int wantBlue = int(colour & 0xFF);
                // Yellow and white both have full red and green, so blue alone tells them apart: 0
                // to 55 counts as yellow, 200 to 255 as white. Edge pixels blended in between
                // count as neither.
                count += r > 200 && g > 200 && std::abs(b - wantBlue) < 56 ? 1 : 0;
            }
        }
        return count;
    }
    // Some yellow is required as well as no white, so an option whose text was not drawn at all
    // does not pass as marked.
    bool Marked(const Option& option) { return Pixels(option, YELLOW) > 0 && Pixels(option, WHITE) == 0; }
    // Asked for on every call, so that a check after Apply sees the screen of that moment.
    const Surface& Screen() { return *_menus.Client().Graphics().Screen(); }

    MenuSession _menus;
    int _originX = 0, _originY = 0;
};

class SettingsAt800Test : public SettingsScreenTest {
protected:
    SettingsAt800Test() : SettingsScreenTest(800, 600) {}
};

TEST_F(SettingsAt800Test, OpeningMarksTheModeAndDepthInUse) {
    SKIP_UNLESS_MENUS_BUILT();
    Open(80, 60);
    EXPECT_EQ(_menus.Pixel(80 + 300, 60 + 100), LEVEL_MENU) << "the screen stands at the origin";
    // With the variable set, a picture is saved for a person to look at; the checks do not depend
    // on it.
    if (const char* folder = std::getenv("FERROLAN_SCREENSHOTS")) {
        _menus.Session().Screenshot(std::string(folder) + "/settings-800.png");
    }
    EXPECT_TRUE(Marked(MODE_800));
    for (const Option& other : {MODE_640, MODE_1024, MODE_1280}) {
        EXPECT_FALSE(Marked(other));
    }
    EXPECT_TRUE(Marked(DEPTH_32));
    EXPECT_FALSE(Marked(DEPTH_16));
    EXPECT_TRUE(Marked(MUSIC_ON));
}

class SettingsAt1600Test : public SettingsScreenTest {
protected:
    // The base constructor has already made the session, but it starts in Open, so the platform's
    // screen is large enough for 1600 x 1200 by then.
    SettingsAt1600Test() : SettingsScreenTest(1600, 1200) { platform::SetScreen(2048, 1536); }
};

TEST_F(SettingsAt1600Test, ModeOutsideTheListAndAnOddDepthMarkNothing) {
    SKIP_UNLESS_MENUS_BUILT();
    // Written before Open, since the session starts there. A depth of 24 matches neither the 16
    // nor the 32 option.
    _menus.Game().Write("Bin/ferrolan.cfg", "bitdepth 24\n");
    Open(480, 360);
    ASSERT_EQ(Screen().Width(), 1600);
    for (const Option& option : {MODE_640, MODE_800, MODE_1024, MODE_1280, DEPTH_16, DEPTH_32}) {
        EXPECT_FALSE(Marked(option)) << option._x << "," << option._y;
    }
}

TEST_F(SettingsScreenTest, ChoosingAModeSetsTheVariablesAtOnceButNotTheScreen) {
    SKIP_UNLESS_MENUS_BUILT();
    Open();
    Press(MODE_1024);
    EXPECT_EQ(_menus.Console("screenwidth"), 1024.0f);
    EXPECT_EQ(_menus.Console("screenheight"), 768.0f);
    EXPECT_TRUE(Marked(MODE_1024));
    EXPECT_FALSE(Marked(MODE_640));
    EXPECT_EQ(Screen().Width(), 640);
    // Placed for 1024 x 768 the interface would begin at (192, 144), and (5, 5) would lie outside
    // it.
    EXPECT_EQ(_menus.Pixel(5, 5), LEVEL_MENU) << "the interface keeps its place until Apply";
}

TEST_F(SettingsScreenTest, ApplyMakesARealScreenOfTheChosenSizeWithTheInterfaceCentred) {
    SKIP_UNLESS_MENUS_BUILT();
    Open();
    Press(MODE_1024);
    Press(APPLY);
    ASSERT_EQ(Screen().Width(), 1024);
    ASSERT_EQ(Screen().Height(), 768);
    RECT client{};
    GetClientRect(_menus.Session().Host().Window(), &client);
    EXPECT_EQ(client.right, 1024) << "the window took the size too";
    EXPECT_EQ(client.bottom, 768);
    // The interface now begins at ((1024 - 640) / 2, (768 - 480) / 2). The helpers need this
    // origin before the cursor is parked or any text is read.
    _originX = 192;
    _originY = 144;
    ParkCursor();
    _menus.Frames(1);
    EXPECT_EQ(_menus.Pixel(192, 144), LEVEL_MENU);
    // One pixel up and left of the corner is black, which pins the corner exactly.
    EXPECT_EQ(_menus.Pixel(191, 143), 0x000000u);
    EXPECT_TRUE(Marked(MODE_1024)) << "the screen stays open, laid out for the new size";
    const std::string shot = _menus.Game().Path("settings-1024.png").string();
    ASSERT_TRUE(_menus.Session().Screenshot(shot));
    Surface picture;
    std::string error;
    // The saved file is read back so that the size is also proved on the captured picture, not
    // just on the surface's own report.
    ASSERT_TRUE(ReadPng(shot, &picture, &error)) << error;
    EXPECT_EQ(picture.Width(), 1024);
    EXPECT_EQ(picture.Height(), 768);
    if (const char* folder = std::getenv("FERROLAN_SCREENSHOTS")) {
        _menus.Session().Screenshot(std::string(folder) + "/settings-1024.png");
    }
    Press(APPLY); // nothing new chosen: back to the main menu
    EXPECT_EQ(_menus.Pixel(192 + 100, 144 + 400), MAIN_MENU);
}

TEST_F(SettingsScreenTest, ApplyWithNothingChosenReturnsWithoutARestart) {
    SKIP_UNLESS_MENUS_BUILT();
    Open();
    Press(APPLY);
    EXPECT_EQ(_menus.Pixel(100, 400), MAIN_MENU);
    EXPECT_EQ(Screen().Width(), 640);
}

TEST_F(SettingsScreenTest, BackKeepsTheChoiceForTheInterfaceButNotTheScreen) {
    SKIP_UNLESS_MENUS_BUILT();
    Open();
    Press(MODE_800);
    Press(BACK);
    _menus.Frames(1);
    EXPECT_EQ(_menus.Console("screenwidth"), 800.0f);
    EXPECT_EQ(_menus.Console("screenheight"), 600.0f);
    EXPECT_EQ(Screen().Width(), 640) << "no restart";
    // The interface is placed by the variables, not by the real screen: (800 - 640) / 2 = 80 and
    // (600 - 480) / 2 = 60, though the screen is still 640 wide.
    EXPECT_EQ(_menus.Pixel(80 + 10, 60 + 10), MAIN_MENU) << "the menu placed for 800x600";
    EXPECT_EQ(_menus.Pixel(70, 50), 0x000000u);
}

TEST_F(SettingsScreenTest, MusicDisabledStopsTheThemeOnTheWayBack) {
    SKIP_UNLESS_MENUS_BUILT();
    Open();
    // The theme must be playing first, or the count of zero at the end would prove nothing.
    ASSERT_EQ(_menus.Client().Sounds().VoiceCount(), 1u);
    Press(MUSIC_OFF);
    EXPECT_EQ(_menus.Console("music_enabled"), 0.0f);
    EXPECT_TRUE(Marked(MUSIC_OFF));
    Press(BACK);
    _menus.Frames(2);
    EXPECT_EQ(_menus.Client().Sounds().VoiceCount(), 0u);
}

TEST_F(SettingsScreenTest, ModeTheScreenCannotHoldKeepsTheModeInEffect) {
    SKIP_UNLESS_MENUS_BUILT();
    // Too narrow for 1280 but large enough for 1024 x 768, which the last part of the test relies
    // on.
    platform::SetScreen(1100, 900);
    Open();
    Press(MODE_1280);
    Press(APPLY);
    _menus.Frames(2);
    EXPECT_EQ(Screen().Width(), 640);
    EXPECT_EQ(Screen().Height(), 480);
    // Pressing the option had already written the new mode to the variables; the failed Apply must
    // put them back to the mode in effect.
    EXPECT_EQ(_menus.Console("screenwidth"), 640.0f);
    EXPECT_EQ(_menus.Console("screenheight"), 480.0f);
    EXPECT_EQ(_menus.Pixel(5, 5), LEVEL_MENU) << "the interface follows the mode in effect";
    EXPECT_TRUE(Marked(MODE_640));
    Press(MODE_1024); // one that fits still works
    Press(APPLY);
    EXPECT_EQ(Screen().Width(), 1024);
}

} // namespace
} // namespace menus
