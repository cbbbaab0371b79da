// The main menu through the real host: the splash on the calendar clock, clicks that skip it, the
// hot spots at their places for the screen size, the theme and the music setting.
#include <gtest/gtest.h>

#include "tests/viewdeck/screens/MenuSession.h"

namespace menus {
namespace {

// Frames until the pixel shows the colour, at most limit; -1 when it never did.
int FramesUntil(MenuSession& menus, int x, int y, uint32_t colour, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (menus.Pixel(x, y) == colour) {
            return frame;
        }
        menus.Frames(1);
    }
    return -1;
}

TEST(MainMenuTest, SplashShowsTheThreeLogosThenTheMenuAfterElevenSeconds) {
    SKIP_UNLESS_MENUS_BUILT();
    MenuSession menus;
    ASSERT_TRUE(menus.Start()) << menus.Session().Error();
    menus.Frames(1); // the first update
    EXPECT_EQ(menus.Pixel(320, 240), PUBLISHER_LOGO);
    int frames = 0;
    for (uint32_t logo : {STUDIO_LOGO, ENGINE_LOGO, MAIN_MENU}) {
        const int waited = FramesUntil(menus, 320, 240, logo, 15 * FRAMES_PER_SECOND);
        ASSERT_GE(waited, 0) << std::hex << logo << " never came";
        frames += waited;
    }
    // The clock counts whole seconds, so each step may end up to a second early.
    EXPECT_GE(frames, 9 * FRAMES_PER_SECOND);
    EXPECT_LE(frames, 12 * FRAMES_PER_SECOND);
}

TEST(MainMenuTest, EachClickEndsOneLogoAndNeverHitsAHotSpot) {
    SKIP_UNLESS_MENUS_BUILT();
    MenuSession menus;
    ASSERT_TRUE(menus.Start()) << menus.Session().Error();
    menus.Frames(2);
    const uint32_t expected[] = {STUDIO_LOGO, ENGINE_LOGO, MAIN_MENU};
    for (uint32_t logo : expected) {
        menus.Click(430, 50); // where the missions hot spot will be
        menus.Frames(1);
        EXPECT_EQ(menus.Pixel(320, 240), logo) << std::hex << logo;
    }
    menus.Frames(5);
    EXPECT_EQ(menus.Pixel(200, 400), MAIN_MENU) << "a splash click opened a screen";
}

TEST(MainMenuTest, HotSpotsFollowTheOriginOfALargerScreen) {
    SKIP_UNLESS_MENUS_BUILT();
    MenuSession menus(800, 600);
    ASSERT_TRUE(menus.Start()) << menus.Session().Error();
    menus.ToMainMenu();
    if (const char* folder = std::getenv("FERROLAN_SCREENSHOTS")) {
        menus.Session().Screenshot(std::string(folder) + "/mainmenu-800.png");
    }
    ASSERT_EQ(menus.Pixel(300, 400), MAIN_MENU);
    EXPECT_EQ(menus.Pixel(79, 59), 0x000000u) << "the menu stands at (80, 60)";
    menus.Click(474, 80);
    menus.Frames(2);
    EXPECT_EQ(menus.Pixel(300, 400), MAIN_MENU) << "(474, 80) is outside the missions spot";
    menus.Click(480, 80);
    menus.Frames(2);
    EXPECT_EQ(menus.Pixel(90, 70), LEVEL_MENU) << "(480, 80) opens the missions";
}

TEST(MainMenuTest, QuitHotSpotEndsTheProgram) {
    SKIP_UNLESS_MENUS_BUILT();
    MenuSession menus;
    ASSERT_TRUE(menus.Start()) << menus.Session().Error();
    menus.ToMainMenu();
    menus.Click(550, 420);
    EXPECT_TRUE(menus.Client().ShutdownRequested());
}

TEST(MainMenuTest, MusicOffStopsTheThemeAndOnStartsItAgain) {
    SKIP_UNLESS_MENUS_BUILT();
    MenuSession menus;
    ASSERT_TRUE(menus.Start()) << menus.Session().Error();
    menus.Frames(2);
    EXPECT_EQ(menus.Client().Sounds().VoiceCount(), 1u) << "the theme plays during the splash";
    menus.Client().RunConsoleString("music_enabled 0");
    menus.Frames(2);
    EXPECT_EQ(menus.Client().Sounds().VoiceCount(), 0u);
    menus.Client().RunConsoleString("music_enabled 1");
    menus.Frames(2);
    EXPECT_EQ(menus.Client().Sounds().VoiceCount(), 1u) << "a new theme from the start";
}

TEST(MainMenuTest, ScreenThatGoesBackShowsTheMenuWithoutTheSplash) {
    SKIP_UNLESS_MENUS_BUILT();
    MenuSession menus;
    ASSERT_TRUE(menus.Start()) << menus.Session().Error();
    menus.ToMainMenu();
    menus.Click(430, 50);
    menus.Frames(2);
    ASSERT_EQ(menus.Pixel(MenuSession::BACKGROUND_X, MenuSession::BACKGROUND_Y), LEVEL_MENU);
    menus.Click(13 + 5, 420 + 5); // the level menu's back button
    menus.Frames(1);
    EXPECT_EQ(menus.Pixel(200, 400), MAIN_MENU);
}

} // namespace
} // namespace menus
