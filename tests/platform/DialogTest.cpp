// Modal dialogs from built-in templates and message boxes, headless.
#include "Fixture.h"
#include "platform/Resources.h"

namespace {

using platform::ControlKind;

// Positions and sizes are in dialog units, and the mouse cases below click at fixed points that
// must land on these buttons. At two pixels per unit, OK starts at (120, 80) and Cancel at (20,
// 80), so (125, 85) and (25, 85) lie five pixels in from each corner.
const platform::DialogControl Controls[] = {
    {ControlKind::Static, "Version", -1, 10, 10, 100, 8},
    {ControlKind::PushButton, "Cancel", IDCANCEL, 10, 40, 40, 14},
    {ControlKind::DefaultPushButton, "OK", IDOK, 60, 40, 40, 14},
};
// The 3 counts the entries of Controls and must change with them; 7 is the id that Run asks for.
const platform::DialogResource Dialogs[] = {
    {7, "About", WS_POPUP | WS_CAPTION, 0, 0, 120, 60, "System", 8, Controls, 3}};
const platform::StringResource Strings[] = {{5, "a title that is long"}};
const platform::ResourceModule Module{Strings, 1, nullptr, 0, nullptr, 0, Dialogs, 1};

// A plain callback has no link to the fixture, so the messages it sees are kept in a global that
// Run empties first.
std::vector<UINT> g_seen;
INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    g_seen.push_back(message);
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    // The button id given to EndDialog becomes the return value of DialogBoxParamA, and so the
    // result of Run.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogTest : public WindowTest {
protected:
    // DialogBoxParamA returns only once the dialog has ended, so the answer has to come from
    // inside its message loop, through the idle handler. The handler passes the focus window to
    // the answer once and returns false on later calls.
    INT_PTR Run(std::function<void(HWND)> answer) {
        g_seen.clear();
        bool answered = false;
        platform::SetIdleHandler([&] {
            if (answered) {
                return false;
            }
            answered = true;
            answer(GetFocus());
            return true;
        });
        return DialogBoxParamA(platform::AsInstance(Module), MAKEINTRESOURCEA(7), _owner, Procedure, 0);
    }
    void SetUp() override {
        WindowTest::SetUp();
        _owner = MakeWindow(0);
    }
    HWND _owner = nullptr;
};

TEST_F(DialogTest, KeysAndButtonsEndTheDialogWithTheirIds) {
    struct Case {
        const char* name;
        std::function<void(HWND)> answer;
        INT_PTR result;
    };
    const Case cases[] = {
        {"enter", [](HWND) { platform::InjectKey(VK_RETURN, true); }, IDOK},
        {"escape", [](HWND) { platform::InjectKey(VK_ESCAPE, true); }, IDCANCEL},
        {"closeBox", [](HWND d) { platform::InjectClose(d); }, IDCANCEL},
        {"okButton",
         [](HWND d) {
             platform::InjectMouseButton(d, 0, true, 125, 85);
             platform::InjectMouseButton(d, 0, false, 125, 85);
         },
         IDOK},
        {"cancelButton",
         [](HWND d) {
             platform::InjectMouseButton(d, 0, true, 25, 85);
             platform::InjectMouseButton(d, 0, false, 25, 85);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.answer), c.result) << c.name;
        EXPECT_EQ(g_seen.front(), WM_INITDIALOG) << c.name;
        // Both keys are released whichever one the case pressed, so the next case does not start
        // with a key held down.
        platform::InjectKey(VK_RETURN, false);
        platform::InjectKey(VK_ESCAPE, false);
        // A modal dialog disables its owner while it runs and must enable it again on the way out.
        EXPECT_TRUE(IsWindowEnabled(_owner)) << c.name;
    }
    EXPECT_EQ(platform::DialogsShown(), (std::vector<int>{7, 7, 7, 7, 7}));
}

TEST_F(DialogTest, OwnerTakesNoInputWhileTheDialogRuns) {
    // Messages left from creating the owner are cleared out first. The Return key below ends the
    // dialog, and the last Drain reports mouse messages only, so that key does not count.
    Drain();
    Run([this](HWND) {
        platform::InjectMouseButton(_owner, 0, true, 5, 5);
        platform::InjectKey(VK_RETURN, true);
    });
    platform::InjectKey(VK_RETURN, false);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(DialogTest, QuitDuringTheDialogEndsItAndReachesTheOuterLoop) {
    // The modal loop takes the quit message to end itself and must post it again, or the outer
    // GetMessageA would never return FALSE with exit code 4.
    Run([](HWND) { PostQuitMessage(4); });
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(DialogTest, UnknownTemplateFails) {
    EXPECT_EQ(DialogBoxParamA(platform::AsInstance(Module), MAKEINTRESOURCEA(8), _owner, Procedure, 0), -1);
}

TEST_F(DialogTest, StringsAreCutToTheBuffer) {
    char buffer[8];
    // Eight bytes hold seven characters and the terminator, and the result counts the characters
    // alone.
    EXPECT_EQ(LoadStringA(platform::AsInstance(Module), 5, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "a title");
    EXPECT_EQ(LoadStringA(platform::AsInstance(Module), 6, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(DialogTest, MessageBoxesAreAnsweredFromTheQueueElseByTheirDefault) {
    platform::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(_owner, "text", "caption", MB_YESNO | MB_ICONWARNING), IDNO);
    // The one queued answer is used up by now, so the default button decides: the second of Yes
    // and No here, the first in the next call.
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO | MB_ICONWARNING), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OK), IDOK);
    const auto& boxes = platform::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].owner, _owner);
    EXPECT_EQ(boxes[0].text, "text");
    EXPECT_EQ(boxes[0].caption, "caption");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONWARNING);
    EXPECT_TRUE(IsWindowEnabled(_owner));
}

} // namespace
