// The launcher's built-in resources.
#include "platform/Resources.h"
#include "tools/launcher/Launcher.h"

#include <array>

namespace launcher {

namespace {

using platform::ControlKind;

const platform::StringResource Strings[] = {
    {IDS_APP_TITLE, "Launcher"},
    {IDC_LAUNCHER, "LAUNCHER"},
};

// A 16x16 small icon: a green square with a rail-yellow bar.
constexpr std::array<uint32_t, 256> MakeIcon() {
    std::array<uint32_t, 256> p{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The edge test wins over the bar: at y = 7 the pixels x = 0 and x = 15 take the
            // border colour and x = 1 to 14 the bar's.
            bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            bool rail = y == 7 || y == 8;
            p[size_t(y * 16 + x)] = edge ? 0x102010 : (rail ? 0xE0C040 : 0x206030);
        }
    }
    return p;
}
// Built at compile time and kept at namespace scope, because the icon table below stores only a
// pointer to these pixels.
constexpr std::array<uint32_t, 256> IconPixels = MakeIcon();

const platform::IconResource Icons[] = {{IDI_SMALL, 16, 16, IconPixels.data()}};

// Without FVIRTKEY the keys are character codes, so Alt with either character gives the same
// command.
const ACCEL AboutKeys[] = {
    {FALT, '?', WORD(IDM_ABOUT)},
    {FALT, '/', WORD(IDM_ABOUT)},
};
const platform::AcceleratorResource Accelerators[] = {{IDC_LAUNCHER, AboutKeys, 2}};

const platform::DialogControl AboutControls[] = {
    {ControlKind::Static, "Launcher Version 1.0", -1, 40, 10, 180, 8},
    {ControlKind::Static, "Copyright (C) 2002 Vantorel. All rights reserved.", -1, 40, 25, 180, 8},
    {ControlKind::DefaultPushButton, "OK", IDOK, 178, 50, 40, 14},
};
const platform::DialogResource Dialogs[] = {
    {IDD_ABOUTBOX, "About", platform::DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 22, 17, 230, 75,
     "System", 8, AboutControls, 3},
};

// Each number is the length of the table before it, written by hand. An entry added to a table
// needs its count raised here too, as do the counts inside the accelerator and dialog entries.
const platform::ResourceModule Module{Strings, 2, Icons, 1, Accelerators, 1, Dialogs, 1};

} // namespace

HINSTANCE LauncherResources() {
    return platform::AsInstance(Module);
}

} // namespace launcher
