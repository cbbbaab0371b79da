// Screen metrics, the work area and the last-error value.
#include "platform/src/Backend.h"
#include "platform/src/State.h"

namespace {
// Answers size queries from the backend and keeps the last error. Screen size and work area are
// asked for on each call and not stored, while the error is held per thread, so a failure in one
// does not overwrite that of another.
thread_local DWORD g_lastError = 0;
}

extern "C" {

int GetSystemMetrics(int index) {
    int width = 0;
    int height = 0;
    switch (index) {
    case SM_CXSCREEN:
        platform::detail::TheBackend().Screen(width, height);
        return width;
    case SM_CYSCREEN:
        platform::detail::TheBackend().Screen(width, height);
        return height;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        // An index that is not handled gives 0, with no error set.
        return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT) {
    if (action != SPI_GETWORKAREA || !pvParam) {
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = platform::detail::TheBackend().WorkArea();
    return TRUE;
}

DWORD GetLastError() {
    return g_lastError;
}
void SetLastError(DWORD error) {
    g_lastError = error;
}

} // extern "C"
