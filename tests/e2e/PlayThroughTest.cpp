// Whole play-throughs of the installed game, as a player plays them: the real host program with the
// real modules, driven only by mouse and keys from an input script, checked by its screenshots and
// by the files the game writes. The clicks are planned from the game's own geometry
// (tests/e2e/PlayerActions.h).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "common/SaveFile.h"
#include "object/track/TrackTypes.h"
#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/PlayScript.h"
#include "tests/e2e/PlayerActions.h"
#include "tests/e2e/ViewGeometry.h"
#include "tests/worlds/LoopPlanner.h"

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
    {
        auto [x, y] = screen.Centre("hud/start.pcx", 371, 392);
        script.Click(x, y);
    }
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
    int32_t chosen = 0;
    int laid = 0;
    for (const TrackClick& click : planner.Clicks()) {
        script.Step("track piece " + std::to_string(laid + 1) + " is laid");
        if (click._type != chosen) {
            catalogue.Choose(0, TrackPosition(click._type));
            chosen = click._type;
        }
        view.Face(click._point);
        std::optional<ScreenPoint> at = view.Aim(click._point);
        ASSERT_TRUE(at) << "piece " << laid << " at (" << click._point.x << ", " << click._point.z
                        << ") cannot be clicked from the player's place";
        script.Click(at->_x, at->_y);
        script.Frames(3);
        view.Rest();
        ++laid;
    }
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
    script.Shot("complete.png", [&screen](const Surface& shot) {
        const double shown =
            PictureShown(shot, screen.Picture("hud/db_bg.pcx"), screen.OX() + 180, screen.OY() + 165, 4);
        return shown > 0.5 ? "" : "no congratulations dialog (its picture covers " + Percent(shown) + ")";
    });

    script.Step("the dialog is closed and the layout saved from the run-time menu");
    {
        auto [x, y] = screen.Centre("hud/db_ok.pcx", 180 + 90, 165 + 115);
        script.Click(x, y);
    }
    script.Key("Escape");
    script.Frames(3);
    {
        auto [x, y] = screen.Centre("hud/save.pcx", 450, 426);
        script.Click(x, y);
    }
    script.Move(screen.W() / 2, screen.H() / 2);
    script.Frames(10);
    script.Shot("saved.png", [&screen](const Surface& shot) {
        const double shown =
            PictureShown(shot, screen.Picture("hud/db_bg.pcx"), screen.OX() + 180, screen.OY() + 165, 4);
        return shown > 0.5 ? "" : "no dialog after the save (its picture covers " + Percent(shown) + ")";
    });
    {
        auto [x, y] = screen.Centre("hud/db_ok.pcx", 180 + 90, 165 + 115);
        script.Click(x, y);
    }

    script.Step("the game is left from the run-time menu");
    script.Key("Escape");
    script.Frames(3);
    script.Click(screen.OX() + 150, screen.OY() + 450);
    script.Frames(20);
    OpenMission(script, screen, 1);
    script.Shot("stamped.png", [&screen](const Surface& shot) {
        const double stamp = PictureShown(shot, screen.Picture("hud/complete.pcx"), screen.OX() + 223,
                                          screen.OY() + 40, 2, 0xFF00FF);
        return stamp > 0.9 ? "" : "the completed stamp shows on only " + Percent(stamp) + " of mission 1";
    });

    script.Step("the saved layout is loaded from the level menu");
    {
        auto [x, y] = screen.Centre("hud/load.pcx", 518, 5);
        script.Click(x, y);
    }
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
    {
        auto [x, y] = screen.Centre("hud/ok.pcx", 576, 435);
        script.Click(x, y);
    }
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

} // namespace
