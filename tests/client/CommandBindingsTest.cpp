/*
 * Checks how keys turn into commands. KeyDown and KeyUp collect what happened since the last
 * Update; Update then returns the commands that have just come on, and IsOn tells which are on
 * until the next one. Bindings start from built-in defaults and are replaced as a whole by a text
 * that parses, while a refused text or file leaves the earlier bindings in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/client/CommandBindings.h"

namespace engine {

namespace {

constexpr uint32_t ESCAPE = 0x1B;

TEST(CommandBindingsTest, KeyNames) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"W", 'W'},      {"w", 'W'},    {"7", '7'},       {"Up", 0x26},    {"PageDown", 0x22},
        {"F5", 0x74},    {"f12", 0x7B}, {"Escape", 0x1B}, {"+", 0xBB},     {"=", 0xBB},
        {"space", 0x20}, {"F0", 0},     {"F99", 0},       {"nonsense", 0}, {"", 0},
    };
    // Letters and names match without case, "+" and "=" share one key, and a name that is not
    // known gives 0.
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(CommandBindings::KeyCode(name), code) << name;
    }
}

TEST(CommandBindingsTest, DefaultsDriveHeldAndEdgeCommands) {
    CommandBindings b;
    b.KeyDown('W');
    b.KeyDown(0x1B);
    // W is bound to command 1 and Escape to 50; both went down since the last Update, so both are
    // returned.
    EXPECT_EQ(b.Update(), (std::vector<int32_t>{1, 50}));
    EXPECT_TRUE(b.IsOn(1));
    // Held: on, but no second edge.
    EXPECT_TRUE(b.Update().empty());
    EXPECT_TRUE(b.IsOn(1));
    b.KeyUp('W');
    b.KeyUp(0x1B);
    b.Update();
    EXPECT_FALSE(b.IsOn(1));
    // Two keys of one command: it stays on while either is held.
    b.KeyDown('W');
    b.KeyDown(0x26);
    b.Update();
    // The Up key still holds command 1, so letting go of W must not turn it off.
    b.KeyUp('W');
    b.Update();
    EXPECT_TRUE(b.IsOn(1));
}

TEST(CommandBindingsTest, TapBetweenUpdatesCountsOnce) {
    CommandBindings b;
    b.KeyDown(0x74);
    b.KeyUp(0x74);
    // The key is already up again, yet the press must not be lost: the command is on for this one
    // Update and off after the next.
    EXPECT_EQ(b.Update(), std::vector<int32_t>{56});
    EXPECT_TRUE(b.IsOn(56));
    EXPECT_TRUE(b.Update().empty());
    EXPECT_FALSE(b.IsOn(56));
}

TEST(CommandBindingsTest, FileReplacesDefaultsOrIsRefusedWhole) {
    CommandBindings b;
    std::string error;
    ASSERT_TRUE(b.Parse("# movement\nI 1   # forward\n\nK 2\nI 51\n", &error)) << error;
    // W was a default key, so this shows that the parsed text replaces the defaults and is not
    // added to them.
    EXPECT_TRUE(b.CommandsOf('W').empty());
    EXPECT_EQ(b.CommandsOf('I'), (std::vector<int32_t>{1, 51}));
    const char* bad[] = {"I\n", "I one\n", "Nokey 1\n", "I 1 2\n", "I -3\n", "I 1x\n"};
    for (const char* text : bad) {
        error.clear();
        EXPECT_FALSE(b.Parse(std::string("K 2\n") + text, &error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(b.CommandsOf('I'), (std::vector<int32_t>{1, 51}));
    }
}

// A file that would leave no key bound, not even Escape, keeps the defaults and says why.
TEST(CommandBindingsTest, FilesThatBindNothingKeepTheDefaults) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ferrolan-bindings-" + std::to_string(::getpid()));
    // Creates the test folder and, inside it, a folder named like a configuration file, which
    // exists but cannot be read as one.
    std::filesystem::create_directories(dir / "folder.cfg");
    struct Case {
        const char* _name;
        const char* _text; // null: no file written
        const char* _reason;
    };
    const Case cases[] = {
        {"empty.cfg", "", "no key is bound"},
        {"comments.cfg", "# nothing here\n\n   # still nothing\n", "no key is bound"},
        {"folder.cfg", nullptr, "not a file that can be read"},
        {"missing.cfg", nullptr, ""},
    };
    const CommandBindings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        if (c._text) {
            std::ofstream(dir / c._name) << c._text;
        }
        CommandBindings b;
        // Filled beforehand because a missing file is no error to report: Load returns false and
        // must empty the text.
        std::string why = "unset";
        EXPECT_FALSE(b.Load((dir / c._name).string(), &why));
        EXPECT_NE(why.find(c._reason), std::string::npos) << why;
        EXPECT_EQ(why.empty(), std::string(c._reason).empty()) << why;
        EXPECT_EQ(b.CommandsOf(ESCAPE), defaults.CommandsOf(ESCAPE));
        EXPECT_FALSE(b.CommandsOf(ESCAPE).empty());
    }
    // A single binding is enough for a file to be accepted.
    std::ofstream(dir / "one.cfg") << "K 50\n";
    CommandBindings b;
    std::string why;
    EXPECT_TRUE(b.Load((dir / "one.cfg").string(), &why)) << why;
    EXPECT_EQ(b.CommandsOf('K'), std::vector<int32_t>{50});
    std::filesystem::remove_all(dir);
}

} // namespace

} // namespace engine
