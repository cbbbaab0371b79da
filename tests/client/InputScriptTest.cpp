/*
 * Checks how InputScript turns text into steps and plays them into a ScriptTarget. Parse either
 * accepts the whole text or fails with a message that starts with the script's name. RunFrame is
 * then called once per frame and runs steps until a wait holds it back or one fails. Recorder is
 * the target: it writes down each input as a line of text and supplies a clock that moves only
 * when a test sets it.
 */
#include <gtest/gtest.h>

#include "engine/host/program/InputScript.h"

namespace engine {

namespace {

struct Recorder : ScriptTarget {
    std::vector<std::string> _events;
    // Waits in seconds are measured against this value, so a test decides exactly when they end.
    double _now = 1.0;
    void MouseMove(int x, int y) override {
        _events.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void MouseButton(int b, bool down, int x, int y) override {
        _events.push_back(std::string(down ? "down " : "up ") + std::to_string(b) + " " + std::to_string(x) +
                          " " + std::to_string(y));
    }
    void Key(uint32_t key, bool down) override {
        _events.push_back(std::string(down ? "keydown " : "keyup ") + std::to_string(key));
    }
    // Only command 56 has a key, 0x74; 0 tells the script that nothing is bound.
    uint32_t KeyForCommand(long command) override { return command == 56 ? 0x74 : 0; }
    // The error text is set even on success, so the script has to go by the return value. Only the
    // name fail.png fails.
    bool Screenshot(const std::string& file, std::string* error) override {
        _events.push_back("shot " + file);
        *error = "disk full";
        return file != "fail.png";
    }
    void Quit() override { _events.push_back("quit"); }
    double Now() override { return _now; }
};

TEST(InputScriptTest, ParseErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 1", "s.txt:1: unknown step \"jump\""},
        {"\nwait", "s.txt:2: wait needs"},
        {"wait -1", "s.txt:1: bad number of frames"},
        {"wait 1.5", "s.txt:1: bad number of frames"},
        {"wait xs", "s.txt:1: bad number of seconds"},
        {"move 1", "s.txt:1: move needs X Y"},
        {"move 1 40000", "s.txt:1: move needs X Y"},
        {"click both 1 2", "s.txt:1: click needs a button"},
        {"key Nokey", "s.txt:1: key needs a key name"},
        {"command 0", "s.txt:1: command needs"},
        {"screenshot", "s.txt:1: screenshot needs a file name"},
        {"quit now", "s.txt:1: quit takes nothing"},
        {"move \"1 2", "s.txt: "},
    };
    for (const auto& [text, message] : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(text, "s.txt", &error)) << text;
        // rfind with position 0 matches only at the start, so each expected text is a prefix and
        // the rest of the message is free.
        EXPECT_EQ(error.rfind(message, 0), 0u) << text << " -> " << error;
    }
}

TEST(InputScriptTest, StepsRunUntilEachWait) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("move -5 7 # a comment\nclick right 1 2\nwait 2\ndoubleclick 3 4\n"
                             "wait 0.5s\ncommand 56\nkey Escape\nscreenshot a.png\nquit\n",
                             "s.txt", &error))
        << error;
    Recorder r;
    // The first call runs the move and both halves of the click, then stops at "wait 2".
    ASSERT_TRUE(script.RunFrame(r, &error));
    EXPECT_EQ(r._events, (std::vector<std::string>{"move -5 7", "down 1 1 2", "up 1 1 2"}));
    r._events.clear();
    ASSERT_TRUE(script.RunFrame(r, &error)); // the first of the two frames waited
    EXPECT_TRUE(r._events.empty());
    // The wait is used up, and the same call goes straight on to the next steps.
    ASSERT_TRUE(script.RunFrame(r, &error));
    EXPECT_EQ(r._events.size(), 4u); // the double click, then the seconds wait begins
    r._events.clear();
    // The half-second wait began at 1.0 and ends at 1.5, so 1.4 is still too early.
    r._now = 1.4;
    ASSERT_TRUE(script.RunFrame(r, &error));
    EXPECT_TRUE(r._events.empty());
    r._now = 1.5;
    ASSERT_TRUE(script.RunFrame(r, &error));
    // Command 56 is played as a press and release of its bound key, 0x74, which is 116 in decimal.
    EXPECT_EQ(r._events, (std::vector<std::string>{"keydown 116", "keyup 116", "keydown 27", "keyup 27",
                                                   "shot a.png", "quit"}));
    EXPECT_TRUE(script.Finished());
}

TEST(InputScriptTest, RunErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\ncommand 12\n", "s.txt:2: no key is bound to command 12"},
        {"screenshot fail.png\n", "s.txt:1: disk full"},
    };
    for (const auto& [text, message] : cases) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(text, "s.txt", &error));
        Recorder r;
        bool ok = true;
        // "wait 1" holds the first call, so command 12 is reached only in the second. Stopping at
        // the first failure keeps its message in error.
        for (int frame = 0; frame < 3 && ok; ++frame) {
            ok = script.RunFrame(r, &error);
        }
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(error, message);
    }
}

} // namespace

} // namespace engine
