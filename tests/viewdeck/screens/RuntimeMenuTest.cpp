// The run-time menu: placed at the origin whenever it is shown; Save and Quit.
#include "viewdeck/screens/RuntimeMenu.h"
#include "tests/viewdeck/screens/ScreenFixture.h"

namespace {

class RuntimeMenuTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AddPicture("hud/quit.pcx", 640, 480, 0x402020);
        AddPicture("hud/save.pcx", 120, 40, 0x20A020);
        _menu = new RuntimeMenu();
        // The name must stay "runtimemenu": TestShell::RequestSaveLayout looks the menu up by it
        // to note whether it was visible.
        g_hudManager.AddChild(_menu, "runtimemenu");
    }
    // The base class empties the manager first, so it no longer holds the menu when the menu is
    // deleted.
    void TearDown() override {
        ScreenFixture::TearDown();
        delete _menu;
    }
    RuntimeMenu* _menu = nullptr;
};

TEST_F(RuntimeMenuTest, StartsHiddenWithItsThreeChildren) {
    EXPECT_FALSE(_menu->IsVisible());
    EXPECT_EQ(_menu->Children().size(), 3u);
    EXPECT_EQ(_menu->FindChild("quit"), _menu->QuitArea());
    EXPECT_FLOAT_EQ(_menu->GetAlpha(), 0.75f);
}

TEST_F(RuntimeMenuTest, ShowFollowsTheScreenSize) {
    // The size changes after the menu was built, so the place has to be worked out in Show(): (800
    // - 640) / 2 = 80 and (600 - 480) / 2 = 60.
    SetScreenSize(800.0f, 600.0f);
    _menu->Show();
    int x = 0, y = 0;
    _menu->GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(80, 60));
    const struct {
        Widget* child;
        int x, y;
    } places[] = {
        {_menu->Description(), 40, 185}, {_menu->SaveButton(), 450, 426}, {_menu->QuitArea(), 4, 427}};
    // Children report places relative to the menu, so these numbers do not move with the origin.
    for (const auto& place : places) {
        place.child->GetPosition(&x, &y);
        EXPECT_EQ(std::pair(x, y), std::pair(place.x, place.y));
    }
}

TEST_F(RuntimeMenuTest, SaveAsksTheShellThenHides) {
    _menu->Show();
    // The click at (455, 431) lies on the Save button, whose corner is at (450, 426) because a
    // 640x480 screen puts the menu at (0, 0).
    EXPECT_GE(_menu->OnLButtonDown(450 + 5, 426 + 5, 0), 1);
    EXPECT_EQ(_shell._saveRequests, 1);
    // Pins the order: the request must go out while the menu is still up, and the menu hides only
    // afterwards.
    EXPECT_TRUE(_shell._runtimeMenuVisibleAtSave);
    EXPECT_FALSE(_menu->IsVisible());
    EXPECT_FALSE(_engine.TakeRequests()._leaveGame);
}

TEST_F(RuntimeMenuTest, QuitHidesAndLeavesTheGame) {
    _menu->Show();
    EXPECT_GE(_menu->OnLButtonDown(4 + 150, 427 + 25, 0), 1);
    EXPECT_FALSE(_menu->IsVisible());
    EXPECT_TRUE(_engine.TakeRequests()._leaveGame);
    EXPECT_EQ(_shell._saveRequests, 0);
}

TEST_F(RuntimeMenuTest, TheDescriptionIsOnlyText) {
    _menu->Show();
    _menu->Description()->SetText("Build a loop around the lake.");
    // The click is taken, as the result of at least 1 shows, but it must neither close the menu
    // nor set off Save or Quit.
    EXPECT_GE(_menu->OnLButtonDown(40 + 10, 185 + 10, 0), 1);
    EXPECT_TRUE(_menu->IsVisible());
    EXPECT_FALSE(_engine.TakeRequests()._leaveGame);
    EXPECT_EQ(_shell._saveRequests, 0);
    // Over black, white at 0.75 comes out near 0.75 x 255 = 191, just under the default limit of
    // 0xC0 (192), so the count below uses 0xA0.
    ClearScreen(0);
    _menu->Draw(0);
    Snapshot("runtime_menu");
    // White letters at the menu's alpha of 0.75.
    EXPECT_GT(CountBright(40, 185, 560, 20, 0xA0), 100);
}

} // namespace

namespace {

// The game's own pictures: Save lies on the menu's picture, clear of the quit area.
TEST_F(RuntimeMenuTest, TheShippedPicturesFitTheLayout) {
    // Must come before the local menu is built. The fixture's own _menu already took the test's
    // plain pictures in SetUp and is not used here.
    UseGamePictures();
    RuntimeMenu menu;
    int w = 0, h = 0, saveW = 0, saveH = 0;
    menu.GetSize(&w, &h);
    menu.SaveButton()->GetSize(&saveW, &saveH);
    EXPECT_EQ(std::pair(w, h), std::pair(640, 480));
    // A missing picture with no width would pass the two bounds below, so it is ruled out first.
    // They leave Save at most 190 x 54 pixels.
    ASSERT_GT(saveW, 0);
    EXPECT_LE(450 + saveW, w);
    EXPECT_LE(426 + saveH, h);
    menu.Show();
    menu.Description()->SetText("Build a line from the farm to the town.");
    ClearScreen(0x305020);
    menu.Draw(0);
    Snapshot("runtime_menu_shipped");
}

} // namespace
