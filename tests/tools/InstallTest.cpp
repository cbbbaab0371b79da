// The game folder as built: its start-menu data, and the install step followed by Play.
#include "LauncherFixture.h"
#include "platform/src/Gdi.h"

#include <sys/wait.h>

namespace {

const std::string Game = FERROLAN_GAME_FOLDER;

// Runs a shell command from the given folder with its output discarded. Returns the exit code, or
// -1 when the shell did not end by exiting, for example after a signal. If cd fails, the command
// is not started and the code of cd comes back.
int RunIn(const std::string& folder, const std::string& command) {
    int status = std::system(("cd '" + folder + "' && " + command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LauncherData, EveryPagePictureAndSoundIsThereAtItsSize) {
    for (const char* page : {"launcher.ini", "extras.ini"}) {
        std::string ini = Game + "/" + page;
        int count = int(GetPrivateProfileIntA("BaseInfo", "num_rollovers", 0, ini.c_str()));
        // A count of zero would let the button loop below pass without looking at anything.
        ASSERT_GT(count, 0) << page;
        char value[256];
        GetPrivateProfileStringA("BaseInfo", "Background", "none", value, sizeof value, ini.c_str());
        platform::detail::Image image;
        ASSERT_TRUE(platform::detail::ReadBmpFile(Game + "/" + value, image)) << value;
        // A page that gives no size is held to 640 by 480, the size the launcher also opens at
        // when its ini is missing.
        EXPECT_EQ(image.width, int(GetPrivateProfileIntA("BaseInfo", "width", 640, ini.c_str())));
        EXPECT_EQ(image.height, int(GetPrivateProfileIntA("BaseInfo", "height", 480, ini.c_str())));
        GetPrivateProfileStringA("BaseInfo", "registry", "none", value, sizeof value, ini.c_str());
        EXPECT_STREQ(value, "SOFTWARE\\Vantorel\\Ferrolan") << page;
        // Sections are numbered from 1, so a count of 3 means RollOver1 to RollOver3.
        for (int n = 1; n <= count; ++n) {
            std::string section = "RollOver" + std::to_string(n);
            GetPrivateProfileStringA(section.c_str(), "image", "none", value, sizeof value, ini.c_str());
            ASSERT_TRUE(platform::detail::ReadBmpFile(Game + "/" + value, image)) << value;
            EXPECT_EQ(image.width, int(GetPrivateProfileIntA(section.c_str(), "width", 0, ini.c_str())))
                << value;
            EXPECT_EQ(image.height, int(GetPrivateProfileIntA(section.c_str(), "height", 0, ini.c_str())))
                << value;
            for (const char* key : {"mouseover_sfx", "mouseclick_sfx"}) {
                GetPrivateProfileStringA(section.c_str(), key, "", value, sizeof value, ini.c_str());
                EXPECT_TRUE(std::filesystem::exists(Game + "/" + value))
                    << page << " " << section << " " << key;
            }
        }
    }
}

// Takes the temporary folder, the recorded launches and the scripted input from LauncherTest; the
// pages and programs come from the built game.
class InstalledGame : public LauncherTest {};

TEST_F(InstalledGame, InstallStepThenPlayStartsTheStarterFromTheGameFolder) {
    std::string store = _folder / "registry.ini";
    // The install step is a process of its own. It writes to the registry file that SetUp also
    // named in this process's environment, and that is how the launcher run below finds the
    // entries.
    ASSERT_EQ(RunIn(Game, "FERROLAN_PLATFORM=headless FERROLAN_REGISTRY='" + store + "' ./Install"), 0);
    // The launcher finds its first page relative to the current folder, so the test moves into the
    // game folder for the run and back out afterwards.
    std::filesystem::current_path(Game);
    // Play is the second button of the first page.
    Run({Click(320, 247), AltF4()});
    std::filesystem::current_path(_folder.Path());
    ASSERT_EQ(platform::ShellRequests().size(), 1u);
    const auto& r = platform::ShellRequests()[0];
    // Resolves symbolic links and dots, so the comparison holds when the configured folder is
    // spelled another way.
    std::string root = std::filesystem::canonical(Game).string();
    EXPECT_EQ(r.program, root + "/Starter");
    EXPECT_EQ(r.workingDirectory, root);
    EXPECT_TRUE(r.arguments.empty());
    EXPECT_TRUE(platform::MessageBoxesShown().empty());
}

// A store that cannot be read is left alone; the entries go beside it and the step fails.
TEST_F(InstalledGame, UnreadableStoreIsLeftAloneAndTheEntriesWrittenAside) {
    std::string store = _folder / "registry.ini";
    // A named pipe exists at the path but holds no stored entries. Unlike a file with its read
    // permission removed, it stays unsuitable when the tests run as root.
    ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
    EXPECT_EQ(RunIn(Game, "FERROLAN_PLATFORM=headless FERROLAN_MSGBOX_ANSWERS=1 FERROLAN_REGISTRY='" + store +
                              "' ./Install"),
              1);
    struct stat st {};
    // lstat looks at the path itself without following a link, so this shows that the pipe was not
    // replaced by a file or a link.
    ASSERT_EQ(lstat(store.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::ifstream aside(store + ".aside");
    std::string text((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("installed=dword:1"), std::string::npos) << text;
    EXPECT_NE(text.find("executable=sz:"), std::string::npos) << text;
}

TEST_F(InstalledGame, DriverCheckProgramAnswersFromTheSetting) {
    _folder.Write("29.42_winxp.exe", "#!/bin/sh\n");
    chmod((_folder / "29.42_winxp.exe").c_str(), 0755);
    std::string log = _folder / "shell.log";
    // The system folder named here is never created, so the driver counts as missing, and the
    // answer yes leads to the installer. The launch happens in another process, out of reach of
    // ShellRequests, so it is read back from the log file.
    std::string environment = "FERROLAN_PLATFORM=headless FERROLAN_MSGBOX_ANSWERS=yes FERROLAN_SYSTEM_DIR='" +
                              (_folder / "none") + "' FERROLAN_SHELL_LOG='" + log + "' ";
    ASSERT_EQ(RunIn(_folder.Path(), environment + "'" + Game + "/DriverCheck'"), 0);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("file=29.42_winxp.exe\n"), std::string::npos) << text;
}

} // namespace
