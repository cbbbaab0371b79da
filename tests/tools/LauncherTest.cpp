/*
 * Drives the launcher through its message loop and checks what it shows, plays, opens and reads
 * from the registry. A typical test builds an ini text with Page, writes it to the temporary
 * folder and passes scripted input to Run, with checks between the inputs that look at the window
 * and at the launcher's own globals. What was launched, played or shown in a box is read from the
 * platform's records, often after Run returns. A few tests call the layout loader, the registry
 * readers or the window placement directly, without a message loop.
 */
#include "LauncherFixture.h"

#include <cstring>

namespace {

using namespace launcher;

// The three colours differ, so one pixel tells whether the background or which button's highlight
// is on top.
constexpr uint32_t BACK = 0x204060;
constexpr uint32_t LIT_1 = 0xFF0000;
constexpr uint32_t LIT_2 = 0x00FF00;

// One button of a test page. When actionString, over or click is empty, Page leaves that key out
// of the ini instead of writing it without a value.
struct ButtonSpec {
    int x, y, w, h;
    int action;
    std::string actionString;
    std::string image;
    std::string over;
    std::string click;
};

// Builds the ini text of a page. buttons[0] becomes section RollOver1, so the launcher's index 0
// and section number 1 mean the same button.
std::string Page(int width, int height, const std::vector<ButtonSpec>& buttons, const std::string& extra = "",
                 bool withRegistry = true) {
    // The extra text lands at the end of BaseInfo, directly before the first button section, so it
    // has to end with a newline; otherwise the section header would be joined to its last line.
    std::string text = "[BaseInfo]\nnum_rollovers=" + std::to_string(buttons.size()) +
                       "\nwidth=" + std::to_string(width) + "\nheight=" + std::to_string(height) +
                       "\nBackground=bg.bmp\nsetup=setup.sh\n" +
                       (withRegistry ? "registry=SOFTWARE\\Test\\Game\n" : "") + extra;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ButtonSpec& b = buttons[i];
        text += "[RollOver" + std::to_string(i + 1) + "]\nimage=" + b.image +
                "\nwidth=" + std::to_string(b.w) + "\nheight=" + std::to_string(b.h) +
                "\nxpos=" + std::to_string(b.x) + "\nypos=" + std::to_string(b.y) +
                "\naction=" + std::to_string(b.action) +
                (b.actionString.empty() ? "" : "\naction_string=" + b.actionString) +
                (b.over.empty() ? "" : "\nmouseover_sfx=" + b.over) +
                (b.click.empty() ? "" : "\nmouseclick_sfx=" + b.click) + "\n";
    }
    return text;
}

// File names of the recorded sounds, in the order they were played.
std::vector<std::string> SoundFiles() {
    std::vector<std::string> out;
    for (const auto& s : platform::SoundsPlayed()) {
        out.push_back(s.file);
    }
    return out;
}

class LauncherWindow : public LauncherTest {
protected:
    // The base version has to be called by hand, as this override replaces it; it selects the
    // headless backend and resets the records.
    void SetUp() override {
        LauncherTest::SetUp();
        Picture("bg.bmp", 300, 200, BACK);
        Picture("b1.bmp", 50, 20, LIT_1);
        Picture("b2.bmp", 50, 20, LIT_2);
        for (const char* w : {"music.wav", "over1.wav", "over2.wav", "click1.wav", "click2.wav"}) {
            Wave(w);
        }
    }
};

// On the 1024 by 768 screen the left edge is (1024 - 300) / 2 = 362 and the top edge is (768 -
// 200) / 2 = 284.
TEST_F(LauncherWindow, OpensCentredAtThePageSizeWithBackgroundAndMusic) {
    _folder.Write("launcher.ini", Page(300, 200, {}, "Music=music.wav\n"));
    int code = Run({[](HWND w) {
                        RECT r;
                        GetWindowRect(w, &r);
                        EXPECT_EQ(r.left, 362);
                        EXPECT_EQ(r.top, 284);
                        EXPECT_EQ(r.right - r.left, 300);
                        EXPECT_EQ(r.bottom - r.top, 200);
                        // WS_POPUPWINDOW combines several style bits; comparing the masked value
                        // with the whole constant requires all of them to be set.
                        EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & WS_POPUPWINDOW, LONG_PTR(WS_POPUPWINDOW));
                        char title[32];
                        GetWindowTextA(w, title, sizeof title);
                        EXPECT_STREQ(title, "Launcher");
                        EXPECT_EQ(PixelAt(w, 0, 0), BACK);
                        // Near the corner opposite to 0, 0, so the background is shown to reach
                        // across the window.
                        EXPECT_EQ(PixelAt(w, 297, 197), BACK);
                        EXPECT_EQ(SoundFiles(), std::vector<std::string>{"music.wav"});
                    },
                    AltF4()});
    EXPECT_EQ(code, 0);
}

// Without an ini the launcher still opens, at 640 by 480, with no buttons, picture or music. It
// has no button to leave by, so Alt+F4 must work.
TEST_F(LauncherWindow, MissingIniGivesAPlainWindowClosableWithAltF4) {
    int code = Run({[](HWND w) {
                        RECT r;
                        GetWindowRect(w, &r);
                        EXPECT_EQ(r.right - r.left, 640);
                        EXPECT_EQ(r.bottom - r.top, 480);
                        EXPECT_EQ(_buttonCount, 0);
                        EXPECT_EQ(_background, nullptr);
                        EXPECT_EQ(PixelAt(w, 10, 10), 0xFFFFFFu); // the class colour
                        EXPECT_TRUE(SoundFiles().empty());
                    },
                    AltF4()});
    EXPECT_EQ(code, 0);
}

// A damaged page asking for an enormous window gets one cut to the platform's largest side.
TEST_F(LauncherWindow, HugePageSizeOpensAWindowOfTheLargestSide) {
    _folder.Write("launcher.ini", Page(100000, 100000, {}));
    int code = Run({[](HWND w) {
                        RECT r;
                        GetWindowRect(w, &r);
                        EXPECT_EQ(r.right - r.left, 8192);
                        EXPECT_EQ(r.bottom - r.top, 8192);
                        // Inside the 300 by 200 picture; the rest of the huge window lies beyond
                        // it.
                        EXPECT_EQ(PixelAt(w, 100, 100), BACK);
                    },
                    AltF4()});
    EXPECT_EQ(code, 0);
}

// The first button spans x 10 to 60 and y 10 to 30, the second x 30 to 80 and y 15 to 35. A hit
// needs the point strictly between those edges, so x = 10 misses and x = 20 hits the first button
// only.
TEST_F(LauncherWindow, HoverFollowsStrictHitsWithSoundAndRepaint) {
    _folder.Write("launcher.ini", Page(300, 200,
                                       {{10, 10, 50, 20, 0, "", "b1.bmp", "over1.wav", ""},
                                        {30, 15, 50, 20, 0, "", "b2.bmp", "over2.wav", ""}}));
    Run({Move(10, 15), // on the left border: no hit
         [](HWND w) {
             EXPECT_EQ(_hover, -1);
             EXPECT_EQ(PixelAt(w, 20, 15), BACK);
         },
         Move(20, 15),
         [](HWND w) {
             EXPECT_EQ(_hover, 0);
             EXPECT_EQ(PixelAt(w, 10, 10), LIT_1); // the highlight covers the whole rectangle
             EXPECT_EQ(PixelAt(w, 59, 29), LIT_1);
             EXPECT_EQ(PixelAt(w, 9, 9), BACK);
             EXPECT_EQ(SoundFiles(), std::vector<std::string>{"over1.wav"});
         },
         Move(40, 20), // inside both: the second takes it
         [](HWND w) {
             EXPECT_EQ(_hover, 1);
             EXPECT_EQ(PixelAt(w, 40, 20), LIT_2);
             EXPECT_EQ(SoundFiles().size(), 2u);
         },
         Move(41, 21), // inside both again: first, then second, each with its sound
         [](HWND) {
             EXPECT_EQ(_hover, 1);
             EXPECT_EQ(SoundFiles(),
                       (std::vector<std::string>{"over1.wav", "over2.wav", "over1.wav", "over2.wav"}));
             EXPECT_EQ(platform::ActiveVoices(), 1); // one hover slot
         },
         Move(80, 25), // x = xpos + width of the second: no hit, and leaving changes nothing
         Move(200, 150),
         [](HWND w) {
             EXPECT_EQ(_hover, 1);
             EXPECT_EQ(PixelAt(w, 40, 20), LIT_2);
             EXPECT_EQ(SoundFiles().size(), 4u);
         },
         AltF4()});
}

// One click on a single button: the action number, the install state in the registry and the box
// or launch that must follow.
struct ActionCase {
    const char* name;
    int action;
    bool installed;
    const char* boxText; // empty: no box
    const char* boxCaption;
    const char* shellFile; // empty: nothing opened
    const char* shellParameters;
    const char* shellDirectory;
};

class LauncherActions : public LauncherWindow, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(LauncherActions, ClickPlaysItsSoundThenRunsTheAction) {
    const ActionCase& c = GetParam();
    Program("setup.sh");
    Program("game/Starter");
    _folder.Write("doc.txt", "read me");
    // Playing takes the program from executable, the working folder from location and the
    // arguments from parameters; installed decides between starting the game and showing a box.
    Registry(std::string("installed=dword:") + (c.installed ? "1" : "0") +
             "\nlocation=sz:" + (_folder / "game") + "\nexecutable=sz:" + (_folder / "game/Starter") +
             "\nparameters=sz:-fast\n");
    _folder.Write("launcher.ini",
                  Page(300, 200, {{10, 10, 50, 20, c.action, "doc.txt", "b1.bmp", "", "click1.wav"}}));
    Run({Click(30, 20), AltF4()});
    // The button has no hover sound, so the click sound is the only one. It is expected in all
    // cases, also for actions that do nothing.
    EXPECT_EQ(SoundFiles(), std::vector<std::string>{"click1.wav"});
    const auto& boxes = platform::MessageBoxesShown();
    if (*c.boxText) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.boxText);
        EXPECT_EQ(boxes[0].caption, c.boxCaption);
        EXPECT_EQ(boxes[0].type, MB_OK);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    const auto& shell = platform::ShellRequests();
    if (*c.shellFile) {
        ASSERT_EQ(shell.size(), 1u);
        // The temporary folder is known only at run time, so the case table writes game as a
        // marker for the full path of game/Starter. Other names are compared as they stand.
        EXPECT_EQ(shell[0].file, c.shellFile == std::string("game") ? _folder / "game/Starter" : c.shellFile);
        EXPECT_EQ(shell[0].parameters, c.shellParameters);
        EXPECT_EQ(shell[0].directory, *c.shellDirectory ? _folder / c.shellDirectory : "");
    } else {
        EXPECT_TRUE(shell.empty());
    }
}

// Installing and playing are tried in both install states, since each is refused with a box in one
// of them. Numbers 0 and 6 must do nothing beyond the sound. Leaving and switching pages have
// tests of their own below.
INSTANTIATE_TEST_SUITE_P(
    Actions, LauncherActions,
    ::testing::Values(ActionCase{"installRunsSetup", 1, false, "", "", "setup.sh", "", ""},
                      ActionCase{"installWhenInstalled", 1, true, "The game is already installed.",
                                 "Already Installed", "", "", ""},
                      ActionCase{"playStartsTheGame", 2, true, "", "", "game", "-fast", "game"},
                      ActionCase{"playWhenNotInstalled", 2, false, "Please Install the game", "Not Installed",
                                 "", "", ""},
                      ActionCase{"openFile", 3, false, "", "", "doc.txt", "", ""},
                      ActionCase{"noAction", 0, true, "", "", "", "", ""},
                      ActionCase{"unknownAction", 6, true, "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing parameters value reads as the word none, and that word is handed to the game as a real
// argument rather than as an empty list.
TEST_F(LauncherWindow, PlayWithoutParametersPassesNone) {
    Program("game/Starter");
    Registry("installed=dword:1\nlocation=sz:" + (_folder / "game") +
             "\nexecutable=sz:" + (_folder / "game/Starter") + "\n");
    _folder.Write("launcher.ini", Page(300, 200, {{10, 10, 50, 20, ACTION_PLAY, "", "b1.bmp", "", ""}}));
    Run({Click(30, 20), AltF4()});
    ASSERT_EQ(platform::ShellRequests().size(), 1u);
    EXPECT_EQ(platform::ShellRequests()[0].parameters, "none");
    EXPECT_EQ(platform::ShellRequests()[0].arguments, std::vector<std::string>{"none"});
}

// Both buttons cover the same rectangle and the exit button comes first. Leaving sets the button
// count to 0, so the scan over the buttons stops before the second one could open doc.txt. The
// click itself ends the program, so no Alt+F4 step follows; a step left over would fail the check
// in Run.
TEST_F(LauncherWindow, ExitDestroysTheWindowAndEndsWithZero) {
    _folder.Write("launcher.ini", Page(300, 200,
                                       {{10, 10, 50, 20, ACTION_EXIT, "", "b1.bmp", "", "click1.wav"},
                                        {10, 10, 50, 20, ACTION_OPEN, "doc.txt", "b2.bmp", "", ""}}));
    _folder.Write("doc.txt", "x");
    EXPECT_EQ(Run({Click(30, 20)}), 0);
    EXPECT_EQ(_buttonCount, 0);
    EXPECT_TRUE(platform::ShellRequests().empty()); // the scan ended with the count
}

// The buttons span x 10 to 60 and x 20 to 70, so a click at 30, 20 is strictly inside both. Unlike
// a page switch or an exit, these actions leave the button table alone and the scan goes on to the
// second button.
TEST_F(LauncherWindow, OverlappingButtonsBothActInIndexOrder) {
    Program("setup.sh");
    _folder.Write("doc.txt", "x");
    _folder.Write("launcher.ini", Page(300, 200,
                                       {{10, 10, 50, 20, ACTION_OPEN, "doc.txt", "b1.bmp", "", "click1.wav"},
                                        {20, 10, 50, 20, ACTION_INSTALL, "", "b2.bmp", "", "click2.wav"}}));
    Run({Click(30, 20), AltF4()});
    ASSERT_EQ(platform::ShellRequests().size(), 2u);
    EXPECT_EQ(platform::ShellRequests()[0].file, "doc.txt");
    EXPECT_EQ(platform::ShellRequests()[1].file, "setup.sh");
    EXPECT_EQ(SoundFiles(), (std::vector<std::string>{"click1.wav", "click2.wav"}));
}

// The first page's second button switches to two.ini, where another button lies under the same
// point. One click must only switch; the next click must open the file.
TEST_F(LauncherWindow, PageSwitchLoadsTheNewPageInPlace) {
    _folder.Write("doc.txt", "x");
    Picture("bg2.bmp", 300, 200, 0x0000FF);
    Registry("installed=dword:1\n");
    _folder.Write("launcher.ini", Page(300, 200,
                                       {{100, 100, 50, 20, 0, "", "b2.bmp", "", ""},
                                        {10, 10, 50, 20, ACTION_PAGE, ".\\two.ini", "b1.bmp", "", ""}}));
    // The second page: another size, no registry key, music of its own, a button under the same point.
    std::string two = Page(400, 300, {{10, 10, 50, 20, ACTION_OPEN, "doc.txt", "b2.bmp", "", ""}},
                           "Music=music.wav\n", false);
    // Page has the background name built in, so it is swapped in the finished text; 6 is the
    // length of bg.bmp.
    two.replace(two.find("bg.bmp"), 6, "bg2.bmp");
    _folder.Write("two.ini", two);
    // Hovers the first button so that there is a highlighted index for the switch to clear.
    Run({Move(110, 105),
         [](HWND) {
             EXPECT_EQ(_hover, 0);
             EXPECT_EQ(_installed, 1u);
         },
         Click(30, 20),
         [](HWND w) {
             EXPECT_STREQ(_layoutPath, ".\\two.ini");
             EXPECT_EQ(_buttonCount, 1);
             EXPECT_EQ(_hover, -1);
             EXPECT_EQ(_installed, 0u);                      // the page has no registry key
             EXPECT_TRUE(platform::ShellRequests().empty()); // the click ended with the switch
             RECT r;
             GetWindowRect(w, &r);
             EXPECT_EQ(r.right - r.left, 300); // the window keeps the first page's size
             EXPECT_EQ(_width, 400);
             // Only asks for a repaint. The painting happens when the message loop runs again, so
             // the new background is checked in the next step.
             InvalidateRect(w, nullptr, FALSE);
         },
         [](HWND w) { EXPECT_EQ(PixelAt(w, 5, 5), 0x0000FFu); }, Click(30, 20), AltF4()});
    ASSERT_EQ(platform::ShellRequests().size(), 1u);
    EXPECT_EQ(platform::ShellRequests()[0].file, "doc.txt");
    EXPECT_TRUE(SoundFiles().empty()); // the second page's music is never read
}

// The button table has room for ten. The ini lists twelve sections in each round, so only the
// limit on the count decides: 12 becomes 10, -2 becomes 0 and 3 stays.
TEST_F(LauncherWindow, ButtonCountIsKeptWithinTheTable) {
    struct Case {
        int count;
        int expected;
    };
    for (Case c : {Case{12, 10}, Case{-2, 0}, Case{3, 3}}) {
        std::string page = "[BaseInfo]\nnum_rollovers=" + std::to_string(c.count) + "\n";
        for (int n = 1; n <= 12; ++n) {
            page += "[RollOver" + std::to_string(n) + "]\nxpos=" + std::to_string(n) + "\n";
        }
        _folder.Write("page.ini", page);
        LoadLauncherLayout(nullptr, "./page.ini");
        EXPECT_EQ(_buttonCount, c.expected) << c.count;
        if (c.expected == 10) {
            // Index 9 holds section RollOver10, whose xpos was written as 10, so the last slot is
            // filled from the right section.
            EXPECT_EQ(_buttons[9].xpos, 10);
        }
        // Releases the loaded page before the next round loads another one.
        FreeLauncherLayout();
    }
}

// Changes the store while the launcher is running and expects its globals to follow without a
// restart.
TEST_F(LauncherWindow, InstallStateIsReadBeforeEveryMessage) {
    _folder.Write("launcher.ini", Page(300, 200, {}));
    Run({[](HWND) { EXPECT_EQ(_installed, 0u); },
         [this](HWND w) {
             Registry("installed=dword:1\nlocation=sz:/games\n");
             // WM_NULL does nothing itself, but it takes the loop through one more message, and
             // the install state is read again on the way.
             PostMessageA(w, WM_NULL, 0, 0);
         },
         [](HWND) {
             EXPECT_EQ(_installed, 1u);
             EXPECT_STREQ(_location, "/games");
             // The value is absent from the store, so it holds the default text.
             EXPECT_STREQ(_executable, "none");
         },
         AltF4()});
}

// 255 characters plus the terminating zero fill the 256-byte buffer exactly and are read whole.
// The parameters value is one character longer, no longer fits and gives the default instead of a
// shortened text. A number read as text, or text read as a number, gives the default too.
TEST_F(LauncherWindow, RegistryValuesOfTheWrongKindReadAsTheirDefaults) {
    std::string longest(255, 'x');
    Registry("installed=sz:1\nlocation=sz:\nexecutable=sz:" + longest + "\nparameters=sz:" + longest +
             "y\nnumber=dword:5\n");
    const char* key = "SOFTWARE\\Test\\Game";
    EXPECT_EQ(ReadRegistryDword(key, "installed", 7), 7u);
    EXPECT_EQ(ReadRegistryDword(key, "number", 7), 5u);
    EXPECT_EQ(ReadRegistryDword("SOFTWARE\\Nothing", "number", 7), 7u);
    struct Case {
        const char* value;
        std::string expected;
    };
    for (const Case& c : {Case{"location", ""}, Case{"executable", longest}, Case{"parameters", "none"},
                          Case{"number", "none"}, Case{"absent", "none"}}) {
        char buffer[256];
        // Fills the buffer with a visible character, so text left without a terminating zero would
        // show up in the comparison.
        std::memset(buffer, '#', sizeof buffer);
        int n = ReadRegistryString(key, c.value, "none", buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.expected) << c.value;
        // The returned length leaves out the terminating zero, also when the default was copied.
        EXPECT_EQ(n, int(c.expected.size())) << c.value;
    }
}

TEST_F(LauncherWindow, AltQuestionMarkOrSlashOpensTheAboutBox) {
    _folder.Write("launcher.ini", Page(300, 200, {}));
    // Makes the step for Alt with the slash key, with or without Shift. The flag is captured by
    // value because the step runs long after this call has returned.
    auto about = [](bool shift) {
        return [shift](HWND) {
            platform::InjectKey(VK_MENU, true);
            if (shift) {
                platform::InjectKey(VK_SHIFT, true);
            }
            platform::InjectKey(VK_OEM_2, true);
            platform::InjectKey(VK_OEM_2, false);
            if (shift) {
                platform::InjectKey(VK_SHIFT, false);
            }
            platform::InjectKey(VK_MENU, false);
        };
    };
    auto enter = [](HWND) {
        platform::InjectKey(VK_RETURN, true);
        platform::InjectKey(VK_RETURN, false);
    };
    auto escape = [](HWND) {
        platform::InjectKey(VK_ESCAPE, true);
        platform::InjectKey(VK_ESCAPE, false);
    };
    auto plainSlash = [](HWND) {
        platform::InjectKey(VK_OEM_2, true);
        platform::InjectKey(VK_OEM_2, false);
    };
    // Enter and Escape are separate steps because the box opened by the step before has to be up
    // to receive them. Each must close it, and the slash without Alt must open nothing, so two
    // dialogs are recorded at the end.
    int code = Run({about(false), enter, about(true), escape, plainSlash,
                    [](HWND) {
                        EXPECT_EQ(platform::DialogsShown(), (std::vector<int>{103, 103}));
                    },
                    AltF4()});
    EXPECT_EQ(code, 0);
}

// Uses no fixture, so it selects the backend, sets the screen and resets the platform itself.
TEST(LauncherPlacement, CentresOnTheScreenWithinTheWorkArea) {
    platform::UseBackend(platform::BackendKind::Headless);
    platform::ResetForTests();
    platform::SetScreen(1024, 768);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Placed";
    RegisterClassExA(&wc);
    // Created at 10 by 10, so the width check below shows that placing the window also resizes it.
    HWND window = CreateWindowExA(0, "Placed", "", WS_POPUPWINDOW, CW_USEDEFAULT, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    struct Case {
        const char* name;
        RECT area;
        int w, h;
        int x, y;
    };
    // The window is centred on the screen first and moved only if it then crosses the work area.
    // With 800 wide and the area ending at 900, x starts at 112, the right edge would be 912, and
    // x becomes 100. With 1000 wide and the area starting at 100, x moves from 12 to 100, and the
    // left edge wins although the right side then sticks out. An empty work area is ignored.
    const Case cases[] = {
        {"wholeScreen", {0, 0, 1024, 768}, 300, 200, 362, 284},
        {"taskbarLeftFits", {100, 0, 1024, 768}, 300, 200, 362, 284},
        {"taskbarTopFits", {0, 40, 1024, 768}, 300, 200, 362, 284},
        {"taskbarLeftTooWide", {100, 0, 1024, 768}, 1000, 200, 100, 284},
        {"taskbarRightCrossed", {0, 0, 900, 768}, 800, 200, 100, 284},
        {"taskbarBottomCrossed", {0, 0, 1024, 700}, 300, 680, 362, 20},
        {"largerThanTheScreen", {0, 0, 1024, 768}, 1100, 200, 0, 284},
        {"noWorkArea", {0, 0, 0, 0}, 300, 200, 362, 284},
    };
    for (const Case& c : cases) {
        platform::SetWorkArea(c.area);
        launcher::CenterInWorkArea(window, GetDesktopWindow(), c.w, c.h);
        RECT r;
        GetWindowRect(window, &r);
        EXPECT_EQ(r.left, c.x) << c.name;
        EXPECT_EQ(r.top, c.y) << c.name;
        EXPECT_EQ(r.right - r.left, c.w) << c.name;
    }
    platform::ResetForTests();
}

} // namespace
