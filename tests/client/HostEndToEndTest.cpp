// The host program end to end: LTFerrolan runs headless with an input script and the probe
// client module, in a throw-away game folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "engine/host/program/PngFile.h"
#include "engine/media/Pcx.h"
#include "engine/media/Wav.h"
#include "tests/support/TempGameFolder.h"

namespace engine {

using media::EncodePcx24;
using media::EncodeWav16;
using media::Surface;

namespace {

// A screenshot the host wrote, read back with the host's own reader.
struct Picture {
    Surface _surface;
    int _width = 0, _height = 0;
    uint32_t At(int x, int y) const { return _surface.Row(y)[x]; }
};

bool ReadPng(const std::string& file, Picture* out) {
    std::string error;
    if (!engine::ReadPng(file, &out->_surface, &error)) {
        return false;
    }
    out->_width = out->_surface.Width();
    out->_height = out->_surface.Height();
    return true;
}

class HostEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        Surface picture(10, 10);
        picture.Fill(nullptr, 0xFF00FF);
        SurfaceRect right{5, 0, 5, 10};
        picture.Fill(&right, 0x7E757A);
        const std::vector<uint8_t> pcx = EncodePcx24(picture);
        _game.Write("Bin/engine.rez/probe/picture.pcx", std::string(pcx.begin(), pcx.end()));
        const std::vector<uint8_t> wav = EncodeWav16(std::vector<int16_t>(2205, 500), 1, 22050);
        _game.Write("Bin/engine.rez/sounds/probe.wav", std::string(wav.begin(), wav.end()));
        _game.Write("Data/Data.rez/worlds/probe.dat", "ferrolan-world 1\n");
    }

    // Runs the host in the game's Bin folder; its exit code. prefix goes before the program
    // (a display server wrapper, settings), windowed drops --headless.
    int RunHost(const std::string& arguments, const std::string& prefix = "", bool windowed = false) {
        const std::string command =
            "cd '" + _game.Path("Bin").string() + "' && " + prefix + " '" + FERROLAN_HOST_PROGRAM + "' " +
            (windowed ? "" : "--headless") + " --client '" + PROBE_CLIENT_MODULE + "' --server '" +
            TempGameFolder::BuiltObjectModule().string() + "' -rez engine.rez -rez ..\\\\Data\\\\Data.rez " +
            arguments + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::istringstream in(_game.Read("Bin/probe.log").value_or(""));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Whether the lines appear in the log in this order (others may come between).
    bool InOrder(const std::vector<std::string>& expected) {
        const std::vector<std::string> lines = LogLines();
        size_t at = 0;
        for (const std::string& line : lines) {
            if (at < expected.size() && line == expected[at]) {
                ++at;
            }
        }
        return at == expected.size();
    }

    std::string Log() {
        return _game.Read("Bin/probe.log").value_or("") + _game.Read("Bin/err.txt").value_or("");
    }

    TempGameFolder _game;
};

TEST_F(HostEndToEndTest, ProbeGetsMouseMessagesDrawsAndPlays) {
    _game.Write("Bin/script.txt", "# the probe's window procedure sees every mouse message\n"
                                  "wait 2\n"
                                  "move 5 5\n"
                                  "click left 50 50\n"
                                  "wait 2\n"
                                  "screenshot shot1.png\n"
                                  "doubleclick 70 80\n"
                                  "wait 2\n"
                                  "screenshot shot2.png\n"
                                  "press right 200 100\n"
                                  "move -20 300\n"
                                  "release right -20 300\n"
                                  "wait 1\n"
                                  "key Space\n"
                                  "wait 1s\n"
                                  "command 9\n"
                                  "wait 2\n");
    ASSERT_EQ(RunHost("--script script.txt --size 320x240"), 0) << Log();
    EXPECT_TRUE(
        InOrder({"ready 320 0", "event 4 screen 320x240 block 20x20", "event 3 screen 320x240 block 20x20",
                 "mouse 0x200 5 5", "mouse 0x201 50 50", "mouse 0x202 50 50", "mouse 0x201 70 80",
                 "mouse 0x202 70 80", "mouse 0x203 70 80", "mouse 0x202 70 80", "mouse 0x204 200 100",
                 "mouse 0x200 -20 300", "mouse 0x205 -20 300", "command 12", "sound 0", "sound done",
                 "command 9", "unloaded"}))
        << Log();

    Picture shot;
    ASSERT_TRUE(ReadPng(_game.Path("Bin/shot1.png").string(), &shot)) << Log();
    ASSERT_EQ(shot._width, 320);
    ASSERT_EQ(shot._height, 240);
    struct Probe {
        int _x, _y;
        uint32_t _pixel;
    } probes[] = {
        {5, 5, 0x00FF00},    // the green block
        {42, 12, 0x000000},  // the picture's key pixels leave the cleared screen
        {47, 12, 0x7E757A},  // its exact colour
        {105, 15, 0xFF7F7F}, // half red over white
        {52, 52, 0xFFFF00},  // the left-press marker
        {300, 200, 0x000000},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(shot.At(p._x, p._y), p._pixel) << p._x << "," << p._y;
    }
    int text = 0;
    for (int y = 60; y < 78; ++y) {
        for (int x = 10; x < 60; ++x) {
            text += (shot.At(x, y) & 0xFF) > 0x80;
        }
    }
    EXPECT_GT(text, 20);
    ASSERT_TRUE(ReadPng(_game.Path("Bin/shot2.png").string(), &shot));
    EXPECT_EQ(shot.At(72, 82), 0x00FFFFu); // the double-click marker

    // The console variables the client set are kept for the next run; the mode of --size is not.
    const std::string config = _game.Read("Bin/ferrolan.cfg").value_or("");
    EXPECT_NE(config.find("screenwidth 640"), std::string::npos) << config;
    EXPECT_NE(config.find("HardwareCursor 0"), std::string::npos) << config;
}

TEST_F(HostEndToEndTest, RenderRestartTakesTheNewModeAtTheFrameBoundary) {
    _game.Write("Bin/script.txt", "wait 2\nkey F6\nwait 2\nscreenshot shot.png\nquit\n");
    ASSERT_EQ(RunHost("--script script.txt --size 320x240"), 0) << Log();
    // Surfaces made before the restart (the probe's 20x20 block) survive it.
    EXPECT_TRUE(InOrder({"command 53", "mode asked, screen still 320x240",
                         "event 4 screen 320x240 block 20x20", "event 3 screen 400x300 block 20x20"}))
        << Log();
    Picture shot;
    ASSERT_TRUE(ReadPng(_game.Path("Bin/shot.png").string(), &shot));
    EXPECT_EQ(shot._width, 400);
    EXPECT_EQ(shot._height, 300);
    EXPECT_EQ(shot.At(105, 15), 0xFF7F7Fu);
    // The mode the client chose is kept for the next run, which starts in it.
    EXPECT_NE(_game.Read("Bin/ferrolan.cfg").value_or("").find("screenwidth 400"), std::string::npos);
    ASSERT_EQ(RunHost("--frames 2"), 0) << Log();
    EXPECT_TRUE(InOrder({"ready 400 0"})) << Log();
}

TEST_F(HostEndToEndTest, ProbeStartsAndLeavesAWorld) {
    _game.Write("Bin/script.txt", "wait 2\nkey F5\nwait 5\nkey Escape\nwait 5\nquit\n");
    ASSERT_EQ(RunHost("--script script.txt"), 0) << Log();
    EXPECT_TRUE(InOrder({"command 56", "start 0", "enter 1", "event 7 screen 640x480 block 20x20",
                         "command 50", "exit", "unloaded"}))
        << Log();
}

TEST_F(HostEndToEndTest, StartingAMissingWorldFailsAtOnce) {
    _game.Write("Data/Data.rez/worlds/probe.dat", "");
    std::remove(_game.Path("Data/Data.rez/worlds/probe.dat").c_str());
    _game.Write("Bin/script.txt", "wait 1\nkey F5\nwait 3\n");
    ASSERT_EQ(RunHost("--script script.txt"), 0) << Log();
    EXPECT_TRUE(InOrder({"command 56", "start 22"})) << Log();
    EXPECT_EQ(Log().find("enter"), std::string::npos);
}

TEST_F(HostEndToEndTest, FrameCountEndsTheRun) {
    ASSERT_EQ(RunHost("--frames 3"), 0) << Log();
    EXPECT_TRUE(InOrder({"ready 640 0", "unloaded"})) << Log();
}

// A host started by another program with a fixed command line takes more switches from the
// environment: a script and a frame count, blank-separated.
TEST_F(HostEndToEndTest, SwitchesFromTheEnvironmentFollowTheCommandLine) {
    _game.Write("Bin/script.txt", "wait 1\nscreenshot env.png\n");
    ASSERT_EQ(RunHost("", "FERROLAN_HOST_OPTIONS=' --script  script.txt --frames 3 '"), 0) << Log();
    EXPECT_TRUE(_game.Read("Bin/env.png").has_value());
    EXPECT_TRUE(InOrder({"ready 640 0", "unloaded"})) << Log();
    EXPECT_EQ(RunHost("", "FERROLAN_HOST_OPTIONS=--fast"), 2);
}

TEST_F(HostEndToEndTest, BadInputIsRefusedWithTheReason) {
    struct Case {
        const char* _name;
        std::string _script;
        std::string _arguments;
        int _exit;
        std::string _message;
    } cases[] = {
        {"unknownStep", "wait 1\njump 3\n", "--script script.txt", 2, "script.txt:2: unknown step \"jump\""},
        {"badButton", "click up 1 2\n", "--script script.txt", 2, "script.txt:1: click needs a button"},
        {"unboundCommand", "wait 1\ncommand 77\n", "--script script.txt", 2, "script.txt:2: no key is bound"},
        {"missingScript", "", "--script none.txt", 2, "none.txt: cannot read the script"},
        {"badSize", "", "--size 0x5", 2, "--size needs WIDTHxHEIGHT"},
        {"unknownSwitch", "", "--fast", 2, "unknown switch \"--fast\""},
        {"badScreenshot", "wait 1\nscreenshot /no/such/dir/x.png\n", "--script script.txt", 2,
         "script.txt:2: cannot write"},
    };
    for (const Case& c : cases) {
        _game.Write("Bin/script.txt", c._script);
        EXPECT_EQ(RunHost(c._arguments), c._exit) << c._name;
        const std::string errors = _game.Read("Bin/err.txt").value_or("");
        EXPECT_NE(errors.find(c._message), std::string::npos) << c._name << ": " << errors;
    }
}

// The SDL2 backend with a real window: under Xvfb when it is installed, and always with SDL's
// offscreen video driver.
TEST_F(HostEndToEndTest, RunsWithARealWindow) {
    _game.Write("Bin/script.txt", "wait 2\nclick left 30 40\nwait 2\nscreenshot shot.png\nquit\n");
    // SDL's video drivers keep a few kilobytes to the end of the process, which the leak checker
    // of the sanitizer build would count against the host.
    const std::string quiet = "ASAN_OPTIONS=detect_leaks=0";
    std::vector<std::pair<std::string, std::string>> displays = {
        {"offscreen", "env " + quiet + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"}};
    if (std::system("command -v xvfb-run > /dev/null 2>&1") == 0) {
        displays.push_back({"xvfb", "xvfb-run -a -s '-screen 0 1024x768x24' env " + quiet +
                                        " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy"});
    }
    for (const auto& [name, prefix] : displays) {
        std::remove(_game.Path("Bin/probe.log").c_str());
        ASSERT_EQ(RunHost("--script script.txt --size 400x300", prefix, true), 0) << name << "\n" << Log();
        EXPECT_TRUE(
            InOrder({"ready 400 0", "event 3 screen 400x300 block 20x20", "mouse 0x201 30 40", "unloaded"}))
            << name << "\n"
            << Log();
        Picture shot;
        ASSERT_TRUE(ReadPng(_game.Path("Bin/shot.png").string(), &shot)) << name;
        EXPECT_EQ(shot._width, 400);
        EXPECT_EQ(shot.At(32, 42), 0xFFFF00u) << name;
        EXPECT_EQ(_game.Read("Bin/out.txt").value_or("").find("No display"), std::string::npos) << name;
    }
}

TEST_F(HostEndToEndTest, MissingClientModuleEndsWithAnError) {
    const std::string command = "cd '" + _game.Path("Bin").string() + "' && '" + FERROLAN_HOST_PROGRAM +
                                "' --headless --client ./none.so --frames 1 > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(_game.Read("Bin/err.txt").value_or("").find("cannot load the client module"),
              std::string::npos);
}

} // namespace

} // namespace engine
