// Any bytes as a start-menu page: the ini reader finds sections and keys, the launcher reads its
// button table from them (never more than ten buttons), opens its window at the page's size and
// paints it, and the page is freed again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "tools/launcher/Launcher.h"

namespace {

// The launcher reads "./launcher.ini", so each run works in a folder of its own.
bool EnterFolder() {
    const std::string folder = "/tmp/launcher_page_fuzz_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    platform::UseBackend(platform::BackendKind::Headless);
    setenv("FERROLAN_REGISTRY", "/nonexistent", 1);
    return chdir(folder.c_str()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = EnterFolder();
    if (!ready) {
        return 0;
    }
    if (FILE* f = std::fopen("launcher.ini", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    platform::ResetForTests();
    HINSTANCE instance = launcher::LauncherResources();
    LoadStringA(instance, launcher::IDS_APP_TITLE, launcher::_title, sizeof launcher::_title);
    LoadStringA(instance, launcher::IDC_LAUNCHER, launcher::_className, sizeof launcher::_className);
    launcher::RegisterLauncherClass(instance);
    if (launcher::CreateLauncherWindow(instance, SW_SHOW)) {
        if (launcher::_buttonCount < 0 || launcher::_buttonCount > launcher::MAX_BUTTONS) {
            __builtin_trap();
        }
        for (int i = 0; i < launcher::_buttonCount; ++i) {
            (void)launcher::_buttons[i].action;
        }
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
    delete launcher::_music;
    launcher::_music = nullptr;
    platform::ResetForTests();
    launcher::FreeLauncherLayout();
    return 0;
}
