// The credits screen: shown on the frame after the main menu asks, back to the menu by its button.
#include "viewdeck/screens/CreditsScreen.h"
#include "tests/viewdeck/screens/ScreenFixture.h"

namespace {

// Drives the credits screen on its own, without a running game. SetUp registers the background and
// button pictures before it builds the screen, because the size is already settled at
// construction. The tests then set the pending flag and call Update, the step that shows the
// screen, before they click, draw or read its position.
class CreditsScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AddPicture("hud/credits.pcx", 640, 480, 0x202020);
        AddPicture("hud/back.pcx", 80, 40, 0x7E757A);
        _credits = std::make_unique<CreditsScreen>();
    }
    std::unique_ptr<CreditsScreen> _credits;
};

TEST_F(CreditsScreenTest, ShownAtTheOriginOnTheUpdateAfterTheRequest) {
    EXPECT_FALSE(_credits->IsVisible());
    _credits->Update();
    EXPECT_FALSE(_credits->IsVisible());
    // The 640 by 480 picture is centred on the larger screen: (1024 - 640) / 2 = 192 and (768 -
    // 480) / 2 = 144.
    SetScreenSize(1024.0f, 768.0f);
    _credits->SetShowPending(1);
    _credits->Update();
    EXPECT_TRUE(_credits->IsVisible());
    EXPECT_EQ(_credits->ShowPending(), 0);
    int x = 0, y = 0;
    _credits->GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(192, 144));
}

TEST_F(CreditsScreenTest, BackReturnsToTheMainMenu) {
    _credits->SetShowPending(1);
    _credits->Update();
    // Starts from a value other than 0, so the last check proves that going back resets it.
    _engine.RunConsoleString("NumConsoleLines 5");
    // The back button's picture is all its key colour: only its place catches the click.
    EXPECT_GE(_credits->OnLButtonDown(13 + 10, 420 + 10, 0), 1);
    EXPECT_FALSE(_credits->IsVisible());
    EXPECT_EQ(_shell._mainMenuState, 6);
    EXPECT_EQ(_engine.GetConsoleVarFloat(_engine.GetConsoleVar("NumConsoleLines")), 0.0f);
}

TEST_F(CreditsScreenTest, OtherClicksDoNothing) {
    _credits->SetShowPending(1);
    _credits->Update();
    _credits->OnLButtonDown(300, 200, 0);
    _credits->OnCommand(nullptr);
    EXPECT_TRUE(_credits->IsVisible());
    // Untouched at -1, where the back button would have left 6.
    EXPECT_EQ(_shell._mainMenuState, -1);
}

TEST_F(CreditsScreenTest, MissingPicturesLeaveAnEmptyScreen) {
    // Must come before bare is constructed, since its size is read before the first Update.
    _files.clear();
    CreditsScreen bare;
    int w = -1, h = -1;
    bare.GetSize(&w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(0, 0));
    bare.SetShowPending(1);
    bare.Update();
    ClearScreen(0x123456);
    bare.Draw(0);
    EXPECT_EQ(CountPixels(0x123456, 0, 0, 640, 480), 640 * 480);
}

} // namespace
