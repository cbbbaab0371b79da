/*
 * Checks window behaviour from injected input to the procedure that receives it. A test makes a
 * window, injects mouse, key or close events, moves the clock where timing matters, and lets Drain
 * run the queue and return what reached the class procedure. Hook can be placed in front of that
 * procedure, and it shares the old procedure and its own log with the tests through globals.
 */
#include "Fixture.h"

namespace {

LRESULT CALLBACK Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC g_old = nullptr;
std::vector<UINT> g_hooked;

// Logs a message before deciding on it, so swallowed messages show up in g_hooked but not in what
// Drain returns. g_old must be set before the hook is installed, since the next message is already
// passed to it.
LRESULT CALLBACK Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_hooked.push_back(message);
    if (message == WM_LBUTTONDOWN) {
        return 0; // swallowed, as a module that takes the mouse does
    }
    return CallWindowProcA(g_old, window, message, wParam, lParam);
}

} // namespace

TEST_F(WindowTest, ReplacedProcedureSeesEveryMessageAndChainsTheRest) {
    HWND window = MakeWindow(0);
    // The paint is handled before the hook goes in; otherwise it would turn up among the hooked
    // messages.
    Drain(); // the first paint
    g_hooked.clear();
    g_old = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
    ASSERT_NE(g_old, nullptr);
    LONG_PTR previous = SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Hook));
    // The full pointer survives the round trip.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(previous), g_old);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC)), Hook);

    platform::InjectMouseMove(window, 5, 6);
    platform::InjectMouseButton(window, 0, true, 5, 6);
    auto reached = Drain();
    EXPECT_EQ(g_hooked, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
    ASSERT_EQ(reached.size(), 1u); // only the move was passed on
    EXPECT_EQ(reached[0].message, WM_MOUSEMOVE);
}

TEST_F(WindowTest, CreationMessagesPassThroughTheClassProcedure) {
    MakeWindow(0);
    std::vector<UINT> seen;
    // Creation messages are sent directly and not queued, so the log holds them without a Drain.
    for (const Received& r : Log()) {
        seen.push_back(r.message);
    }
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], WM_NCCREATE);
    EXPECT_EQ(seen[1], WM_CREATE);
}

TEST_F(WindowTest, BorderedPopupHasItsClientAreaInsideTheGivenSize) {
    HWND window = MakeWindow(0, WS_POPUPWINDOW, 200, 100);
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer.right - outer.left, 200);
    // One pixel of border on each side is taken off: 200 - 2 = 198 and 100 - 2 = 98.
    EXPECT_EQ(client.right, 198);
    EXPECT_EQ(client.bottom, 98);
    POINT p{0, 0};
    ClientToScreen(window, &p);
    // The window stands at (10, 20), and the border moves the client origin by one pixel in both
    // directions.
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
}

TEST_F(WindowTest, MouseOutsideTheClientAreaArrivesOnlyUnderCapture) {
    HWND window = MakeWindow(0, WS_POPUPWINDOW, 200, 100);
    platform::InjectMouseMove(window, -1, 50); // on the border
    platform::InjectMouseMove(window, 198, 5); // past the right edge
    EXPECT_TRUE(Drain().empty());

    // Capture sends mouse input to the window wherever the pointer is, so the same kind of move
    // that was dropped above now arrives.
    SetCapture(window);
    EXPECT_EQ(GetCapture(), window);
    platform::InjectMouseMove(window, 5, -1);
    auto moves = Drain();
    ASSERT_EQ(moves.size(), 1u);
    // Signed halves: the packed y is 65535, read back as -1.
    EXPECT_EQ(HIWORD(moves[0].lParam), 65535);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), -1);

    ReleaseCapture();
    // The move is dropped again, which shows that releasing the capture takes effect at once.
    platform::InjectMouseMove(window, 5, -1);
    EXPECT_TRUE(Drain().empty());
}

struct ClickCase {
    const char* name;
    UINT classStyle;
    DWORD secondAfter; // ms between the two presses
    int secondDx;      // pixels the second press is away
    std::vector<UINT> expected;
};

// WindowTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second base.
class DoubleClickTest : public WindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTest, SecondPressBecomesADoubleClickOnlyWhenItShould) {
    const ClickCase& c = GetParam();
    HWND window = MakeWindow(c.classStyle);
    platform::InjectMouseButton(window, 0, true, 50, 50);
    platform::InjectMouseButton(window, 0, false, 50, 50);
    // The first press and release happen at the same clock time, so this step is the whole
    // interval between the two presses.
    platform::AdvanceClock(c.secondAfter);
    platform::InjectMouseButton(window, 0, true, 50 + c.secondDx, 50);
    platform::InjectMouseButton(window, 0, false, 50 + c.secondDx, 50);
    std::vector<UINT> got;
    // The range runs from the first left button message to the last middle button one, which
    // leaves out moves and paints.
    for (const Received& r : Drain(WM_LBUTTONDOWN, WM_MBUTTONDBLCLK)) {
        got.push_back(r.message);
    }
    EXPECT_EQ(got, c.expected);
}

// The limits are inclusive: 500 ms and 2 pixels still make a double click, while 501 ms or 3
// pixels start a new one. A class without CS_DBLCLKS gets two plain presses however quick they
// are.
INSTANTIATE_TEST_SUITE_P(
    Presses, DoubleClickTest,
    ::testing::Values(
        ClickCase{
            "quick", CS_DBLCLKS, 200, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        ClickCase{
            "atTheLimit", CS_DBLCLKS, 500, 2, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        ClickCase{
            "tooSlow", CS_DBLCLKS, 501, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        ClickCase{"tooFar", CS_DBLCLKS, 100, 3, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        ClickCase{"classWithout", 0, 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ThirdQuickPressStartsAFreshClick) {
    HWND window = MakeWindow(CS_DBLCLKS);
    // The presses come 100 ms apart, so the third is close enough to the second to pair with it.
    // It must not, because a double click uses up both of its presses.
    for (int i = 0; i < 3; ++i) {
        platform::InjectMouseButton(window, 0, true, 50, 50);
        platform::InjectMouseButton(window, 0, false, 50, 50);
        platform::AdvanceClock(100);
    }
    std::vector<UINT> presses;
    for (const Received& r : Drain()) {
        if (r.message != WM_LBUTTONUP) {
            presses.push_back(r.message);
        }
    }
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(WindowTest, ButtonsGiveTheirMessagesAndKeyFlags) {
    HWND window = MakeWindow(CS_DBLCLKS);
    platform::InjectMouseButton(window, 1, true, 7, 8);
    platform::InjectMouseMove(window, 9, 8);
    platform::InjectMouseButton(window, 1, false, 9, 8);
    auto got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(got[0].wParam & MK_RBUTTON, MK_RBUTTON);
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[1].wParam & MK_RBUTTON, MK_RBUTTON);
    EXPECT_EQ(got[2].message, WM_RBUTTONUP);
    // The key flags describe the state after the event: the right button is reported as held on
    // its own press and during the move, but no longer on its release.
    EXPECT_EQ(got[2].wParam & MK_RBUTTON, 0u);
    EXPECT_EQ(GET_X_LPARAM(got[2].lParam), 9);
}

TEST_F(WindowTest, QueuedMovesAreCoalescedToTheLatest) {
    HWND window = MakeWindow(0);
    platform::InjectMouseMove(window, 1, 1);
    platform::InjectMouseMove(window, 2, 2);
    platform::InjectMouseMove(window, 3, 4);
    auto got = Drain();
    // Moves waiting in the queue are merged into one that carries the last position, so a slow
    // window does not work through old points.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 4);
}

TEST_F(WindowTest, AltF4AndTheCloseBoxDestroyTheWindow) {
    for (bool useKeys : {true, false}) {
        HWND window = MakeWindow(0);
        if (useKeys) {
            // Alt goes down first and comes up last, because F4 closes the window only while Alt
            // is held.
            platform::InjectKey(VK_MENU, true);
            platform::InjectKey(VK_F4, true);
            platform::InjectKey(VK_F4, false);
            platform::InjectKey(VK_MENU, false);
        } else {
            platform::InjectClose(window);
        }
        auto got = Drain(WM_DESTROY, WM_DESTROY);
        EXPECT_EQ(got.size(), 1u) << (useKeys ? "Alt+F4" : "close box");
        EXPECT_FALSE(IsWindow(window));
        // The class is removed so that the second pass can register the same name again.
        UnregisterClassA("TestWindow", nullptr);
    }
}

TEST_F(WindowTest, AltCharacterAcceleratorSendsItsCommand) {
    HWND window = MakeWindow(0);
    // Neither entry has FVIRTKEY, so they are compared with characters and not with key codes. The
    // one key gives '/' alone and '?' with Shift, which is why both are listed with the same
    // command.
    ACCEL entries[] = {{FALT, '?', 104}, {FALT, '/', 104}};
    HACCEL table = CreateAcceleratorTableA(entries, 2);
    struct Case {
        bool alt;
        bool shift;
        bool fires;
    };
    for (Case c : {Case{true, false, true}, Case{true, true, true}, Case{false, false, false}}) {
        if (c.alt) {
            platform::InjectKey(VK_MENU, true);
        }
        if (c.shift) {
            platform::InjectKey(VK_SHIFT, true);
        }
        platform::InjectKey(VK_OEM_2, true);
        Log().clear();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The order matters: an unmatched key press goes to TranslateMessage, which queues the
            // character, and a later turn of the loop offers that character to the table. Without
            // that step neither entry could match.
            if (!TranslateAcceleratorA(window, table, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        int commands = 0;
        for (const Received& r : Log()) {
            if (r.message == WM_COMMAND && LOWORD(r.wParam) == 104) {
                ++commands;
            }
        }
        EXPECT_EQ(commands, c.fires ? 1 : 0) << "alt " << c.alt << " shift " << c.shift;
        // Released whether pressed or not, and drained, so that no key state or message carries
        // over into the next case.
        platform::InjectKey(VK_OEM_2, false);
        platform::InjectKey(VK_SHIFT, false);
        platform::InjectKey(VK_MENU, false);
        Drain();
    }
    DestroyAcceleratorTable(table);
}

TEST_F(WindowTest, BlockingWaitWithNothingLeftEndsInQuit) {
    MakeWindow(0);
    Drain(); // the first paint
    MSG msg;
    // Nothing is queued and nothing can arrive, so a real wait would never end. The loop is given
    // WM_QUIT with -1 to let the program finish.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(int(msg.wParam), -1);
}

TEST_F(WindowTest, IdleHandlerCanFeedTheLoop) {
    HWND window = MakeWindow(0);
    Drain();
    int calls = 0;
    // The handler is asked when the queue has run dry. Returning true means that it may have added
    // something and the queue is worth another look; false means there is nothing more to come.
    // Exit code 3, and not -1, shows that its message was used.
    platform::SetIdleHandler([&] {
        if (++calls > 1) {
            return false;
        }
        PostQuitMessage(3);
        return true;
    });
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 3u);
    (void)window;
}

TEST_F(WindowTest, CursorShowsWhileTheCountIsNotNegative) {
    // Each call returns the new count, which starts at 0. After two hides, one show brings it only
    // to -1, so the cursor is still hidden.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
}

TEST_F(WindowTest, StaleHandlesAreRefused) {
    HWND window = MakeWindow(0);
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_WNDPROC), 0);
    EXPECT_EQ(SetCapture(window), nullptr);
    // SetCapture returns the previous owner, which is null here in any case, so this line is what
    // shows that the dead window did not get the capture.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    RECT r;
    EXPECT_FALSE(GetWindowRect(window, &r));
    // A new window never gets the old handle back.
    EXPECT_NE(MakeWindow(0), window);
}
