// The start-up chain as a player meets it, on a real display (Xvfb): Install records the game,
// the start menu opens, a real pointer click on PLAY runs the Starter, which starts the host with
// the game's archives and title, and the main menu appears. The host is given a short script
// through FERROLAN_HOST_OPTIONS (the Starter's command line is fixed) that skips the splash, takes a
// screenshot and quits.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/media/Pcx.h"
#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/PlayScript.h"

using media::DecodePcx;
using media::Surface;

namespace {

pid_t Spawn(const std::string& command) {
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid > 0) {
        kill(-pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

bool Waits(const std::filesystem::path& file, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(StartupChain, InstallThenPlayFromTheStartMenuShowsTheMainMenu) {
    if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0) {
        GTEST_SKIP() << "Xvfb and xdotool are needed for a real display and a real click";
    }
    InstalledGame game;
    ASSERT_TRUE(game.Installed()) << game.Error();
    const std::string root = game.Root().string();
    const std::string display = ":" + std::to_string(140 + getpid() % 100);
    // The display and audio libraries under SDL keep memory to the end of a process, which the
    // sanitizer builds' leak check would report as the programs' own: it is off for them.
    const std::string environment = "DISPLAY=" + display + " FERROLAN_REGISTRY='" + root +
                                    "/registry.ini' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";

    const pid_t server = Spawn("exec /usr/bin/Xvfb " + display + " -screen 0 1024x768x24 -nolisten tcp > '" +
                               root + "/xvfb.txt' 2>&1");
    std::this_thread::sleep_for(std::chrono::seconds(1));

    ASSERT_EQ(std::system(("cd '" + root + "' && " + environment + "./Install > install.txt 2>&1").c_str()),
              0)
        << game.Read("install.txt").value_or("");

    // Skip the splash, show the menu for a moment, keep its picture, end.
    game.Write("chain.txt", "move 320 240\nwait 10\nclick left 320 240\nwait 3\nclick left 320 240\nwait 3\n"
                            "click left 320 240\nwait 10\nscreenshot " +
                                root + "/chain.png\nquit\n");
    const pid_t launcher = Spawn("cd '" + root + "' && " + environment + "FERROLAN_HOST_OPTIONS='--script " +
                                 root + "/chain.txt' exec ./Launcher > launcher.txt 2>&1");
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // PLAY: the second button of the page, at (220, 225) 200x45 in the window centred on the screen.
    const int x = (1024 - 640) / 2 + 220 + 100, y = (768 - 480) / 2 + 225 + 22;
    const std::string click = environment + "xdotool mousemove " + std::to_string(x) + " " +
                              std::to_string(y) + " sleep 0.3 click 1 > '" + root + "/xdotool.txt' 2>&1";
    EXPECT_EQ(std::system(click.c_str()), 0) << game.Read("xdotool.txt").value_or("");

    const bool shown = Waits(game.Path("chain.png"), std::chrono::seconds(60));
    Stop(launcher);
    Stop(server);
    ASSERT_TRUE(shown) << "the host never showed a frame after PLAY\n"
                       << game.Read("launcher.txt").value_or("") << game.Read("Bin/output.txt").value_or("");

    std::optional<Surface> shot = game.Screenshot("../chain.png");
    ASSERT_TRUE(shot);
    const std::optional<std::string> bytes = game.Read("Data/Data.rez/hud/mainmenu.pcx");
    ASSERT_TRUE(bytes);
    Surface menu;
    std::string error;
    ASSERT_TRUE(DecodePcx(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &menu, &error))
        << error;
    const int originX = shot->Width() / 2 - 320, originY = shot->Height() / 2 - 240;
    const double share = PictureShown(*shot, menu, originX, originY);
    EXPECT_GT(share, 0.9) << "the main menu covers only " << Percent(share) << " of the first screen";
    EXPECT_NE(game.Read("registry.ini").value_or("").find("installed"), std::string::npos)
        << "Install recorded the game";
}

} // namespace
