// The tutorial through the real host and real input: the twelve pages from the level menu's entry
// 0, each step's continue area, the folded page and its tab, the scrolling, moving, catalogue,
// track-laying, run-time menu and train pages, to the completed entry in the progress file.
#include <gtest/gtest.h>

#include "common/Messages.h"
#include "tests/viewdeck/screens/MenuSession.h"
#include "viewdeck/screens/CatalogReply.h"
#include "viewdeck/screens/CategoryTab.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/screens/TutorialScreen.h"
#include "viewdeck/shell/ClientShell.h"

namespace menus {
namespace {

// The test pages are 400 x 300, centred at 640x480: (120, 90); the continue area lies 20 pixels in
// from their bottom-right corner, (420, 330) to (500, 370), bounds excluded.
constexpr int CONTINUE_X = 460, CONTINUE_Y = 350;
// The tab: 90 x 20 at (4 x 90 + 25, 480 - 30), right of the three catalogue tabs.
constexpr int TAB_X = 385 + 10, TAB_Y = 450 + 10;

class TutorialScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_MENUS_BUILT();
        ASSERT_TRUE(_menus.Start()) << _menus.Session().Error();
        _shell = static_cast<ClientShell*>(_menus.Session().Shell());
        _menus.ToMainMenu();
        _menus.Click(430, 50);  // missions: entry 0 is the tutorial
        _menus.Click(376, 397); // start
        ASSERT_TRUE(_menus.Session().FramesUntilInWorld());
        _menus.Frames(3);
        Rest();
        ASSERT_EQ(Step(), 0);
    }

    TutorialScreen* Tutorial() { return _shell->GetTutorial(); }
    int Step() { return Tutorial()->_step; }
    bool Folded() { return Tutorial()->_minimised != 0; }
    // The cursor where it turns nothing and lies on no screen.
    void Rest() {
        _menus.Session().MouseMove(320, 240);
        _menus.Frames(1);
    }
    // A press held over a frame, as a hand gives it.
    void Press(int x, int y, int frames = 1) {
        _menus.Session().MouseMove(x, y);
        _menus.Session().Host().MouseButton(0, true, x, y);
        _menus.Frames(frames);
        _menus.Session().Host().MouseButton(0, false, x, y);
        _menus.Frames(1);
    }
    void Continue() { Press(CONTINUE_X, CONTINUE_Y); }
    void Hold(int command, int frames = 2) {
        const uint32_t key = _menus.Session().KeyFor(command);
        _menus.Session().KeyDown(key);
        _menus.Frames(frames);
        _menus.Session().KeyUp(key);
        _menus.Frames(1);
    }
    void Edge(int x, int y) {
        _menus.Session().MouseMove(x, y);
        _menus.Frames(2);
        Rest();
    }
    // The centre of a catalogue row (the catalogue open on the category of its tab).
    void ClickCatalogueRow(int row) {
        int x = 0, y = 0;
        static_cast<WidgetInterface*>(_shell->GetEncyclopedia())->GetPosition(&x, &y);
        Press(x + 67, y + 92 + 73 * row);
    }
    void HoverTab(CategoryTab* tab) {
        int x = 0, y = 0;
        static_cast<WidgetInterface*>(tab)->GetPosition(&x, &y);
        _menus.Session().MouseMove(x + 10, y + 10);
        _menus.Frames(2);
    }
    // The view tilted towards the ground (the tutorial keeps the bottom left for its tab).
    void LookDown() {
        _menus.Session().MouseMove(500, 475);
        _menus.Frames(60);
        Rest();
    }
    int Sent(uint8_t id) { return int(_menus.Session().SentOf(id).size()); }

    // Pages 1 to 8 the shortest way, to the page that counts the pieces laid (step 7).
    void ReachPiecesPage() {
        Continue();
        Continue();
        Press(TAB_X, TAB_Y);
        Continue();
        Continue();
        for (const auto& [x, y] :
             {std::pair(5, 240), std::pair(635, 240), std::pair(320, 5), std::pair(500, 470)}) {
            Edge(x, y);
        }
        _menus.Seconds(1.1);
        Continue();
        for (int command = 1; command <= 4; ++command) {
            Hold(command);
        }
        _menus.Seconds(1.1);
        Continue();
        HoverTab(_shell->TrackTab());
        Rest();
        _menus.Seconds(1.1);
        Continue();
        ClickCatalogueRow(0);
        Rest();
        _menus.Seconds(1.1);
        Continue();
        LookDown();
        Press(520, 200);
        _menus.Seconds(1.1);
        ASSERT_EQ(Step(), 7);
        Continue();
        Hold(5, 150); // up, so that the ground in view has room for the pieces
    }

    MenuSession _menus;
    ClientShell* _shell = nullptr;
};

TEST_F(TutorialScreenTest, TwelvePagesFromTheFirstClickToTheCompletedEntry) {
    EXPECT_EQ(_menus.Pixel(130, 100), PageColour(1));
    Continue();
    ASSERT_EQ(Step(), 1);

    // Page 2: the first click folds it behind the tab; after the tab the next click goes on.
    Continue();
    EXPECT_TRUE(Folded());
    EXPECT_EQ(_menus.Pixel(TAB_X, TAB_Y), TUTORIAL_TAB);
    Press(TAB_X, TAB_Y);
    EXPECT_FALSE(Folded());
    Continue();
    ASSERT_EQ(Step(), 2);

    // Page 3: three edges of four never go on; the fourth opens page 4 a second later.
    Continue();
    ASSERT_TRUE(Folded());
    Edge(5, 240);
    Edge(635, 240);
    Edge(320, 5);
    _menus.Seconds(2);
    EXPECT_EQ(Step(), 2);
    Edge(500, 470);
    _menus.Seconds(0.5);
    EXPECT_EQ(Step(), 2);
    _menus.Seconds(0.6);
    ASSERT_EQ(Step(), 3);
    EXPECT_FALSE(Folded()) << "the next page opens by itself";

    // Page 4: the four movement commands.
    Continue();
    for (int command = 1; command <= 4; ++command) {
        Hold(command);
    }
    _menus.Seconds(1.1);
    ASSERT_EQ(Step(), 4);

    // Page 5: the catalogue opened on its Tracks tab.
    Continue();
    HoverTab(_shell->TrackTab());
    Rest();
    _menus.Seconds(1.1);
    ASSERT_EQ(Step(), 5);

    // Page 6: its continue area opens the catalogue; the 10 inch straight is picked in it.
    Continue();
    ASSERT_TRUE(Folded());
    ASSERT_TRUE(static_cast<WidgetInterface*>(_shell->GetEncyclopedia())->IsVisible());
    ClickCatalogueRow(0);
    ASSERT_NE(_shell->GetEncyclopedia()->CurrentItem(), nullptr);
    EXPECT_EQ(_shell->GetEncyclopedia()->CurrentItem()->GetName(), "1000");
    Rest();
    _menus.Seconds(1.1);
    ASSERT_EQ(Step(), 6);

    // Page 7: one piece laid.
    Continue();
    LookDown();
    Press(520, 200);
    EXPECT_EQ(Sent(MSG_PLACE_ITEM), 1);
    _menus.Seconds(1.1);
    ASSERT_EQ(Step(), 7);

    // Page 8: after six pieces the continue area only folds; after seven it goes on at once.
    Continue();
    Hold(5, 150); // up, so that the ground in view has room for the pieces
    for (int piece = 0; piece < 6; ++piece) {
        Press(80 + 150 * (piece % 3), 310 + 100 * (piece / 3));
    }
    EXPECT_EQ(Tutorial()->_placements, 6);
    Press(TAB_X, TAB_Y);
    Continue();
    EXPECT_EQ(Step(), 7);
    EXPECT_TRUE(Folded());
    Press(560, 380);
    Press(TAB_X, TAB_Y);
    Continue();
    ASSERT_EQ(Step(), 8);

    // Page 9, then page 10: the run-time menu opened and closed by its command.
    Continue();
    ASSERT_EQ(Step(), 9);
    Continue();
    Hold(50);
    Hold(50);
    _menus.Seconds(0.3);
    ASSERT_EQ(Step(), 10);

    // Page 11: rolling stock on a laid piece and the train made faster, then the continue area.
    Continue();
    HoverTab(_shell->TrainTab());
    ClickCatalogueRow(0);
    ASSERT_NE(_shell->GetEncyclopedia()->CurrentItem(), nullptr);
    Rest();
    Press(82, 316); // on the first piece laid on page 8, left of the open catalogue
    EXPECT_EQ(Sent(MSG_BUY_ROLLING_STOCK), 1);
    Hold(10);
    Press(TAB_X, TAB_Y);
    Continue();
    ASSERT_EQ(Step(), 11);

    // Page 12: the last click finishes the tutorial and marks entry 0 completed.
    Continue();
    EXPECT_EQ(Step(), TUTORIAL_FINISHED);
    EXPECT_NE(_menus.Pixel(130, 100), PageColour(12));
    const std::string progress = _menus.Game().Read("scripts/mission.usr").value_or("");
    EXPECT_EQ(progress.substr(0, progress.find_first_of("\r\n")), "1") << "line 0, the tutorial";
}

TEST_F(TutorialScreenTest, AHeldPressActsOnceAndAPressOnAScreenDoesNotCount) {
    Press(CONTINUE_X, CONTINUE_Y, 10);
    EXPECT_EQ(Step(), 1) << "one press, one page";
    HoverTab(_shell->TrackTab());
    Press(40, 465); // on the Tracks tab, a screen: no click on the page
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(Folded());
}

TEST_F(TutorialScreenTest, TenPiecesGoOnByThemselvesASecondLater) {
    ReachPiecesPage();
    for (int piece = 0; piece < 10; ++piece) {
        Press(60 + 110 * (piece % 5), 310 + 100 * (piece / 5));
    }
    ASSERT_EQ(Tutorial()->_placements, 10);
    _menus.Seconds(0.5);
    EXPECT_EQ(Step(), 7);
    _menus.Seconds(0.6);
    EXPECT_EQ(Step(), 8);
    EXPECT_FALSE(Folded()) << "the next page opens by itself";
}

} // namespace
} // namespace menus
