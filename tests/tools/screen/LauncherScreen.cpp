// The Launcher on a real display: under Xvfb its window opens at the page size, centred on the
// screen, undecorated, and shows its background picture.
#include "FilesFixture.h"
#include "platform/src/Gdi.h"
#include "tools/media/MediaFiles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace {

const std::string Game = FERROLAN_GAME_FOLDER;

// Forks and runs argv[0], which must be a full path because execv does not search PATH. An empty
// directory keeps the current one. Returns the child's pid, or -1 when the fork fails; a child
// that cannot change folder or exec ends with 127.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& directory) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        for (const std::string& e : environment) {
            // putenv keeps the pointer itself, so the strings must live until execv; the caller's
            // vector sees to that.
            putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    // With 0 or -1 kill would signal many processes, not one child.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Rows run from the top without padding, one 0xRRGGBB value a pixel; At needs x and y inside the
// picture.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

bool Grab(Display* display, Screenshot& shot) {
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(size_t(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            shot.pixels[size_t(y) * shot.width + x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return true;
}

TEST(LauncherScreen, OpensCentredAtItsSizeShowingItsBackground) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    platform::detail::Image background;
    ASSERT_TRUE(platform::detail::ReadBmpFile(Game + "/launcher_bg.bmp", background));
    TempFolder folder;
    // Display 70 to 269 by process id, so that runs side by side rarely meet on one number.
    std::string display = ":" + std::to_string(70 + getpid() % 200);
    pid_t server =
        Start({"/usr/bin/Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, "");
    Display* x = nullptr;
    for (int i = 0; i < 100 && !x; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        x = XOpenDisplay(display.c_str());
    }
    ASSERT_NE(x, nullptr) << "Xvfb did not start";
    // The pointer starts in the middle of the screen, which is over a button: put it aside.
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, 2, 2);
    // Xlib only queues requests; without the flush the pointer might still be over the button when
    // the window opens.
    XFlush(x);
    pid_t launcher =
        Start({Game + "/Launcher"},
              {"DISPLAY=" + display, "FERROLAN_PLATFORM=sdl", "FERROLAN_AUDIO=none",
               "FERROLAN_REGISTRY=" + (folder / "registry.ini"), "FERROLAN_SHELL_LOG=" + (folder / "shell")},
              Game);
    // The window is 640 x 480 at ((1024 - 640) / 2, (768 - 480) / 2), its client area one pixel in.
    const int left = 192;
    const int top = 144;
    Screenshot shot;
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Grab comes first so that At reads a filled picture. The probe is client pixel (320, 60),
        // at (192 + 1 + 320, 144 + 1 + 60) = (513, 205) on the screen; once it has the
        // background's colour the window counts as drawn.
        shown = Grab(x, shot) &&
                shot.At(left + 1 + 320, top + 1 + 60) == background.pixels[size_t(60) * 640 + 320];
    }
    launcher_media::Picture picture(shot.width, shot.height, 0);
    picture.pixels = shot.pixels;
    launcher_media::WriteBmp(Game + "/../launcher_screen.bmp", picture);
    // A real pointer move over the Play button (220, 225, 200 x 45) lights it.
    platform::detail::Image play;
    ASSERT_TRUE(platform::detail::ReadBmpFile(Game + "/btn_play.bmp", play));
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, left + 1 + 320, top + 1 + 247);
    XFlush(x);
    Screenshot lit;
    bool highlighted = false;
    for (int i = 0; i < 50 && !highlighted; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Client pixel (225, 230) lies 5 right and 5 down in the button, so it is compared with
        // pixel 5 * 200 + 5 = 1005 of its picture.
        highlighted =
            Grab(x, lit) && lit.At(left + 1 + 225, top + 1 + 230) == play.pixels[size_t(5) * 200 + 5];
    }
    // Both programs are stopped before the assertions below, since a failed ASSERT leaves the
    // function at once. The connection is closed while the server still runs, because Xlib ends
    // the process on a broken one.
    Stop(launcher);
    XCloseDisplay(x);
    Stop(server);
    ASSERT_TRUE(shown)
        << "the Launcher window did not appear; see launcher_screen.bmp beside the game folder";
    EXPECT_TRUE(highlighted) << "the Play button did not light under the pointer";
    int wrong = 0;
    // The border takes one pixel on each side, leaving 638 x 478, while the picture's rows stay
    // 640 long. This uses the shot from before the pointer moved, so the lit button does not
    // count.
    for (int yy = 0; yy < 478; ++yy) {
        for (int xx = 0; xx < 638; ++xx) {
            wrong += shot.At(left + 1 + xx, top + 1 + yy) != background.pixels[size_t(yy) * 640 + xx];
        }
    }
    EXPECT_EQ(wrong, 0) << "client pixels that differ from the background";
    EXPECT_EQ(shot.At(left, top + 100), 0u) << "the border";
    EXPECT_EQ(shot.At(left + 639, top + 100), 0u) << "the border";
    EXPECT_EQ(shot.At(left - 1, top + 100), shot.At(5, 5)) << "nothing outside the window";
}

} // namespace
