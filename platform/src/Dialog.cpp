// Modal dialogs from built-in templates, and the dialog manager's keyboard and mouse rules:
// Enter presses the default button, Esc and the close box give IDCANCEL, a click on a push
// button gives its id.
#include "platform/Resources.h"
#include "platform/src/Backend.h"
#include "platform/src/Records.h"
#include "platform/src/State.h"

#include <algorithm>

using namespace platform;
using namespace platform::detail;

namespace platform::detail {
// Looks up a built-in template. DialogBoxParamA treats a null result as a dialog that does not
// exist and returns -1.
const DialogResource* FindDialog(HINSTANCE instance, LPCSTR name);
}

namespace {

// The class name Windows itself uses for dialogs.
constexpr const char* DialogClass = "#32770";

// Dialog units of the "System" 8 font: a quarter of an 8-pixel average width, an eighth of 16 pixels.
constexpr int UNIT_X = 2;
constexpr int UNIT_Y = 2;

// Gives the program's dialog procedure the first look at each message. A non-zero answer means
// handled, and the value returned to the sender is then dialogMsgResult. Messages sent while the
// window is still being created find no dialogProc yet and take the defaults below.
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (w && w->dialogProc && w->dialogProc(window, message, wParam, lParam)) {
        return message == WM_INITDIALOG ? TRUE : w->dialogMsgResult;
    }
    switch (message) {
    case WM_CLOSE:
        // Closing only becomes a cancel command. The window must outlive it, because
        // DialogBoxParamA still reads the result from it, so the message does not go on to
        // DefWindowProcA.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Registers the class on first use and does nothing afterwards. The table of classes is searched
// by lower-case name.
void EnsureDialogClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DialogWindowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = DialogClass;
    if (!S().classes.count(Lower(DialogClass))) {
        RegisterClassExA(&wc);
    }
}

// Finds the push button under a point given in the dialog's client coordinates, or null. Only
// direct children count.
Window* ButtonAt(Window& dialog, POINT client) {
    POINT origin = ClientOrigin(dialog);
    for (auto& [id, w] : S().windows) {
        if (w->parent != Handle(dialog) || w->controlClass != "button") {
            continue;
        }
        // Window rectangles are not relative to the parent, so the point is moved out to them:
        // dialog left 100, client origin 3 and client x 20 give 123.
        LONG x = dialog.rect.left + origin.x + client.x;
        LONG y = dialog.rect.top + origin.y + client.y;
        // Right and bottom edges are exclusive, so two buttons that touch never both claim a
        // point.
        if (x >= w->rect.left && x < w->rect.right && y >= w->rect.top && y < w->rect.bottom) {
            return w.get();
        }
    }
    return nullptr;
}

void Command(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Runs the dialog natively when the backend can; returns false when it must run in memory.
bool RunNative(Window& dialog) {
    std::string text;
    std::vector<Backend::DialogButton> buttons;
    for (auto& [id, w] : S().windows) {
        if (w->parent != Handle(dialog)) {
            continue;
        }
        if (w->controlClass == "static") {
            // Static texts are joined with line breaks, and none is put before the first.
            text += (text.empty() ? "" : "\n") + w->title;
        } else if (w->controlClass == "button") {
            // For a child window menuOrId holds the control's id, the same number that WM_COMMAND
            // carries.
            buttons.push_back({int(reinterpret_cast<uintptr_t>(w->menuOrId)), w->title,
                               int(reinterpret_cast<uintptr_t>(w->menuOrId)) == dialog.defaultId});
        }
    }
    HWND handle = Handle(dialog);
    // Looked up again each round, since the command may have ended the dialog or destroyed its
    // window. A press that does not end the dialog shows it again.
    while (Window* d = Find(handle)) {
        if (d->dialogEnded) {
            return true;
        }
        int pressed = TheBackend().NativeDialog(Find(d->parent), d->title, text, buttons);
        // A negative answer means the backend has no native dialog, and DialogBoxParamA falls back
        // to RunModalLoop.
        if (pressed < 0) {
            return false;
        }
        Command(handle, pressed);
    }
    return true;
}

} // namespace

extern "C" {

// Builds the window and its controls from the template, runs WM_INITDIALOG, then stays here until
// EndDialog marks the dialog as ended. Returns the value given to EndDialog, or -1 when the dialog
// could not be made.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param) {
    const DialogResource* t = FindDialog(instance, name);
    if (!t || !procedure) {
        return -1;
    }
    TheRecords().dialogs.push_back(int(t->id));
    EnsureDialogClass();
    // The template gives the client area in dialog units: 100x50 becomes 200x100 pixels.
    // AdjustWindowRectEx then adds the frame and caption around it, possibly with a negative left
    // and top, hence the subtractions.
    RECT r{0, 0, t->width * UNIT_X, t->height * UNIT_Y};
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&r, style, FALSE, 0);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    HWND dialog = CreateWindowExA(0, DialogClass, t->caption, style, (screenW - width) / 2,
                                  (screenH - height) / 2, width, height, owner, nullptr, instance, nullptr);
    Window* d = Find(dialog);
    if (!d) {
        return -1;
    }
    // Set before any control is made, so the procedure is in place when WM_INITDIALOG comes.
    d->dialogProc = procedure;
    HWND firstButton = nullptr;
    for (int i = 0; i < t->controlCount; ++i) {
        const DialogControl& c = t->controls[i];
        bool button = c.kind != ControlKind::Static;
        HWND control =
            CreateWindowExA(0, button ? "button" : "static", c.text, WS_CHILD | WS_VISIBLE, c.x * UNIT_X,
                            c.y * UNIT_Y, c.width * UNIT_X, c.height * UNIT_Y, dialog,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(c.id)), instance, nullptr);
        // Remembered for Enter in IsDialogMessageA and for the default mark in RunNative.
        if (c.kind == ControlKind::DefaultPushButton) {
            d->defaultId = c.id;
        }
        if (button && !firstButton) {
            firstButton = control;
        }
    }
    // Read before the owner is disabled. An owner that was already disabled, for example by
    // another dialog, must stay so afterwards.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (owner) {
        EnableWindow(owner, FALSE);
    }
    d->dialogProc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstButton), param);
    // The procedure may call EndDialog, or destroy the window, during WM_INITDIALOG. The dialog is
    // then never shown.
    if ((d = Find(dialog)) && !d->dialogEnded) {
        ShowWindow(dialog, SW_SHOW);
        if (!RunNative(*d) && (d = Find(dialog))) {
            RunModalLoop(*d);
        }
    }
    // The result lives in the window, so it is read before DestroyWindow. A window that is already
    // gone gives 0.
    INT_PTR result = (d = Find(dialog)) ? d->dialogResult : 0;
    if (owner && ownerWasEnabled) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    DestroyWindow(dialog);
    return result;
}

// Only marks the dialog and stores the result. The running loop sees the mark after the current
// message, and DialogBoxParamA destroys the window.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* d = Find(dialog);
    if (!d) {
        return FALSE;
    }
    d->dialogEnded = true;
    d->dialogResult = result;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    for (auto& [key, w] : S().windows) {
        if (w->parent == dialog && int(reinterpret_cast<uintptr_t>(w->menuOrId)) == id) {
            return Handle(*w);
        }
    }
    return nullptr;
}

// Returns TRUE when the message was dealt with here, and the caller must then not dispatch it
// again. Only messages for the dialog or its direct children are taken.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    Window* d = Find(dialog);
    if (!d || !msg || (msg->hwnd != dialog && GetParent(msg->hwnd) != dialog)) {
        return FALSE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // A template without a default button leaves defaultId at 0, and Enter then means IDOK.
        Command(dialog, d->defaultId ? d->defaultId : IDOK);
    } else if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        Command(dialog, IDCANCEL);
    } else if (msg->message == WM_LBUTTONUP) {
        if (Window* b = ButtonAt(*d, {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)})) {
            Command(dialog, int(reinterpret_cast<uintptr_t>(b->menuOrId)));
        }
    } else {
        TranslateMessage(msg);
        DispatchMessageA(msg);
    }
    return TRUE;
}

} // extern "C"

namespace platform::detail {

// Handles messages until the dialog is ended or its window is gone. Messages of all windows are
// fetched, so others can still repaint while the dialog is open.
void RunModalLoop(Window& dialog) {
    HWND handle = Handle(dialog);
    SetFocus(handle);
    MSG msg;
    while (Window* d = Find(handle)) {
        if (d->dialogEnded) {
            return;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The program is quitting: end the dialog and leave the quit for the outer loop.
            PostQuitMessage(int(msg.wParam));
            // Ended with result 0, so DialogBoxParamA can clean up and return before the quit
            // message is seen again.
            EndDialog(handle, 0);
            return;
        }
        if (!IsDialogMessageA(handle, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

} // namespace platform::detail
