// Any bytes as a start-menu page: the ini reader finds sections and keys, the launcher reads its
// button table from them (never more than ten buttons), and the page is freed again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/platform.h"
#include "tools/launcher/Launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/launcher_page_fuzz_" + std::to_string(getpid()) + ".ini";
    static bool ready = (platform::UseBackend(platform::BackendKind::Headless),
                         setenv("FERROLAN_REGISTRY", "/nonexistent", 1), true);
    (void)ready;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    launcher::LoadLauncherLayout(nullptr, path.c_str());
    if (launcher::_buttonCount < 0 || launcher::_buttonCount > launcher::MaxButtons) {
        __builtin_trap();
    }
    for (int i = 0; i < launcher::_buttonCount; ++i) {
        (void)launcher::_buttons[i].action;
    }
    launcher::FreeLauncherLayout();
    return 0;
}
