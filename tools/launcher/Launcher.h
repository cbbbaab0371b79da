// Launcher: the game's graphical start menu. One pop-up window drawn from "./launcher.ini" (a
// background and up to ten rollover buttons with hover and click sounds); a click installs, plays,
// opens a file, exits or switches to another page of the same format.
#pragma once

#include "platform/win32.h"
#include "tools/launcher/SoundClip.h"

namespace launcher {

constexpr int MAX_BUTTONS = 10;

// Button actions, the "action" value of a button section.
enum LauncherAction : int {
    ACTION_INSTALL = 1,
    ACTION_PLAY = 2,
    ACTION_OPEN = 3,
    ACTION_EXIT = 4,
    ACTION_PAGE = 5,
};

// Resource ids.
constexpr UINT IDS_APP_TITLE = 103;
constexpr UINT IDC_LAUNCHER = 109; // class-name string and accelerator table
constexpr UINT IDI_SMALL = 108;
constexpr UINT IDD_ABOUTBOX = 103;
constexpr UINT IDM_ABOUT = 104;

struct RolloverButton {
    char image[64];
    int xpos;
    int ypos;
    int width;
    int height;
    int action;
    char action_string[256];
    char mouseover_sfx[64];
    char mouseclick_sfx[64];
    HBITMAP bitmap;
};

// Process-wide state, as the program keeps it.
extern HINSTANCE _instance;
extern char _title[100];
extern char _className[100];
extern char _layoutPath[256];
extern int _width;
extern int _height;
extern char _backgroundFile[256];
extern HBITMAP _background;
extern char _setupFile[256];
extern RolloverButton _buttons[MAX_BUTTONS];
extern int _buttonCount;
extern int _hover;
extern char _registryKey[256];
extern uint32_t _installed;
extern char _location[256];
extern char _executable[256];
extern char _parameters[256];
extern SoundClip* _music;
extern SoundClip* _hoverSound;
extern SoundClip* _clickSound;

int LauncherMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
void RegisterLauncherClass(HINSTANCE instance);
bool CreateLauncherWindow(HINSTANCE instance, int showCommand);
void CenterInWorkArea(HWND window, HWND reference, int width, int height);
void LoadLauncherLayout(HINSTANCE instance, const char* fileName);
void FreeLauncherLayout();
void ReadInstallInfo(const char* fileName);
uint32_t ReadRegistryDword(const char* key, const char* value, uint32_t defaultValue);
int ReadRegistryString(const char* key, const char* value, const char* defaultValue, char* buffer, int size);
LRESULT CALLBACK LauncherWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The program's built-in resources (strings, icon, accelerators, About dialog).
HINSTANCE LauncherResources();

} // namespace launcher
