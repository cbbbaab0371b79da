// Our own facilities of the platform layer beside the Windows names of platform/win32.h: which
// backend runs the windows, how an engine host shows its frames, and how tests drive windows.
//
// A host creates and runs its window as a Windows program would:
//
//     platform::UseBackend(headless ? platform::BackendKind::Headless : platform::BackendKind::Sdl);
//     WNDCLASSEXA wc{sizeof wc};  wc.style = CS_DBLCLKS;  wc.lpfnWndProc = HostWndProc;
//     wc.lpszClassName = "LTFerrolanHost";  RegisterClassExA(&wc);
//     HWND window = CreateWindowExA(0, "LTFerrolanHost", title, WS_OVERLAPPEDWINDOW, 0, 0, w, h,
//                                   nullptr, nullptr, nullptr, nullptr);   // caption: w x h is the client
//     ShowWindow(window, SW_SHOW);  ShowCursor(FALSE);
//     each frame:
//         MSG msg;
//         while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { TranslateMessage(&msg);
//         DispatchMessageA(&msg); }
//         ... render into a 32-bit buffer ...
//         platform::PresentPixels(window, pixels, w, h, w);
//
// DispatchMessageA goes through the window's current procedure, so a module that replaced it with
// SetWindowLongA(GWL_WNDPROC) sees every message first. Mouse messages carry client coordinates in
// lParam (signed 16-bit halves), MK_ flags in wParam; keys arrive as WM_KEYDOWN / WM_KEYUP (with Alt:
// WM_SYSKEYDOWN / WM_SYSKEYUP) carrying Windows virtual-key codes; GetAsyncKeyState polls them.
//
// Tests (and a host's input script) inject input with the Inject functions below: they act as the
// user would, through the same rules as real input (hit testing against the client area, capture,
// double-click timing, move coalescing), and queue the resulting messages. With the headless
// backend the clock only moves by AdvanceClock, so double-click timing is exact in tests.
//
// The headless backend keeps windows in memory (their pixels can be read back), answers message
// boxes from a queue (QueueMessageBoxAnswer, or the setting FERROLAN_MSGBOX_ANSWERS, a comma-separated
// list of results such as "6,7" or "yes,no,ok"), and ends a blocking GetMessageA that has nothing
// left to wait for by posting WM_QUIT with the exit code -1, unless an idle handler supplies input.
//
// Settings (environment variables): FERROLAN_PLATFORM ("sdl" or "headless") chooses the backend
// when the program does not; FERROLAN_SCREEN ("WxH") is the headless screen size (1024x768);
// FERROLAN_SYSTEM_DIR is the system folder; FERROLAN_REGISTRY the registry store file (default
// ~/.config/ferrolan/registry.ini); FERROLAN_SHELL_LOG, when set, makes ShellExecuteA append what it
// would start to that file instead of starting it.
#pragma once

#include "platform/win32.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class BackendKind { Automatic, Sdl, Headless };

// Chooses the backend; call before the first window. Automatic takes FERROLAN_PLATFORM, else SDL
// when a display can be opened, else headless. Returns false when the chosen backend cannot start
// (the headless one is then used).
bool UseBackend(BackendKind kind);
BackendKind ActiveBackend();

// Copies a frame (0x00RRGGBB pixels, pitch in pixels) into the window's client area and shows it.
bool PresentPixels(HWND window, const uint32_t* pixels, int width, int height, int pitch);
// The window's client-area pixels as last painted or presented (0x00RRGGBB).
bool ReadClientPixels(HWND window, std::vector<uint32_t>& pixels, int& width, int& height);

// ---- Driving windows from tests (client coordinates; button 0 left, 1 right, 2 middle) --------
void InjectMouseMove(HWND window, int x, int y);
void InjectMouseButton(HWND window, int button, bool down, int x, int y);
void InjectMouseWheel(HWND window, int delta, int x, int y);
void InjectKey(UINT virtualKey, bool down); // to the focused window
void InjectClose(HWND window);              // the close box of the frame
void AdvanceClock(DWORD milliseconds);      // headless clock

// Called when a blocking wait of the headless backend finds nothing to do; it may inject input and
// returns true to go on waiting. Without one (or when it returns false) the wait ends in WM_QUIT(-1).
void SetIdleHandler(std::function<bool()> handler);

// Headless screen and work area (the work area defaults to the whole screen).
void SetScreen(int width, int height);
void SetWorkArea(const RECT& area);

// ---- Records of what the programs did, for tests ----------------------------------------------
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    int result;
};
struct ShellRecord {
    std::string verb;
    std::string file;                   // as given
    std::string parameters;             // as given
    std::string directory;              // as given
    std::string program;                // resolved program path, empty for a document
    std::vector<std::string> arguments; // split parameters
    std::string workingDirectory;
};
struct SoundRecord {
    std::string file;
    UINT device;
    bool started; // false: the open or the play failed
};

// Answers for the next message boxes (IDOK, IDYES, ...), used in order by the headless backend.
void QueueMessageBoxAnswer(int result);
const std::vector<MessageBoxRecord>& MessageBoxesShown();
// When on, ShellExecuteA records what it would start and starts nothing.
void RecordShellInsteadOfRunning(bool on);
const std::vector<ShellRecord>& ShellRequests();
const std::vector<SoundRecord>& SoundsPlayed();
// Number of voices sounding now (open devices that have not played through).
int ActiveVoices();
// Dialogs created by DialogBoxParamA, by template id, in order.
const std::vector<int>& DialogsShown();
void ClearRecords();

// Makes GetFileTime report this creation time (seconds since 1970, UTC) for the file, since birth
// times cannot be set on a file system.
void OverrideCreationTime(const std::string& path, int64_t unixSeconds);
void ClearCreationTimeOverrides();

// Destroys every window and forgets classes, queue, capture and input state (between tests).
void ResetForTests();

// The registry store's file (FERROLAN_REGISTRY, or registry.ini in the user's config folder), and
// whether it is there but cannot be read. Lines of the store it does not understand are kept as
// they are when it is written; an unreadable store is never replaced (every change fails).
std::string RegistryStorePath();
bool RegistryStoreUnreadable();

// ---- Program entry ----------------------------------------------------------------------------
using WinMainFunction = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);
// Runs a program's Windows entry with its built-in resources as the instance, the command line
// rebuilt from argv, and SW_SHOWNORMAL.
int RunWinMain(WinMainFunction entry, HINSTANCE resources, int argc, char** argv);

// Splits a Windows command-line tail into arguments: blanks separate, double quotes group and are
// removed, backslashes are kept as they are except before a quote.
std::vector<std::string> SplitCommandLine(const std::string& line);

} // namespace platform
