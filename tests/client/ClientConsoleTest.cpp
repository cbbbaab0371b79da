/*
 * Checks the client console that sits on top of the engine's variable store: typed lines,
 * registered commands, and the configuration file. Lines go in through Run or Load, and the effect
 * is read back from either object, because both see the same variables. Messages are counted in
 * the engine's list of printed lines. What Save writes is loaded into a second pair of consoles,
 * which stands for the next run of the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Console.h"
#include "engine/core/client/ClientConsole.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct ConsoleFixture : ::testing::Test {
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests within one process share the name, so TearDown must empty it between them.
        _dir = fs::temp_directory_path() / ("ferrolan-console-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    // Reads the whole file, so that its content before and after a failed save can be compared.
    std::string Text(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path _dir;
    Console _engine;
    // Must stay declared after _engine: it is given that object's address when it is built, and it
    // is destroyed first.
    ClientConsole _console{&_engine};
};

// Nothing has been run or loaded here, so the values come from building the two consoles alone.
TEST_F(ConsoleFixture, DefaultsHoldTheDisplayModeAndSwitches) {
    const std::pair<const char*, float> defaults[] = {{"screenwidth", 640},
                                                      {"screenheight", 480},
                                                      {"bitdepth", 32},
                                                      {"music_enabled", 1},
                                                      {"sound_enabled", 1}};
    for (const auto& [name, value] : defaults) {
        EXPECT_EQ(_engine.GetFloat(_engine.Find(name)), value) << name;
    }
}

TEST_F(ConsoleFixture, RunSetsVariablesAndRunsCommands) {
    int restarts = 0;
    _console.AddCommand("RestartRender", [&](const std::string&) { ++restarts; });
    _console.Run("screenwidth 800");
    // Spaces before the name, between name and value, and at the end are not part of the value.
    _console.Run("  FarZ   10000  ");
    _console.Run("restartrender"); // command names without case
    _console.Run("RestartRender");
    // Everything after the name is one value, so the space between the two words survives.
    _console.Run("Greeting hello world");
    EXPECT_EQ(_console.Float("screenwidth"), 800.0f);
    EXPECT_EQ(_console.Float("FarZ"), 10000.0f);
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(_engine.GetString(_engine.Find("Greeting")), "hello world");
    // Variable names are exact: "ScreenWidth" is another variable.
    _console.Run("ScreenWidth 1");
    EXPECT_EQ(_console.Float("screenwidth"), 800.0f);
}

TEST_F(ConsoleFixture, QueriesAndBadNamesPrintALine) {
    // Starts the count from zero, so that the lines checked below come from the four runs that
    // follow.
    _engine.ClearLines();
    _console.Run("bitdepth");
    _console.Run("nosuchvariable");
    // A name that starts with a digit cannot be a variable even with a value behind it, so the
    // line is reported as an unknown command and nothing is created.
    _console.Run("9lives 3");
    // An empty line prints nothing, which is why four runs leave three lines.
    _console.Run("");
    ASSERT_EQ(_engine.Lines().size(), 3u);
    EXPECT_EQ(_engine.Lines()[0], "bitdepth = 32");
    EXPECT_NE(_engine.Lines()[1].find("Unknown console variable"), std::string::npos);
    EXPECT_NE(_engine.Lines()[2].find("Unknown console command"), std::string::npos);
    EXPECT_EQ(_engine.Find("9lives"), 0u);
}

TEST_F(ConsoleFixture, SavedVariablesComeBackInTheNextRun) {
    _console.Run("screenwidth 1024");
    _console.Run("music_enabled 0");
    _console.Run("NumConsoleLines 1");
    const fs::path file = _dir / CONSOLE_CONFIG_FILE;
    ASSERT_TRUE(_console.Save(file));
    // Save writes a temporary file beside the target and renames it, so after a success the
    // temporary name must be gone.
    EXPECT_FALSE(fs::exists(_dir / "ferrolan.cfg.tmp"));

    Console nextEngine;
    ClientConsole next(&nextEngine);
    ASSERT_TRUE(next.Load(file));
    EXPECT_EQ(next.Float("screenwidth"), 1024.0f);
    EXPECT_EQ(next.Float("music_enabled"), 0.0f);
    // A variable that was created by a typed line is saved as well, not just the ones with
    // defaults checked above.
    EXPECT_EQ(next.Float("NumConsoleLines"), 1.0f);
    EXPECT_EQ(next.Float("screenheight"), 480.0f);
}

TEST_F(ConsoleFixture, DamagedLinesAreSkippedAndCommandsNeverRunFromTheFile) {
    int restarts = 0;
    _console.AddCommand("RestartRender", [&](const std::string&) { ++restarts; });
    const fs::path file = _dir / "damaged.cfg";
    // Just the screenwidth and bitdepth lines may take effect. The last one ends in a carriage
    // return, which must not become part of the value 16.
    std::ofstream(file) << "# comment\nscreenwidth 800\ngarbage\n9bad 1\nRestartRender 1\n\nbitdepth 16\r\n";
    // Damaged lines do not make the load fail; a file that is missing does, and then the values
    // stay as they were.
    ASSERT_TRUE(_console.Load(file));
    EXPECT_EQ(_console.Float("screenwidth"), 800.0f);
    EXPECT_EQ(_console.Float("bitdepth"), 16.0f);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(_console.Load(_dir / "missing.cfg"));
    EXPECT_EQ(_console.Float("screenwidth"), 800.0f);
}

TEST_F(ConsoleFixture, FailedSaveKeepsTheOldFile) {
    const fs::path file = _dir / CONSOLE_CONFIG_FILE;
    ASSERT_TRUE(_console.Save(file));
    const std::string before = Text(file);
    // A folder under the temporary name makes the first step of saving fail, before the old file
    // is touched.
    fs::create_directories(_dir / "ferrolan.cfg.tmp"); // the temporary file cannot be written
    _console.Run("screenwidth 1280");
    EXPECT_FALSE(_console.Save(file));
    EXPECT_EQ(Text(file), before);
}

TEST_F(ConsoleFixture, FailedRenameLeavesNoTemporaryFile) {
    const fs::path file = _dir / CONSOLE_CONFIG_FILE;
    fs::create_directories(file / "inside"); // nothing can be renamed over a folder that holds files
    EXPECT_FALSE(_console.Save(file));
    // Here the temporary file can be written and the rename is what fails, so Save has to remove
    // its own leftover.
    EXPECT_FALSE(fs::exists(_dir / "ferrolan.cfg.tmp"));
    EXPECT_TRUE(fs::is_directory(file));
}

// The display mode's variables from the file must make a mode: a value that does not is replaced
// by the default, said on the console, and the default is what is saved.
TEST_F(ConsoleFixture, UnusableModeValuesFallBackToTheDefaults) {
    // One line of a configuration file, the variable it sets, the value expected after loading,
    // and whether the console must report a replacement.
    struct Case {
        const char* _line;
        const char* _name;
        float _kept;
        bool _replaced;
    };
    const Case cases[] = {
        {"screenwidth nan", "screenwidth", 640, true},
        {"screenwidth wide", "screenwidth", 640, true},
        {"screenwidth 0", "screenwidth", 640, true},
        {"screenwidth 100000", "screenwidth", 640, true},
        {"screenwidth 800.5", "screenwidth", 640, true},
        {"screenheight -480", "screenheight", 480, true},
        {"screenheight inf", "screenheight", 480, true},
        {"bitdepth 33", "bitdepth", 32, true},
        {"bitdepth deep", "bitdepth", 32, true},
        {"screenwidth 1024", "screenwidth", 1024, false},
        {"bitdepth 16", "bitdepth", 16, false},
        // A damaged switch would otherwise read as 0: the music silently off for good.
        {"music_enabled \x7f\x80", "music_enabled", 1, true},
        {"sound_enabled loud", "sound_enabled", 1, true},
        {"sound_enabled -1", "sound_enabled", 1, true},
        {"music_enabled 0", "music_enabled", 0, false},
    };
    const fs::path file = _dir / "mode.cfg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c._line);
        // A new pair for each case keeps the count of printed lines to this case and its variables
        // at their defaults.
        Console engine;
        ClientConsole console(&engine);
        std::ofstream(file) << c._line << "\n";
        ASSERT_TRUE(console.Load(file));
        EXPECT_EQ(console.Float(c._name), c._kept);
        ASSERT_EQ(engine.Lines().size(), c._replaced ? 1u : 0u);
        if (c._replaced) {
            EXPECT_NE(engine.Lines()[0].find("is not a usable value"), std::string::npos)
                << engine.Lines()[0];
        }
        // Follows the replacement through the file: "screenwidth 800.5" loads as 640 with one
        // message, is saved as 640, and loads again with no message.
        ASSERT_TRUE(console.Save(file));
        Console again;
        ClientConsole reread(&again);
        ASSERT_TRUE(reread.Load(file));
        EXPECT_EQ(reread.Float(c._name), c._kept);
        EXPECT_TRUE(again.Lines().empty()) << "the saved value is usable";
    }
}

} // namespace

} // namespace engine
