// Resources built into a program: the string table, icons, accelerator tables and dialog
// templates that a Windows program would carry in its resource section. A program defines one
// ResourceModule and runs its entry with it as the instance (platform::RunWinMain), so
// LoadStringA, LoadIconA, LoadAcceleratorsA and DialogBoxParamA find them by id.
#pragma once

#include "platform/win32.h"

namespace platform {

struct StringResource {
    UINT id;
    const char* text;
};

struct IconResource {
    UINT id;
    int width;
    int height;
    const uint32_t* pixels; // 0x00RRGGBB, top row first
};

struct AcceleratorResource {
    UINT id;
    const ACCEL* entries;
    int count;
};

// Kinds of dialog controls.
enum class ControlKind { Static, PushButton, DefaultPushButton };

struct DialogControl {
    ControlKind kind;
    const char* text;
    int id;
    int x, y, width, height; // dialog units
};

struct DialogResource {
    UINT id;
    const char* caption;
    DWORD style;
    int x, y, width, height; // dialog units
    const char* fontName;
    int fontSize;
    const DialogControl* controls;
    int controlCount;
};

struct ResourceModule {
    const StringResource* strings;
    int stringCount;
    const IconResource* icons;
    int iconCount;
    const AcceleratorResource* accelerators;
    int acceleratorCount;
    const DialogResource* dialogs;
    int dialogCount;
};

inline HINSTANCE AsInstance(const ResourceModule& module) {
    return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(&module));
}

// Dialog styles used by the templates.
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_SETFONT = 0x40;

} // namespace platform
