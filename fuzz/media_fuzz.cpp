// Any bytes as a start-menu picture (BMP) or sound (wave file): the first byte picks which.
// Both readers must refuse damage without reading outside the bytes they were given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/src/Gdi.h"
#include "platform/win32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        platform::detail::Image image;
        if (platform::detail::ReadBmp(bytes, image) &&
            image.pixels.size() != size_t(image.width) * size_t(image.height)) {
            __builtin_trap();
        }
        return 0;
    }
    static const std::string path = "/tmp/media_fuzz_" + std::to_string(getpid()) + ".wav";
    static bool ready = (platform::UseBackend(platform::BackendKind::Headless), true);
    (void)ready;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = path.c_str();
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) ==
        0) {
        mciSendCommandA(open.wDeviceID, MCI_CLOSE, 0, 0);
    }
    return 0;
}
