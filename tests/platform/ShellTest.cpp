/*
 * Checks how ShellExecuteA finds its target and what it would start. Requests are recorded and not
 * run, so a test creates files, opens a name through Open and inspects the program, arguments and
 * working directory in the record. The last test covers the splitting of command lines by itself.
 */
#include "FilesFixture.h"
#include "platform/platform.h"
#include "platform/win32.h"

#include <sys/stat.h>

namespace {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetForTests();
        // Comes after the reset and before any request; without it the tests would launch programs
        // on the machine.
        platform::RecordShellInsteadOfRunning(true);
    }
    void TearDown() override { platform::ResetForTests(); }

    void Program(const std::string& name) {
        _folder.Write(name, "#!/bin/sh\n");
        // The execute permission marks the file as a program. ReadMe.txt is written without it and
        // goes to the desktop opener.
        chmod((_folder / name).c_str(), 0755);
    }

    const platform::ShellRecord& Open(const char* file, const char* parameters = nullptr,
                                      const char* directory = nullptr) {
        HINSTANCE result = ShellExecuteA(nullptr, "open", file, parameters, directory, SW_SHOW);
        EXPECT_GT(reinterpret_cast<uintptr_t>(result), 32u) << file;
        // Static, so the reference returned for an empty list stays valid after the function ends.
        static const platform::ShellRecord none{};
        return platform::ShellRequests().empty() ? none : platform::ShellRequests().back();
    }

    TempFolder _folder;
};

TEST_F(ShellTest, ExeNameStartsOurProgramWithSplitArguments) {
    Program("Bin/LTFerrolan");
    // No file with the .exe ending exists; the name is matched without it. The arguments lose
    // their quotes but keep their backslashes, unlike the name of the program.
    const auto& r =
        Open("LTFerrolan.exe", "-rez engine.rez -rez ..\\Data\\Data.rez -windowtitle \"Ferrolan\"", "Bin");
    EXPECT_EQ(r.program, _folder / "Bin/LTFerrolan");
    EXPECT_EQ(r.workingDirectory, _folder / "Bin");
    EXPECT_EQ(r.arguments, (std::vector<std::string>{"-rez", "engine.rez", "-rez", "..\\Data\\Data.rez",
                                                     "-windowtitle", "Ferrolan"}));
}

TEST_F(ShellTest, RelativeNamesLookInTheDirectoryThenTheCurrentOne) {
    Program("game/Starter");
    Program("Starter");
    // Both places hold a Starter, so the result shows that the given directory is tried first.
    EXPECT_EQ(Open("Starter", nullptr, "game").program, _folder / "game/Starter");
    EXPECT_EQ(Open("Starter").program, _folder / "Starter");
    EXPECT_EQ(Open("Starter").workingDirectory, _folder.Path());
    EXPECT_EQ(Open(".\\game\\Starter").program, _folder / "game/Starter");
}

TEST_F(ShellTest, DocumentsGoToTheDesktopOpener) {
    _folder.Write("ReadMe.txt", "hello");
    const auto& r = Open("ReadMe.txt");
    EXPECT_EQ(r.arguments, std::vector<std::string>{_folder / "ReadMe.txt"});
    EXPECT_NE(r.program.find("xdg-open"), std::string::npos);
    EXPECT_EQ(Open("http://www.example.com/").arguments, std::vector<std::string>{"http://www.example.com/"});
}

TEST_F(ShellTest, MissingFilesAndOtherVerbsFail) {
    // A result of 32 or less is how ShellExecute reports an error.
    EXPECT_LE(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", "none", "none", "none", SW_SHOW)),
              32u);
    EXPECT_LE(reinterpret_cast<uintptr_t>(
                  ShellExecuteA(nullptr, "open", "29.42_winxp.exe", nullptr, nullptr, SW_SHOW)),
              32u);
    _folder.Write("ReadMe.txt", "hello");
    // The document exists here, so the refusal is due to the verb.
    EXPECT_LE(
        reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "print", "ReadMe.txt", nullptr, nullptr, SW_SHOW)),
        32u);
    EXPECT_TRUE(platform::ShellRequests().empty());
}

TEST(CommandLine, SplitsByTheWindowsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    // Backslashes are special only before a quote. Two of them give one backslash and the quote
    // still opens a quoted part, while a single one makes the quote an ordinary character. A
    // doubled quote inside quotes stands for one quote, and an empty pair is an argument of its
    // own, unlike an empty line.
    const Case cases[] = {
        {"", {}},
        {"  a   b\tc ", {"a", "b", "c"}},
        {"-windowtitle \"Ferrolan\"", {"-windowtitle", "Ferrolan"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"..\\Data\\Data.rez", {"..\\Data\\Data.rez"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\"b", {"a\"b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << c.line;
    }
}

} // namespace
