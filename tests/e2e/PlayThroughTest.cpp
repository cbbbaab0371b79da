// Whole play-throughs of the installed game, as a player plays them: the real host program with the
// real modules, driven only by mouse and keys from an input script, checked by its screenshots and
// by the files the game writes. The clicks are planned from the game's own geometry
// (tests/e2e/PlayerActions.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "common/SaveFile.h"
#include "object/track/TrackTypes.h"
#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/PlayScript.h"
#include "tests/e2e/PlayerActions.h"
#include "tests/e2e/ViewGeometry.h"
#include "tests/worlds/LoopPlanner.h"

using media::Surface;

namespace {

std::vector<std::filesystem::path> SavedLayouts(const InstalledGame& game) {
    std::vector<std::filesystem::path> saves;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(game.Path("Saves"), ignored)) {
        if (entry.path().extension() == ".sav") {
            saves.push_back(entry.path());
        }
    }
    return saves;
}

// New player, mission 1: from the splash to a completed mission, saved, reloaded.
TEST_F(PlayThrough, NewPlayerCompletesMissionOneSavesAndLoadsTheLayout) {
    Screen screen(_game, 640, 480);
    PlayScript script;
    ReachMainMenu(script, screen);
    OpenMission(script, screen, 1);

    script.Step("mission 1 is started");
    StartEntry(script, screen);
    script.Frames(20);
    PlayerView view(script, screen);
    view.Rest();
    script.Shot("ingame.png", [&screen](const Surface& shot) {
        const double tab =
            PictureShown(shot, screen.Picture("hud/tabtrack.pcx"), 25, screen.H() - 30, 2, 0xFF00FF);
        return tab > 0.8 ? "" : "the Tracks tab shows on only " + Percent(tab) + " of its place";
    });

    // The loop round the board's centre, wide enough that every piece can be seen from the
    // player's place with the view tilted down.
    LoopPlanner planner(-406.0f);
    planner.SetClickFilter(ClientAccepts(planner, screen));
    PlanRectangleLoop(planner, 3, 4);
    ASSERT_FALSE(planner.Failed()) << planner.Error();
    ASSERT_TRUE(planner.Closed());

    script.Step("the view is tilted down to the board");
    view.TiltDown();
    Catalogue catalogue(script, screen, view);
    ASSERT_TRUE(LayTrack(script, view, catalogue, planner));
    const float loopYaw = view.Geometry().Yaw();
    script.Shot("loop.png", [](const Surface&) { return std::string(); });

    script.Step("an engine and its coal car are bought on the loop");
    const Vector3 firstPiece = planner.Clicks().front()._position;
    catalogue.Choose(1, 0); // the first engine, 0000
    view.Face(firstPiece);
    std::optional<ScreenPoint> onTrack = view.Aim(firstPiece);
    ASSERT_TRUE(onTrack);
    script.Click(onTrack->_x, onTrack->_y);
    script.Frames(80);
    catalogue.Choose(2, 1); // its coal car, 0051
    script.Click(onTrack->_x, onTrack->_y);
    script.Frames(80);

    script.Step("the train is made faster and runs past every flag twice");
    for (int i = 0; i < 10; ++i) {
        script.Command(10);
    }
    script.Seconds(25.0);
    script.Shot("complete.png", DialogShown(screen, true, "no congratulations dialog"));

    script.Step("the dialog is closed and the layout saved from the run-time menu");
    CloseDialog(script, screen);
    SaveFromRuntimeMenu(script, screen);
    script.Shot("saved.png", DialogShown(screen, true, "no dialog after the save"));
    CloseDialog(script, screen);

    script.Step("the game is left from the run-time menu");
    LeaveFromRuntimeMenu(script, screen);
    script.Frames(20);
    OpenMission(script, screen, 1);
    script.Shot("stamped.png", [&screen](const Surface& shot) {
        const double stamp = PictureShown(shot, screen.Picture("hud/complete.pcx"), screen.OX() + 223,
                                          screen.OY() + 40, 2, 0xFF00FF);
        return stamp > 0.9 ? "" : "the completed stamp shows on only " + Percent(stamp) + " of mission 1";
    });

    script.Step("the saved layout is loaded from the level menu");
    ClickPicture(script, screen, "hud/load.pcx", 518, 5);
    script.Frames(3);
    script.Shot("listed.png", [&screen](const Surface& shot) {
        // The first row shows the save's description over the dialog's background.
        const PixelRect row{screen.OX() + 96, screen.OY() + 73, 502, 17};
        int text = 0;
        for (int y = row._y; y < row._y + row._height; ++y) {
            for (int x = row._x; x < row._x + row._width; ++x) {
                text += (shot.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
            }
        }
        return text > 40 ? "" : "the first row of the load dialog shows no text";
    });
    script.Click(screen.OX() + 96 + 100, screen.OY() + 73 + 8);
    ClickPicture(script, screen, "hud/ok.pcx", 576, 435);
    script.Frames(30);
    view.Rest();
    script.Shot("reloaded.png", [this, &screen](const Surface& shot) {
        // The view is the one the layout was saved in: the cash shows the saved balance.
        std::optional<Surface> saved = _game.Screenshot("saved.png");
        const PixelRect cash{screen.W() - 110, screen.H() - 35, 100, 25};
        const double changed = saved ? ShareChanged(shot, *saved, cash) : 1.0;
        return changed < 0.1 ? ""
                             : "the cash shown is not the saved layout's (" + Percent(changed) + " differs)";
    });
    view.FaceYaw(loopYaw);
    script.Shot("loaded.png", [this, &screen](const Surface& shot) {
        std::optional<Surface> laid = _game.Screenshot("loop.png");
        if (!laid) {
            return std::string("no screenshots of the layout before it was saved");
        }
        // The same view of the board as when the loop was finished, and the saved balance.
        const PixelRect view{40, 70, screen.W() - 200, screen.H() - 115};
        const double moved = ShareChanged(shot, *laid, view);
        return moved < 0.05
                   ? std::string()
                   : "the loaded layout differs from the laid one on " + Percent(moved) + " of the view";
    });
    script.Quit();

    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "mission1"));

    // The files the game wrote: the completion and the saved layout with every piece.
    const std::string progress = _game.Read("scripts/mission.usr").value_or("");
    EXPECT_EQ(Lines(progress, 1, 1).substr(0, 1), "1") << "mission 1 is marked completed:\n" << progress;
    const std::vector<std::filesystem::path> saves = SavedLayouts(_game);
    ASSERT_EQ(saves.size(), 1u) << "one layout was saved";
    std::ifstream save(saves[0], std::ios::binary);
    std::vector<char> head(sizeof(SaveFileHeader));
    save.read(head.data(), std::streamsize(head.size()));
    EXPECT_EQ(std::string(head.data(), 10), "ZQ5SAVE200");
}

// The share of pixels in the rectangle that are yellow (of the text's smoothed edges too): the settings
// screen draws its chosen options in yellow and the others in white.
double YellowShare(const Surface& shot, const PixelRect& rect) {
    int yellow = 0;
    for (int y = rect._y; y < rect._y + rect._height; ++y) {
        for (int x = rect._x; x < rect._x + rect._width; ++x) {
            const uint32_t c = shot.Pixel(x, y);
            const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            yellow += r > 180 && g > 180 && b < 90 ? 1 : 0;
        }
    }
    return double(yellow) / double(rect._width * rect._height);
}

// The settings screen's buttons by their labels: their places in the 640x480 design, each 95x20.
const std::map<std::string, std::pair<int, int>> OPTION_AT = {
    {"640x480", {180, 200}},        {"1024x768", {370, 200}},      {"Music Enabled", {180, 260}},
    {"Music Disabled", {275, 260}}, {"Sound Enabled", {180, 280}}, {"Sound Disabled", {275, 280}},
    {"Apply", {560, 320}}};

PixelRect OptionRect(const Screen& screen, const std::string& label) {
    const auto [x, y] = OPTION_AT.at(label);
    return {screen.OX() + x, screen.OY() + y, 95, 20};
}

void ClickOption(PlayScript& script, const Screen& screen, const std::string& label) {
    const PixelRect rect = OptionRect(screen, label);
    script.Click(rect._x + rect._width / 2, rect._y + rect._height / 2);
}

// Whether the chosen options of the settings screen show in yellow and the others do not.
ShotCheck OptionsChosen(Screen& screen, std::vector<std::string> chosen, std::vector<std::string> other) {
    return [&screen, chosen, other](const Surface& shot) {
        if (shot.Width() != screen.W() || shot.Height() != screen.H()) {
            return "the screenshot is " + std::to_string(shot.Width()) + "x" + std::to_string(shot.Height());
        }
        const double picture =
            PictureShown(shot, screen.Picture("hud/levelmenu.pcx"), screen.OX(), screen.OY(), 5);
        if (picture < 0.6) {
            return "the settings picture covers only " + Percent(picture) + " of its place";
        }
        for (const std::string& label : chosen) {
            if (YellowShare(shot, OptionRect(screen, label)) < 0.02) {
                return "\"" + label + "\" is not shown as chosen";
            }
        }
        for (const std::string& label : other) {
            if (YellowShare(shot, OptionRect(screen, label)) > 0.0) {
                return "\"" + label + "\" is shown as chosen";
            }
        }
        return std::string();
    };
}

// The credits from the main menu and back: the menu comes back without the splash.
TEST_F(PlayThrough, CreditsAndBackToTheMainMenu) {
    Screen screen(_game, 640, 480);
    PlayScript script;
    ReachMainMenu(script, screen);
    script.Step("Credits is clicked on the main menu");
    script.Click(screen.OX() + 537, screen.OY() + 330);
    script.Frames(3);
    script.Shot("credits.png", [&screen](const Surface& shot) {
        const double shown = PictureShown(shot, screen.Picture("hud/credits.pcx"), screen.OX(), screen.OY());
        return shown > 0.8 ? "" : "the credits cover only " + Percent(shown) + " of the screen";
    });
    script.Step("Back on the credits brings the main menu again");
    ClickPicture(script, screen, "hud/back.pcx", 13, 420);
    script.Move(screen.W() / 2, screen.H() / 2);
    script.Frames(3);
    script.Shot("menuagain.png", [&screen](const Surface& shot) {
        const double shown = PictureShown(shot, screen.Picture("hud/mainmenu.pcx"), screen.OX(), screen.OY());
        return shown > 0.9 ? "" : "the main menu covers only " + Percent(shown) + " of the screen";
    });
    script.Quit();
    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "credits"));
}

// Settings: the player picks 1024x768, turns music and sound off and applies; the interface moves to
// the middle of the larger screen, mission 2 is played at that size, and the choices are kept.
TEST_F(PlayThrough, SettingsAt1024x768ThenMissionTwoIsPlayedAtThatSize) {
    Screen small(_game, 640, 480);
    Screen large(_game, 1024, 768);
    PlayScript script;
    ReachMainMenu(script, small);

    script.Step("the settings screen is opened from the main menu");
    script.Click(small.OX() + 517, small.OY() + 225);
    script.Frames(3);
    script.Shot("settings.png", OptionsChosen(small, {"640x480", "Music Enabled", "Sound Enabled"},
                                              {"1024x768", "Music Disabled", "Sound Disabled"}));

    script.Step("1024x768, music off and sound off are chosen");
    for (const char* label : {"1024x768", "Music Disabled", "Sound Disabled"}) {
        ClickOption(script, small, label);
    }
    script.Frames(2);
    script.Shot("chosen.png", OptionsChosen(small, {"1024x768", "Music Disabled", "Sound Disabled"},
                                            {"640x480", "Music Enabled", "Sound Enabled"}));

    script.Step("Apply moves the screen to 1024x768 and keeps the settings open in its middle");
    ClickOption(script, small, "Apply");
    script.Move(large.W() / 2, large.H() / 2);
    script.Frames(4);
    script.Shot("applied.png", OptionsChosen(large, {"1024x768", "Music Disabled"}, {"640x480"}));

    script.Step("a second Apply returns to the main menu, centred");
    ClickOption(script, large, "Apply");
    script.Frames(4);
    script.Shot("mainmenu1024.png", [&large](const Surface& shot) {
        const double shown = PictureShown(shot, large.Picture("hud/mainmenu.pcx"), large.OX(), large.OY());
        return shown > 0.9
                   ? ""
                   : "the main menu picture covers only " + Percent(shown) + " of the screen's middle";
    });

    OpenMission(script, large, 2);
    script.Step("mission 2 is started at 1024x768");
    StartEntry(script, large);
    script.Frames(20);
    PlayerView view(script, large);
    view.Rest();
    script.Shot("ingame1024.png", [&large](const Surface& shot) {
        if (shot.Width() != 1024 || shot.Height() != 768) {
            return std::string("the game does not run at 1024x768");
        }
        const double tab =
            PictureShown(shot, large.Picture("hud/tabtrack.pcx"), 25, large.H() - 30, 2, 0xFF00FF);
        return tab > 0.8 ? "" : "the Tracks tab shows on only " + Percent(tab) + " of its place";
    });

    script.Step("a few track pieces are laid at 1024x768");
    LoopPlanner planner(-293.0f);
    planner.SetClickFilter(ClientAccepts(planner, large));
    PlanRectangleLoop(planner, 3, 4);
    ASSERT_FALSE(planner.Failed()) << planner.Error();
    view.TiltDown();
    script.Shot("board1024.png", [](const Surface&) { return std::string(); });
    Catalogue catalogue(script, large, view);
    int32_t chosen = 0;
    ASSERT_TRUE(LayPieces(script, view, catalogue, planner, 0, 3, chosen));
    script.Shot("laid1024.png", [this, &large](const Surface& shot) {
        std::optional<Surface> before = _game.Screenshot("board1024.png");
        if (!before) {
            return std::string("no screenshot of the board before the pieces");
        }
        // The pieces cost money: the cash at the bottom right of the large screen changes.
        const PixelRect cash{large.W() - 110, large.H() - 35, 100, 25};
        const double paid = ShareChanged(shot, *before, cash);
        return paid > 0.02 ? "" : "the cash did not change after laying track (" + Percent(paid) + ")";
    });

    script.Step("the layout is saved from the run-time menu in the middle of the large screen");
    SaveFromRuntimeMenu(script, large);
    script.Shot("saved1024.png", DialogShown(large, true, "no dialog after the save"));
    CloseDialog(script, large);
    LeaveFromRuntimeMenu(script, large);
    script.Frames(10);
    script.Quit();

    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "settings"));

    // The choices are kept for the next start, written whole.
    const std::string config = _game.Read("Bin/ferrolan.cfg").value_or("");
    for (const char* line :
         {"music_enabled 0\n", "sound_enabled 0\n", "screenwidth 1024\n", "screenheight 768\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line << "is not kept in:\n" << config;
    }
}

// From the main menu into mission 1 and its run-time menu's Save.
void SaveInMissionOne(PlayScript& script, Screen& screen) {
    OpenMission(script, screen, 1);
    script.Step("mission 1 is started and saved from the run-time menu");
    StartEntry(script, screen);
    script.Frames(20);
    SaveFromRuntimeMenu(script, screen);
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A save that cannot be written: the player sees no success and keeps the layout saved before.
TEST_F(PlayThrough, ASaveThatCannotBeWrittenShowsNoSuccessAndKeepsTheEarlierSave) {
    Screen screen(_game, 640, 480);
    {
        PlayScript first;
        ReachMainMenu(first, screen);
        SaveInMissionOne(first, screen);
        first.Shot("saved.png", DialogShown(screen, true, "no dialog after the first save"));
        first.Quit();
        ASSERT_EQ(_game.Play(first.Text()), 0) << _game.Output();
        ASSERT_TRUE(first.Verify(_game, "save-first"));
    }
    const std::vector<std::filesystem::path> before = SavedLayouts(_game);
    ASSERT_EQ(before.size(), 1u);
    const std::string earlier = FileBytes(before[0]);

    // The game names a save after the second it is made. Permissions do not stop a program run as
    // root (as the tests are), so every name the next run could choose is taken by a folder that
    // holds a file: the write fails for any user, and the earlier save stays where the player
    // keeps it.
    // A save made in the same second as the first would replace it: the next run saves in a later one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 900; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char name[64];
        std::snprintf(name, sizeof name, "%d%02d%02d%02d%02d%02d.sav", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        if (!std::filesystem::exists(_game.Path("Saves") / name)) {
            // Not empty, so that it cannot be removed to make room either.
            _game.Write("Saves/" + std::string(name) + "/taken", "");
        }
    }

    PlayScript script;
    ReachMainMenu(script, screen);
    SaveInMissionOne(script, screen);
    script.Shot("notsaved.png", DialogShown(screen, false, "a dialog shows after a save that failed"));
    script.Step("the game is left and the earlier save is still offered");
    LeaveFromRuntimeMenu(script, screen);
    script.Frames(20);
    OpenMission(script, screen, 1);
    ClickPicture(script, screen, "hud/load.pcx", 518, 5);
    script.Frames(3);
    script.Shot("stilllisted.png", [](const Surface& shot) {
        int text = 0;
        for (int y = 73; y < 90; ++y) {
            for (int x = 96; x < 598; ++x) {
                text += (shot.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
            }
        }
        return text > 40 ? "" : "the earlier save is not listed in the load dialog";
    });
    script.Quit();

    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "save-fails"));
    const std::vector<std::filesystem::path> after = SavedLayouts(_game);
    int files = 0;
    for (const auto& path : after) {
        files += std::filesystem::is_regular_file(path) ? 1 : 0;
    }
    EXPECT_EQ(files, 1) << "a save appeared although its place was taken";
    EXPECT_EQ(FileBytes(before[0]), earlier) << "the earlier save changed";
}

// A mission whose world file is gone: its start fails with a message and the level menu comes back.
TEST_F(PlayThrough, AMissionWithoutItsWorldFileDoesNotStartAndTheMenuComesBack) {
    std::error_code error;
    ASSERT_TRUE(std::filesystem::remove(_game.Path("Data/Data.rez/worlds/mission_03.dat"), error));
    Screen screen(_game, 640, 480);
    PlayScript script;
    ReachMainMenu(script, screen);
    OpenMission(script, screen, 3);
    script.Step("mission 3 is started without its world");
    StartEntry(script, screen);
    script.Move(screen.W() / 2, screen.H() / 2);
    script.Frames(20);
    script.Shot("nostart.png", [&screen](const Surface& shot) {
        const double shown =
            PictureShown(shot, screen.Picture("hud/mission_03.pcx"), screen.OX() + 223, screen.OY() + 40, 3);
        return shown > 0.6 ? ""
                           : "the level menu is not back (mission 3's picture covers " + Percent(shown) + ")";
    });
    script.Quit();

    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "no-world"));
    const std::string output = _game.Read("Bin/output.txt").value_or("");
    EXPECT_NE(output.find("mission_03.dat"), std::string::npos) << "no message names the world:\n" << output;
}

// A damaged settings file: the game starts with the defaults and writes the file whole when it ends.
TEST_F(PlayThrough, ADamagedSettingsFileGivesTheDefaultsAndIsWrittenWholeOnExit) {
    Screen screen(_game, 640, 480);
    // The file a game that found none writes when it ends: the defaults.
    {
        PlayScript first;
        ReachMainMenu(first, screen);
        first.Quit();
        ASSERT_EQ(_game.Play(first.Text()), 0) << _game.Output();
    }
    const std::string fresh = _game.Read("Bin/ferrolan.cfg").value_or("");
    ASSERT_NE(fresh.find("screenwidth 640\n"), std::string::npos) << fresh;
    std::string damaged = "screenwid\x01\xff\xfe th 9x9\nmusic_enabled \x7f\x80\n";
    damaged += std::string(3000, '\xee') + "\n#broken" + std::string(1, '\0') + "sound_enabled";
    _game.Write("Bin/ferrolan.cfg", damaged);

    PlayScript script;
    ReachMainMenu(script, screen);
    script.Shot("defaults.png", [](const Surface& shot) {
        return shot.Width() == 640 && shot.Height() == 480
                   ? ""
                   : "the game starts at " + std::to_string(shot.Width()) + "x" +
                         std::to_string(shot.Height());
    });
    script.Quit();

    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "damaged-settings"));
    EXPECT_EQ(_game.Read("Bin/ferrolan.cfg").value_or(""), fresh)
        << "the file is not the defaults written whole";
}

} // namespace
