/*
 * Shows a popup menu window whose picture, buttons and sounds come from an ini file, and carries
 * out the action of a clicked button. LauncherMain resets the state, loads the strings, registers
 * the class, creates the window and pumps messages; that order matters because the class and the
 * window both use _className. LauncherWndProc passes painting, hovering and clicks to helpers that
 * share the namespace's variables. A page switch frees the current layout and then loads another
 * into the same variables.
 */
#include "tools/launcher/Launcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace launcher {

HINSTANCE _instance = nullptr;
char _title[100];
char _className[100];
// The page in use; the window procedure reads it again at each message to find the registry key.
char _layoutPath[256];
int _width = 0;
int _height = 0;
char _backgroundFile[256];
// Null when the picture could not be loaded, in which case Paint leaves the background out.
HBITMAP _background = nullptr;
char _setupFile[256];
RolloverButton _buttons[MAX_BUTTONS];
int _buttonCount = 0;
// Index of the highlighted button, or -1 for none. It keeps its value when the pointer moves off
// the button, until another is entered or the page changes.
int _hover = -1;
char _registryKey[256];
// Zero means not installed; it decides what the install and play buttons do.
uint32_t _installed = 0;
char _location[256];
char _executable[256];
char _parameters[256];
SoundClip* _music = nullptr;
SoundClip* _hoverSound = nullptr;
SoundClip* _clickSound = nullptr;

namespace {

const char* const FirstPage = "./launcher.ini";
const char* const BaseInfo = "BaseInfo";

// The state a freshly started program has.
void StartState() {
    // Going through the addresses lets the loop clear the pointers themselves, not copies of them.
    for (SoundClip** slot : {&_music, &_hoverSound, &_clickSound}) {
        delete *slot;
        *slot = nullptr;
    }
    _instance = nullptr;
    _title[0] = _className[0] = _layoutPath[0] = _backgroundFile[0] = _setupFile[0] = '\0';
    _registryKey[0] = _location[0] = _executable[0] = _parameters[0] = '\0';
    _width = _height = 0;
    _background = nullptr;
    std::memset(_buttons, 0, sizeof _buttons);
    _buttonCount = 0;
    _hover = -1;
    _installed = 0;
}

// The slot is passed by reference so that the new clip replaces the old one in the caller's
// variable. Hovering and clicking use separate slots, so neither cuts off the other's sound.
void PlayInSlot(SoundClip*& slot, HWND window, const char* file) {
    if (slot) {
        slot->Stop();
        delete slot;
    }
    slot = new SoundClip(window);
    slot->Play(file);
}

// Strict bounds: the border pixels of a button do not count.
bool Hits(const RolloverButton& b, int x, int y) {
    // With xpos 10 and width 5, x counts from 11 to 14.
    return b.xpos < x && x < b.xpos + b.width && b.ypos < y && y < b.ypos + b.height;
}

// Text that is too long is cut to size - 1 characters and still terminated. Text and buffer must
// not overlap.
void CopyText(char* buffer, size_t size, const char* text) {
    std::snprintf(buffer, size, "%s", text);
}

void RunAction(HWND window, int index) {
    RolloverButton& b = _buttons[index];
    switch (b.action) {
    case ACTION_INSTALL:
        if (_installed != 0) {
            MessageBoxA(window, "The game is already installed.", "Already Installed", MB_OK);
        } else {
            ShellExecuteA(window, "open", _setupFile, nullptr, nullptr, SW_SHOW);
        }
        break;
    case ACTION_PLAY:
        if (_installed != 0) {
            ShellExecuteA(window, "open", _executable, _parameters, _location, SW_SHOW);
        } else {
            MessageBoxA(window, "Please Install the game", "Not Installed", MB_OK);
        }
        break;
    case ACTION_OPEN:
        ShellExecuteA(window, "open", b.action_string, nullptr, nullptr, SW_SHOW);
        break;
    case ACTION_EXIT:
        // Destroying the window delivers WM_DESTROY before the call returns, so the quit message
        // is already posted when the bitmaps go. The freed layout has no buttons left, which also
        // ends the loop in LeftButtonDown.
        DestroyWindow(window);
        FreeLauncherLayout();
        break;
    case ACTION_PAGE: {
        // Loading the new page overwrites the record that b refers to, so its target is copied out
        // first.
        char page[256];
        CopyText(page, sizeof page, b.action_string);
        // Freeing has to come first, because it relies on the handles and the count that loading
        // replaces.
        FreeLauncherLayout();
        LoadLauncherLayout(_instance, page);
        // The old index may not exist on the new page, and its bitmap is gone.
        _hover = -1;
        break;
    }
    default:
        break; // only the click sound
    }
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    HDC memory = CreateCompatibleDC(dc);
    if (_background) {
        SelectObject(memory, _background);
        // The background is drawn first and covers the previous highlight; the current button's
        // picture then goes on top.
        BitBlt(dc, 0, 0, _width, _height, memory, 0, 0, SRCCOPY);
    }
    if (_hover >= 0 && _hover < _buttonCount && _buttons[_hover].bitmap) {
        const RolloverButton& b = _buttons[_hover];
        SelectObject(memory, b.bitmap);
        BitBlt(dc, b.xpos, b.ypos, b.width, b.height, memory, 0, 0, SRCCOPY);
    }
    // A bitmap cannot be deleted while it is selected into a device context, so this also releases
    // the pictures for FreeLauncherLayout.
    DeleteDC(memory);
    EndPaint(window, &ps);
}

void MouseMove(HWND window, int x, int y) {
    for (int i = 0; i < _buttonCount; ++i) {
        // Comparing with _hover limits the sound and the repaint to the move that enters a button.
        if (Hits(_buttons[i], x, y) && i != _hover) {
            if (_buttons[i].mouseover_sfx[0]) {
                PlayInSlot(_hoverSound, window, _buttons[i].mouseover_sfx);
            }
            _hover = i;
            // FALSE skips erasing, since Paint draws the background over the old picture anyway.
            InvalidateRect(window, nullptr, FALSE);
        }
    }
}

void LeftButtonDown(HWND window, int x, int y) {
    // A hit does not end the loop, so where buttons overlap each one under the pointer acts, in
    // table order.
    for (int i = 0; i < _buttonCount; ++i) {
        if (!Hits(_buttons[i], x, y)) {
            continue;
        }
        if (_buttons[i].mouseclick_sfx[0]) {
            PlayInSlot(_clickSound, window, _buttons[i].mouseclick_sfx);
        }
        // Read before the action runs, because a page switch refills _buttons[i] with another
        // button.
        bool pageSwitch = _buttons[i].action == ACTION_PAGE;
        RunAction(window, i);
        if (pageSwitch) {
            break; // the click belongs to the old page's button only
        }
    }
}

} // namespace

int LauncherMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    StartState();
    LoadStringA(instance, IDS_APP_TITLE, _title, sizeof _title);
    LoadStringA(instance, IDC_LAUNCHER, _className, sizeof _className);
    RegisterLauncherClass(instance);
    if (!CreateLauncherWindow(instance, showCommand)) {
        return 0;
    }
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_LAUNCHER));
    MSG msg{};
    // Zero means the quit message and -1 an error; testing for more than 0 ends the loop on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // A translated accelerator has already reached the window as a command and must not be
        // dispatched again.
        if (!TranslateAcceleratorA(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return int(msg.wParam);
}

void RegisterLauncherClass(HINSTANCE instance) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = LauncherWndProc;
    wc.hInstance = instance;
    wc.hIcon = nullptr;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour is given to a window class as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = _className;
    wc.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL));
    RegisterClassExA(&wc);
}

bool CreateLauncherWindow(HINSTANCE instance, int showCommand) {
    _instance = instance;
    // The layout comes first because the window takes its size from it, and because messages sent
    // during creation already make LauncherWndProc read _layoutPath.
    LoadLauncherLayout(instance, FirstPage);
    HWND window = CreateWindowExA(0, _className, _title, WS_POPUPWINDOW, CW_USEDEFAULT, 0, _width, _height,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) {
        return false;
    }
    CenterInWorkArea(window, GetDesktopWindow(), _width, _height);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    char music[260];
    // The music is looked up in the first page only, so it plays on when the page changes.
    GetPrivateProfileStringA(BaseInfo, "Music", "", music, sizeof music, FirstPage);
    if (music[0]) {
        _music = new SoundClip(window);
        _music->Play(music);
    }
    return true;
}

// Centres the window on the reference, then pushes it back inside the work area. A reference from
// 0 to 1024 and a width of 640 give x = 192; a width of 1200 gives -88, which becomes 0 if the
// area starts there.
void CenterInWorkArea(HWND window, HWND reference, int width, int height) {
    RECT r{};
    GetWindowRect(reference, &r);
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // An empty rectangle means the work area could not be had, so the whole screen stands in for
    // it.
    if (area.right - area.left == 0 && area.bottom - area.top == 0) {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    int areaWidth = area.right - area.left;
    int areaHeight = area.bottom - area.top;
    int x = r.left + (r.right - r.left - width) / 2;
    if (x < area.left) {
        x = area.left;
    } else if (x + width > area.left + areaWidth) {
        x = area.left + areaWidth - width;
    }
    int y = r.top + (r.bottom - r.top - height) / 2;
    if (y < area.top) {
        y = area.top;
    } else if (y + height > area.top + areaHeight) {
        y = area.top + areaHeight - height;
    }
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

// Fills the shared layout from one page, with defaults for missing keys. A layout already loaded
// must be freed first, or its bitmap handles are overwritten and lost.
void LoadLauncherLayout(HINSTANCE, const char* fileName) {
    CopyText(_layoutPath, sizeof _layoutPath, fileName);
    // The button table holds ten records: a larger count reads the first ten.
    _buttonCount =
        std::clamp(int(GetPrivateProfileIntA(BaseInfo, "num_rollovers", 0, _layoutPath)), 0, MAX_BUTTONS);
    // The window is sized once, at creation; on a later page these values change only the area
    // Paint copies.
    _width = int(GetPrivateProfileIntA(BaseInfo, "width", 640, _layoutPath));
    _height = int(GetPrivateProfileIntA(BaseInfo, "height", 480, _layoutPath));
    GetPrivateProfileStringA(BaseInfo, "Background", "none", _backgroundFile, sizeof _backgroundFile,
                             _layoutPath);
    GetPrivateProfileStringA(BaseInfo, "setup", "none", _setupFile, sizeof _setupFile, _layoutPath);
    _background =
        static_cast<HBITMAP>(LoadImageA(nullptr, _backgroundFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // Sections count from 1 and the table from 0, so RollOver1 fills _buttons[0].
    for (int n = 1; n <= _buttonCount; ++n) {
        char section[32];
        std::snprintf(section, sizeof section, "RollOver%d", n);
        RolloverButton& b = _buttons[n - 1];
        GetPrivateProfileStringA(section, "image", "none", b.image, sizeof b.image, _layoutPath);
        b.width = int(GetPrivateProfileIntA(section, "width", 0, _layoutPath));
        b.height = int(GetPrivateProfileIntA(section, "height", 0, _layoutPath));
        b.xpos = int(GetPrivateProfileIntA(section, "xpos", 0, _layoutPath));
        b.ypos = int(GetPrivateProfileIntA(section, "ypos", 0, _layoutPath));
        b.action = int(GetPrivateProfileIntA(section, "action", 0, _layoutPath));
        GetPrivateProfileStringA(section, "action_string", "none", b.action_string, sizeof b.action_string,
                                 _layoutPath);
        // The sounds default to an empty text instead of "none", because an empty first character
        // is what tells the mouse handlers to stay silent.
        GetPrivateProfileStringA(section, "mouseover_sfx", "", b.mouseover_sfx, sizeof b.mouseover_sfx,
                                 _layoutPath);
        GetPrivateProfileStringA(section, "mouseclick_sfx", "", b.mouseclick_sfx, sizeof b.mouseclick_sfx,
                                 _layoutPath);
        // If the picture cannot be loaded the handle is null: the button still takes clicks but
        // shows no highlight.
        b.bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, b.image, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    ReadInstallInfo(_layoutPath);
}

void FreeLauncherLayout() {
    DeleteObject(_background);
    for (int i = 0; i < _buttonCount; ++i) {
        DeleteObject(_buttons[i].bitmap);
    }
    // With no buttons left, Paint, the mouse handlers and a second call cannot reach the deleted
    // button bitmaps.
    _buttonCount = 0;
}

// The layout names the registry key, so each page can point to its own. If the key cannot be
// opened, _installed becomes 0 and the texts become "none".
void ReadInstallInfo(const char* fileName) {
    GetPrivateProfileStringA(BaseInfo, "registry", "none", _registryKey, sizeof _registryKey, fileName);
    _installed = ReadRegistryDword(_registryKey, "installed", 0);
    ReadRegistryString(_registryKey, "location", "none", _location, sizeof _location);
    ReadRegistryString(_registryKey, "executable", "none", _executable, sizeof _executable);
    ReadRegistryString(_registryKey, "parameters", "none", _parameters, sizeof _parameters);
}

uint32_t ReadRegistryDword(const char* key, const char* value, uint32_t defaultValue) {
    HKEY handle = nullptr;
    // Reading needs no more than the right to query.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
        return defaultValue;
    }
    DWORD data = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    LONG result = RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(handle);
    // A value of another type, such as a text, is treated like a missing one.
    return result == ERROR_SUCCESS && type == REG_DWORD ? data : defaultValue;
}

// Returns the length of the text left in buffer. The size counts the terminator and must be at
// least 1.
int ReadRegistryString(const char* key, const char* value, const char* defaultValue, char* buffer, int size) {
    HKEY handle = nullptr;
    bool opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &handle) == ERROR_SUCCESS;
    if (opened) {
        DWORD type = REG_NONE;
        // Goes in as the buffer's capacity and comes back as the length of the stored data.
        DWORD bytes = DWORD(size);
        LONG result =
            RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
        RegCloseKey(handle);
        if (result == ERROR_SUCCESS && type == REG_SZ) {
            // The text ends where the data does, terminator or not, and always within the buffer.
            int length = int(std::min<DWORD>(bytes, DWORD(size - 1)));
            // "abc" stored with its terminator has 4 bytes and is shortened to 3; stored without
            // one it has 3 and stays so.
            if (length > 0 && buffer[length - 1] == '\0') {
                --length;
            }
            buffer[length] = '\0';
            return int(std::strlen(buffer));
        }
    }
    // Reached when the key or value is missing, the type is wrong or the data does not fit, so the
    // buffer ends up terminated in these cases too.
    CopyText(buffer, size_t(size), defaultValue);
    return int(std::strlen(buffer));
}

LRESULT CALLBACK LauncherWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // An installation that finishes while the menu is open is seen at the next message.
    ReadInstallInfo(_layoutPath);
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_MOUSEMOVE:
        // The pointer's position within the window is packed into lParam, x in the low word and y
        // in the high word.
        MouseMove(window, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        LeftButtonDown(window, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDM_ABOUT) {
            DialogBoxParamA(_instance, MAKEINTRESOURCEA(IDD_ABOUTBOX), window, AboutDlgProc, 0);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY:
        // Makes GetMessageA return 0, which ends the loop in LauncherMain with exit code 0.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// TRUE tells the system a message was handled. The dialog is modal, so DialogBoxParamA returns
// only after EndDialog; Escape arrives as IDCANCEL and closes it like OK.
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace launcher
