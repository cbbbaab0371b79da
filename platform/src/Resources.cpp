// Looking up a program's built-in resources, and images loaded from files.
#include "platform/Resources.h"

#include "platform/src/Gdi.h"
#include "platform/src/State.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace platform;
using namespace platform::detail;

namespace platform::detail {

// Finds dialogs, strings, icons and accelerators by number in a program's tables, and loads
// bitmaps from files. An instance handle is really a pointer to a ResourceModule, so it is cast
// back here, and each lookup then walks the table from the start and takes the first match. A null
// handle has no tables, so nothing is found.
const ResourceModule* ModuleOf(HINSTANCE instance) {
    return reinterpret_cast<const ResourceModule*>(instance);
}

// Only numeric names carry an id; a name given as a string yields 0.
UINT IdOf(LPCSTR name) {
    return IS_INTRESOURCE(name) ? UINT(reinterpret_cast<uintptr_t>(name)) : 0;
}

const DialogResource* FindDialog(HINSTANCE instance, LPCSTR name) {
    const ResourceModule* m = ModuleOf(instance);
    UINT id = IdOf(name);
    for (int i = 0; m && i < m->dialogCount; ++i) {
        if (m->dialogs[i].id == id) {
            return &m->dialogs[i];
        }
    }
    return nullptr;
}

HACCEL AddAcceleratorTable(const ACCEL* entries, int count);

} // namespace platform::detail

extern "C" {

HINSTANCE GetModuleHandleA(LPCSTR) {
    // Lookups with this null handle find nothing; the handle that RunWinMain passes to the entry
    // is the one to use for resources.
    return nullptr;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    const ResourceModule* m = ModuleOf(instance);
    if (!buffer || size <= 0) {
        return 0;
    }
    // Cleared first, so an unknown id leaves an empty string.
    buffer[0] = '\0';
    for (int i = 0; m && i < m->stringCount; ++i) {
        if (m->strings[i].id == id) {
            // One place is held back for the terminator: with size 4, Hello is cut to Hel and 3 is
            // returned.
            size_t n = std::min(std::strlen(m->strings[i].text), size_t(size - 1));
            std::memcpy(buffer, m->strings[i].text, n);
            buffer[n] = '\0';
            return int(n);
        }
    }
    return 0;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    const ResourceModule* m = ModuleOf(instance);
    UINT id = IdOf(name);
    for (int i = 0; m && i < m->iconCount; ++i) {
        if (m->icons[i].id == id) {
            // The handle points straight at the module's table entry, so it is valid as long as
            // the module is.
            return reinterpret_cast<HICON>(const_cast<IconResource*>(&m->icons[i]));
        }
    }
    return nullptr;
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    const ResourceModule* m = ModuleOf(instance);
    UINT id = IdOf(name);
    for (int i = 0; m && i < m->acceleratorCount; ++i) {
        if (m->accelerators[i].id == id) {
            return AddAcceleratorTable(m->accelerators[i].entries, m->accelerators[i].count);
        }
    }
    return nullptr;
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags) {
    if (type == IMAGE_ICON) {
        return LoadIconA(instance, name);
    }
    // A numeric name is no pointer to text and must not reach TranslatePath.
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || !name || IS_INTRESOURCE(name)) {
        return nullptr;
    }
    Image image;
    std::string why;
    if (!ReadBmpFile(TranslatePath(name), image, &why)) {
        // The start menu would show a blank page in silence: say which picture and why.
        std::fprintf(stderr, "Cannot read the bitmap %s: %s.\n", name, why.c_str());
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return AddBitmap(std::move(image));
}

} // extern "C"
