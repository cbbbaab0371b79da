// A launcher run in a temporary folder, headless, with its own registry store; programs it opens
// are recorded instead of started.
#pragma once

#include "FilesFixture.h"
#include "platform/platform.h"
#include "tools/launcher/Launcher.h"
#include "tools/media/MediaFiles.h"

#include <functional>
#include <sys/stat.h>

// A test writes its pages and registry values first, then hands Run a list of steps that act on
// the open window and check it.
class LauncherTest : public ::testing::Test {
protected:
    using Step = std::function<void(HWND)>;

    void SetUp() override {
        setenv("FERROLAN_REGISTRY", (_folder / "registry.ini").c_str(), 1);
        platform::UseBackend(platform::BackendKind::Headless);
        platform::ResetForTests();
        platform::RecordShellInsteadOfRunning(true);
        // Fixes the numbers behind expected positions: a 300 by 200 window centres at 362, 284.
        platform::SetScreen(1024, 768);
        platform::SetWorkArea({0, 0, 1024, 768});
    }
    void TearDown() override { platform::ResetForTests(); }

    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    void Picture(const std::string& name, int w, int h, uint32_t colour) {
        ASSERT_TRUE(launcher_media::WriteBmp(_folder / name, launcher_media::Picture(w, h, colour)));
    }
    void Wave(const std::string& name) {
        ASSERT_TRUE(
            launcher_media::WriteWave(_folder / name, launcher_media::Tone(500, 40, 22050, 0.3), 22050));
    }
    void Program(const std::string& name) {
        _folder.Write(name, "#!/bin/sh\n");
        chmod((_folder / name).c_str(), 0755);
    }
    // Replaces the whole store, so a second call drops the values of the first. The key is the one
    // that Page in LauncherTest.cpp names.
    void Registry(const std::string& values) {
        _folder.Write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Game]\n" + values);
    }

    // Runs the program; each step runs when the message loop waits for input. Returns the exit code.
    int Run(std::vector<Step> steps) {
        // The handler below holds references to next and steps, so it must not be called once Run
        // has returned.
        size_t next = 0;
        platform::SetIdleHandler([&] {
            if (next >= steps.size()) {
                return false;
            }
            steps[next++](GetActiveWindow());
            return true;
        });
        int code =
            launcher::LauncherMain(launcher::LauncherResources(), nullptr, const_cast<char*>(""), SW_SHOW);
        // EXPECT is needed here, because ASSERT works only in functions that return void.
        EXPECT_EQ(next, steps.size()) << "the program ended before every step ran";
        return code;
    }

    static Step Move(int x, int y) {
        return [=](HWND w) { platform::InjectMouseMove(w, x, y); };
    }
    // The move comes first, so a click also causes the hover change and its sound.
    static Step Click(int x, int y) {
        return [=](HWND w) {
            platform::InjectMouseMove(w, x, y);
            platform::InjectMouseButton(w, 0, true, x, y);
            platform::InjectMouseButton(w, 0, false, x, y);
        };
    }
    static Step AltF4() {
        return [](HWND) {
            platform::InjectKey(VK_MENU, true);
            platform::InjectKey(VK_F4, true);
            platform::InjectKey(VK_F4, false);
            platform::InjectKey(VK_MENU, false);
        };
    }
    // Reads one pixel from rows stored top to bottom. A point past the right or bottom edge gives
    // 0xDEADBEEF, which equals none of the 24-bit colours the tests use. Coordinates must not be
    // negative.
    static uint32_t PixelAt(HWND window, int x, int y) {
        std::vector<uint32_t> pixels;
        int w = 0;
        int h = 0;
        platform::ReadClientPixels(window, pixels, w, h);
        return x < w && y < h ? pixels[size_t(y) * w + x] : 0xDEADBEEF;
    }

    TempFolder _folder;
};
