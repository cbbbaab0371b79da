// The HudManager on the real engine and the headless window: mouse messages through its window
// procedure to the screens and the 3-D callbacks, drawing the screens and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/ClientInterface.h"
#include "tests/viewdeck/support/ViewdeckTestEngine.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"

using media::Surface;

namespace {

// Differs from black and from both picture colours, so a pixel that was never drawn on can be told
// from one that was.
constexpr uint32_t GREY = 0x404040;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t BLUE = 0x0000FF;

// One list for both, so a test can also check the order between them. It is global because the
// callbacks are plain functions with no object to write to.
std::vector<std::string> g_calls; // what the 3-D callbacks and the screens received

void Record(const std::string& what, int x, int y) {
    g_calls.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
}
// The flag becomes part of the text: a single press gives "3d left0 300,200", a double click "3d
// left1 300,200".
void LeftDown(int x, int y, int flag) {
    Record("3d left" + std::to_string(flag), x, y);
}
void RightDown(int x, int y, int flag) {
    Record("3d right" + std::to_string(flag), x, y);
}
void Move(int x, int y) {
    Record("3d move", x, y);
}
void LeftUp(int x, int y) {
    Record("3d leftup", x, y);
}
void RightUp(int x, int y) {
    Record("3d rightup", x, y);
}

// A screen that records what it gets and takes nothing.
class Screen : public Panel {
public:
    explicit Screen(std::string name) : _name(std::move(name)) {}
    void OnMouseMove(int x, int y) override { Record(_name + " move", x, y); }
    int OnLButtonDown(int x, int y, int flag) override {
        Record(_name + " left" + std::to_string(flag), x, y);
        // Answering 0 does not send the press on to the 3-D view; the manager still asks the other
        // screens under the point.
        return 0;
    }
    int OnRButtonDown(int x, int y, int flag) override {
        Record(_name + " right" + std::to_string(flag), x, y);
        return 0;
    }
    std::string _name;
};

// The tests share the global g_hudManager and one engine, so what a test leaves behind would reach
// the next. SetUp sets callbacks, visibility and logs anew, and TearDown takes the screens and
// callbacks away.
class HudManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before HookWindow, so the cursor's picture is there whichever later call
        // loads it.
        Surface arrow(3, 3); // black (not drawn) with a white middle
        arrow.SetPixel(1, 1, 0xFFFFFF);
        _engine.AddPicture("arrow.pcx", arrow);
        _engine.AddPicture("test/red.pcx", 20, 20, RED);
        _engine.AddPicture("test/blue.pcx", 20, 20, BLUE);
        _engine.ClearScreen(GREY);
        g_hudManager.HookWindow();
        g_hudManager.SetLeftDownCallback(&LeftDown);
        g_hudManager.SetRightDownCallback(&RightDown);
        g_hudManager.SetMouseMoveCallback(&Move);
        g_hudManager.SetLeftUpCallback(&LeftUp);
        g_hudManager.SetRightUpCallback(&RightUp);
        // Tests start with a hidden manager; those that draw screens call Show themselves. Mouse
        // messages are routed either way.
        g_hudManager.Hide();
        // Both logs are cleared last, so that nothing from the setup itself is counted.
        g_calls.clear();
        _engine.EngineWindowLog().clear();
    }
    void TearDown() override {
        // The manager outlives the test, so the screens are deleted here and the list emptied
        // straight after; otherwise the next test's messages would go to freed screens.
        for (const auto& [name, screen] : g_hudManager.Children()) {
            delete screen;
        }
        g_hudManager.RemoveAllChildren();
        g_hudManager.SetLeftDownCallback(nullptr);
        g_hudManager.SetRightDownCallback(nullptr);
        g_hudManager.SetMouseMoveCallback(nullptr);
        g_hudManager.SetLeftUpCallback(nullptr);
        g_hudManager.SetRightUpCallback(nullptr);
    }

    // A visible screen of 100 x 100 at (x, y), registered under its name.
    Screen* AddScreen(const std::string& name, int x, int y) {
        Screen* screen = new Screen(name);
        g_hudManager.AddChild(screen, name);
        screen->SetPosition(x, y);
        // The far edge counts as inside: a screen at x = 50 takes points from 50 to 150.
        screen->SetSize(100, 100);
        screen->Show();
        return screen;
    }

    ViewdeckTestEngine& _engine = ViewdeckTestEngine::Get();
};

TEST_F(HudManagerTest, HookingTwiceHooksOnce) {
    g_hudManager.HookWindow();
    EXPECT_EQ(HookWindowCount(), 1);
    EXPECT_EQ(GetWindowLongA(_engine.Window(), GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&HudWndProc));
    // With the mouse captured, Windows also reports points outside the window, which is how
    // negative coordinates can arise.
    EXPECT_EQ(GetCapture(), _engine.Window());
    // The previous procedure is the engine's, not our own: a passed-on message arrives once.
    _engine.SendMouse(WM_MBUTTONDOWN, 1, 1);
    // Had the second call saved HudWndProc as the previous procedure, passing this message on
    // would lead back into itself.
    EXPECT_EQ(_engine.EngineWindowLog().size(), 1u);
    EXPECT_NE(g_hudManager.GetCursorSurface(), 0u);
    const ConsoleVarHandle farZ = _engine.Engine().GetConsoleVar("FarZ");
    EXPECT_FLOAT_EQ(_engine.Engine().GetConsoleVarFloat(farZ), 10000.0f);
}

TEST_F(HudManagerTest, PressesGoToTheScreensUnderThePointElseTo3D) {
    AddScreen("b", 0, 0);
    AddScreen("a", 50, 50);
    // Covers the same area as "b", so it would show up in the expected calls if hidden screens
    // were asked.
    Screen* hidden = AddScreen("c", 0, 0);
    hidden->Hide();
    struct Case {
        UINT message;
        int x, y;
        std::vector<std::string> calls;
    };
    // "b" covers 0 to 100 and "a" 50 to 150 both ways, so (60,60) lies in both and (10,10) only in
    // "b". A press reaches the 3-D callbacks only where no visible screen lies under it.
    const Case cases[] = {
        {WM_LBUTTONDOWN, 60, 60, {"a left0 60,60", "b left0 60,60"}}, // both, in name order; none takes it
        {WM_LBUTTONDOWN, 10, 10, {"b left0 10,10"}},
        {WM_LBUTTONDOWN, 300, 200, {"3d left0 300,200"}},
        {WM_LBUTTONDBLCLK, 10, 10, {"b left1 10,10"}},
        {WM_LBUTTONDBLCLK, 300, 200, {"3d left1 300,200"}},
        {WM_RBUTTONDOWN, 150, 150, {"a right0 150,150"}}, // bounds inclusive
        {WM_RBUTTONDOWN, 151, 150, {"3d right0 151,150"}},
        {WM_LBUTTONUP, 10, 10, {"3d leftup 10,10"}}, // releases only to 3-D
        {WM_RBUTTONUP, 10, 10, {"3d rightup 10,10"}},
        {WM_MOUSEMOVE, 10, 10, {"b move 10,10", "3d move 10,10"}}, // moves always reach 3-D
        {WM_MOUSEMOVE, 400, 10, {"3d move 400,10"}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(_engine.SendMouse(c.message, c.x, c.y), 0);
        EXPECT_EQ(g_calls, c.calls) << std::hex << c.message << std::dec << " at " << c.x << "," << c.y;
    }
    EXPECT_TRUE(_engine.EngineWindowLog().empty()); // none of these went on to the engine
}

TEST_F(HudManagerTest, OtherMouseMessagesGoToTheEnginesProcedure) {
    AddScreen("a", 0, 0);
    // The right double click is in this list, unlike the left one, which the manager handles as a
    // press with flag 1. The point lies on the visible screen "a", which still gets nothing.
    for (UINT message : {WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MOUSEWHEEL}) {
        _engine.SendMouse(message, 10, 10);
    }
    EXPECT_TRUE(g_calls.empty());
    // Fatal, because the next lines index the fifth entry.
    ASSERT_EQ(_engine.EngineWindowLog().size(), 5u);
    EXPECT_EQ(_engine.EngineWindowLog()[4]._message, WM_MOUSEWHEEL);
    EXPECT_EQ(_engine.EngineWindowLog()[4]._lParam, MousePoint(10, 10));
}

TEST_F(HudManagerTest, PointsAreTheSignedHalvesOfLParam) {
    // The low half is x and the high half y: 0x0005 is 5 and 0xFFFF read as signed 16 bits is -1.
    SendMessageA(_engine.Window(), WM_LBUTTONDOWN, 0, LPARAM(0xFFFF0005));
    // Here x is 0xFFFF, so -1, and y is 0x8000, the smallest signed value, -32768. Reading the
    // halves as unsigned would give 65535 and 32768.
    SendMessageA(_engine.Window(), WM_MOUSEMOVE, 0, LPARAM(0x8000FFFF));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"3d left0 5,-1", "3d move -1,-32768"}));
    int x = 0, y = 0;
    g_hudManager.GetCursorPos(&x, &y);
    // The stored cursor position is not clamped to the screen.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -32768);
}

TEST_F(HudManagerTest, TheCursorFollowsMovesOnly) {
    _engine.SendMouse(WM_MOUSEMOVE, 30, 40);
    // Neither this press nor the release below may change the position left by the move.
    _engine.SendMouse(WM_LBUTTONDOWN, 300, 300);
    _engine.SendMouse(WM_RBUTTONUP, 200, 200);
    int x = 0, y = 0;
    g_hudManager.GetCursorPos(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    g_hudManager.DrawCursor();
    // The picture's top left corner is put at the cursor position, so its white middle pixel (1,1)
    // lands on (31,41).
    EXPECT_EQ(_engine.Screen().Pixel(31, 41), 0xFFFFFFu);
    EXPECT_EQ(_engine.Screen().Pixel(30, 40), GREY); // black is not drawn
}

TEST_F(HudManagerTest, WithoutCallbacksPressesAreSimplyDropped) {
    // googletest calls TearDown again after the test; the second run finds no screens and merely
    // sets the callbacks to null once more.
    TearDown(); // no callbacks at all
    EXPECT_EQ(_engine.SendMouse(WM_LBUTTONDOWN, 5, 5), 0);
    EXPECT_EQ(_engine.SendMouse(WM_RBUTTONDOWN, 5, 5), 0);
    EXPECT_EQ(_engine.SendMouse(WM_LBUTTONUP, 5, 5), 0);
    EXPECT_EQ(_engine.SendMouse(WM_MOUSEMOVE, 5, 5), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(HudManagerTest, DrawsVisibleScreensAtTheirOwnPositionsLastNameOnTop) {
    Screen* low = AddScreen("mainmenu", 0, 0);
    low->SetImage("test/red.pcx", 1);
    Screen* top = AddScreen("zDialogBox", 10, 10);
    top->SetImage("test/blue.pcx", 1);
    Screen* hidden = AddScreen("credits", 0, 0);
    hidden->SetImage("test/blue.pcx", 1);
    hidden->Hide();

    g_hudManager.Draw(0); // hidden manager: nothing, yet presses are routed
    EXPECT_EQ(_engine.Screen().Pixel(5, 5), GREY);
    _engine.SendMouse(WM_LBUTTONDOWN, 5, 5);
    // "credits" lies under the same point and would come first by name, so this list also shows
    // that a hidden screen gets no press.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"mainmenu left0 5,5"}));

    g_hudManager.Show();
    g_hudManager.Draw(0);
    EXPECT_EQ(_engine.Screen().Pixel(5, 5), RED);
    // The point lies in both pictures; "zDialogBox" sorts after "mainmenu", so it is drawn later
    // and covers it.
    EXPECT_EQ(_engine.Screen().Pixel(15, 15), BLUE);
    // The picture is 20 wide and starts at 10, so 29 is its last pixel. At 35 the cleared screen
    // shows, although AddScreen had set a size of 100 x 100.
    EXPECT_EQ(_engine.Screen().Pixel(29, 29), BLUE);
    EXPECT_EQ(_engine.Screen().Pixel(35, 35), GREY);
}

TEST_F(HudManagerTest, AnEmptyManagerDrawsNothing) {
    g_hudManager.Show();
    g_hudManager.Draw(0);
    EXPECT_EQ(_engine.Screen().Pixel(0, 0), GREY);
}

} // namespace
