/*
 * Checks that RunEngineHost finds the engine host and asks the platform layer to start it with the
 * right arguments and folder, or reports what stopped it. The fixture has the platform record
 * shell requests, so the in-process tests plant a dummy host, call the starter and read the
 * requests and message boxes back. The last test runs the built program instead and reads what the
 * host script wrote down.
 */
#include "tools/starter/Starter.h"
#include "FilesFixture.h"
#include "platform/platform.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace {

// Shared by the in-process test and the real run. The title stands here without the quotes it has
// in the parameter string, because splitting that string removes them.
const std::vector<std::string> HostArguments = {"-rez",         "engine.rez", "-rez", "..\\Data\\Data.rez",
                                                "-windowtitle", "Ferrolan"};

class StarterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetForTests();
        platform::RecordShellInsteadOfRunning(true);
    }
    void TearDown() override { platform::ResetForTests(); }
    void Host(const std::string& path) {
        _folder.Write(path, "#!/bin/sh\n");
        chmod((_folder / path).c_str(), 0755);
    }
    TempFolder _folder;
};

TEST_F(StarterTest, StartsTheHostInBinWithTheGameArchivesAndTitle) {
    Host("Bin/LTFerrolan");
    EXPECT_EQ(starter::RunEngineHost(nullptr, nullptr, const_cast<char*>(""), SW_SHOW), 0);
    ASSERT_EQ(platform::ShellRequests().size(), 1u);
    const auto& r = platform::ShellRequests()[0];
    EXPECT_EQ(r.file, "LTFerrolan.exe");
    EXPECT_EQ(r.parameters, "-rez engine.rez -rez ..\\Data\\Data.rez -windowtitle \"Ferrolan\"");
    EXPECT_EQ(r.directory, "");
    // The request is recorded twice over: above as passed, with the .exe name and one quoted
    // string, and from here on as resolved to a file, a folder and separate arguments.
    EXPECT_EQ(r.program, _folder / "Bin/LTFerrolan");
    EXPECT_EQ(r.workingDirectory, _folder / "Bin");
    EXPECT_EQ(r.arguments, HostArguments);
}

TEST_F(StarterTest, WithoutBinTheHostIsLookedForWhereTheStarterStarted) {
    Host("LTFerrolan");
    EXPECT_EQ(starter::RunEngineHost(nullptr, nullptr, const_cast<char*>(""), SW_SHOW), 0);
    EXPECT_TRUE(platform::MessageBoxesShown().empty());
    ASSERT_EQ(platform::ShellRequests().size(), 1u);
    EXPECT_EQ(platform::ShellRequests()[0].program, _folder / "LTFerrolan");
    EXPECT_EQ(platform::ShellRequests()[0].workingDirectory, _folder.Path());
}

// No host to start: an error box names what is missing and the program ends with 1, not 0.
TEST_F(StarterTest, MissingHostIsSaidAndEndsWithAFailure) {
    struct Case {
        const char* name;
        const char* made; // a folder made beforehand, or null
        const char* text;
    };
    // The last case makes a directory with the host's own name, so a check that the path merely
    // exists would not be enough.
    const Case cases[] = {
        {"noBin", nullptr, starter::MissingFolderText},
        {"emptyBin", "Bin", starter::MissingHostText},
        {"hostIsAFolder", "Bin/LTFerrolan", starter::MissingHostText},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.made) {
            std::filesystem::create_directories(folder / c.made);
        }
        // SetUp ran once for the whole test, so the state is cleared here for each case; otherwise
        // the second would count two message boxes.
        platform::ResetForTests();
        platform::RecordShellInsteadOfRunning(true);
        EXPECT_EQ(starter::RunEngineHost(nullptr, nullptr, const_cast<char*>(""), SW_SHOW), 1) << c.name;
        EXPECT_TRUE(platform::ShellRequests().empty()) << c.name;
        ASSERT_EQ(platform::MessageBoxesShown().size(), 1u) << c.name;
        EXPECT_EQ(platform::MessageBoxesShown()[0].text, c.text) << c.name;
        EXPECT_EQ(platform::MessageBoxesShown()[0].caption, "Ferrolan") << c.name;
        EXPECT_EQ(platform::MessageBoxesShown()[0].type & MB_ICONERROR, UINT(MB_ICONERROR)) << c.name;
    }
}

// The built program, for real: it ends at once and the host runs on in Bin with six arguments.
TEST_F(StarterTest, ProgramStartsTheHostDetached) {
    // The script writes its folder and arguments to host.tmp and renames it when done, so host.txt
    // is complete from the moment it exists.
    _folder.Write("Bin/LTFerrolan",
                  "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > ../host.tmp\n"
                  "mv ../host.tmp ../host.txt\n");
    chmod((_folder / "Bin/LTFerrolan").c_str(), 0755);
    std::string command = "cd '" + _folder.Path() + "' && '" FERROLAN_GAME_FOLDER "/Starter'";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The starter does not wait for the host, so its file is awaited for at most 100 x 50 ms, 5
    // seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(_folder / "host.txt"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(_folder / "host.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], _folder / "Bin");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), HostArguments);
}

} // namespace
