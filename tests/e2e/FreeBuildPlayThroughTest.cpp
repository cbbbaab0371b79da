// Free build as a player plays it in the installed game: the main menu's Free Build, the second
// landscape, unlimited funds in the cash display, a catalogue of engines, track and cars only, and
// a train running on a loop of straights and curves laid by clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WorldFile.h"
#include "engine/core/render/Terrain.h"
#include "object/track/TrackTypes.h"
#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/PlayScript.h"
#include "tests/e2e/PlayerActions.h"
#include "tests/e2e/ViewGeometry.h"
#include "tests/worlds/LoopPlanner.h"
#include "tests/worlds/MissionData.h"

using media::Surface;

using engine::Terrain;
using engine::WorldFile;

namespace {

constexpr int LANDSCAPE = 2;

// The cash display's glyphs: runs of columns holding text pixels (the white text drawn half
// see-through over the ground is light in every channel, the grass is not), each with its count
// of text pixels per column.
std::vector<std::vector<int>> CashGlyphs(const Surface& shot, const PixelRect& rect) {
    std::vector<std::vector<int>> glyphs;
    bool inGlyph = false;
    for (int x = rect._x; x < rect._x + rect._width; ++x) {
        int count = 0;
        for (int y = rect._y; y < rect._y + rect._height; ++y) {
            const uint32_t p = shot.Pixel(x, y);
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            count += r > 120 && g > 150 && b > 120 ? 1 : 0;
        }
        if (count > 0 && !inGlyph) {
            glyphs.emplace_back();
        }
        inGlyph = count > 0;
        if (inGlyph) {
            glyphs.back().push_back(count);
        }
    }
    return glyphs;
}

// "$99999.00": nine glyphs, five equal digits before the point and two equal ones after it.
std::string ShowsUnlimitedFunds(const Surface& shot, const Screen& screen) {
    std::vector<std::vector<int>> g = CashGlyphs(shot, PixelRect{screen.W() - 110, screen.H() - 35, 100, 25});
    // The point is a pixel or two and may fade into the ground: it is not counted.
    if (g.size() == 9 && g[6].size() <= 2) {
        g.erase(g.begin() + 6);
    }
    if (g.size() != 8) {
        return "the cash display shows " + std::to_string(g.size()) + " glyphs, not those of $99999.00";
    }
    for (int i = 2; i <= 5; ++i) {
        if (g[size_t(i)] != g[1]) {
            return "the cash display's digit " + std::to_string(i) + " is not the first one";
        }
    }
    if (g[6] != g[7] || g[6] == g[1]) {
        return std::string("the cash display's cents are not 00");
    }
    return "";
}

TEST_F(PlayThrough, FreeBuildOnLandscapeTwoRunsATrainOnALoop) {
    WorldFile file;
    Terrain terrain;
    std::string error;
    const std::vector<MissionRecord> missions = ReadMissionList().value_or(std::vector<MissionRecord>());
    ASSERT_EQ(int(missions.size()), MISSION_RECORDS);
    ASSERT_TRUE(LoadWorld(missions[LANDSCAPE]._world, &file, &terrain, &error)) << error;
    ASSERT_FALSE(file._terrain._boards.empty());
    const float ground = file._terrain._baseHeight + file._terrain._boards[0]._height;

    Screen screen(_game, 640, 480);
    PlayScript script;
    ReachMainMenu(script, screen);
    script.Step("Free Build is clicked on the main menu");
    script.Click(screen.OX() + 482, screen.OY() + 135);
    script.Frames(3);
    script.Step("the level menu steps to landscape 2");
    ClickPicture(script, screen, "hud/missionnext.pcx", 167, 412);
    script.Frames(2);
    script.Shot("landscape2.png", [&screen](const Surface& shot) {
        const double shown =
            PictureShown(shot, screen.Picture("hud/mission_02.pcx"), screen.OX() + 223, screen.OY() + 40, 3);
        return shown > 0.6 ? "" : "landscape 2's picture shows on only " + Percent(shown) + " of its place";
    });
    script.Step("landscape 2 is started");
    StartEntry(script, screen);
    script.Frames(20);
    PlayerView view(script, screen);
    view.Rest();
    script.Shot("freebuild.png", [&screen](const Surface& shot) {
        const char* tabs[] = {"hud/tabtrack.pcx", "hud/tabtrain.pcx", "hud/tabcars.pcx"};
        const int tabWidth = screen.Picture(tabs[0]).Width();
        for (int k = 0; k < Catalogue::TAB_COUNT; ++k) {
            const double tab =
                PictureShown(shot, screen.Picture(tabs[k]), 25 + k * tabWidth, screen.H() - 30, 2, 0xFF00FF);
            if (tab < 0.8) {
                return std::string(tabs[k]) + " shows on only " + Percent(tab) + " of its place";
            }
        }
        // No fourth tab, for accessories or anything else, stands right of the three.
        for (const char* name : tabs) {
            const double tab = PictureShown(shot, screen.Picture(name), 25 + Catalogue::TAB_COUNT * tabWidth,
                                            screen.H() - 30, 2, 0xFF00FF);
            if (tab > 0.3) {
                return "a fourth tab like " + std::string(name) + " stands right of the three";
            }
        }
        return ShowsUnlimitedFunds(shot, screen);
    });

    Catalogue catalogue(script, screen, view);

    LoopPlanner planner(ground);
    planner.SetClickFilter(ClientAccepts(planner, screen));
    PlanRectangleLoop(planner, 3, 4);
    ASSERT_FALSE(planner.Failed()) << planner.Error();
    ASSERT_TRUE(planner.Closed());

    script.Step("the view is tilted down to the board");
    view.TiltDown();
    ASSERT_TRUE(LayTrack(script, view, catalogue, planner));

    script.Step("an engine is bought on the loop and made faster");
    const Vector3 firstPiece = planner.Clicks().front()._position;
    catalogue.Choose(1, 0);
    view.Face(firstPiece);
    std::optional<ScreenPoint> onTrack = view.Aim(firstPiece);
    ASSERT_TRUE(onTrack);
    script.Click(onTrack->_x, onTrack->_y);
    script.Frames(40);
    const PixelRect world{40, 70, screen.W() - 200, screen.H() - 115};
    script.Shot("train.png", [](const Surface&) { return std::string(); });
    script.Step("the train is made faster and runs off along the loop");
    for (int i = 0; i < 5; ++i) {
        script.Command(10);
    }
    script.Seconds(1.0);
    script.Shot("train-later.png", [this, world](const Surface& shot) {
        std::optional<Surface> earlier = _game.Screenshot("train.png");
        const double moved = earlier ? ShareChanged(shot, *earlier, world) : 0.0;
        return moved > 0.002 ? "" : "nothing moved on the track (" + Percent(moved) + " changed)";
    });
    script.Quit();
    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "freebuild"));
}

} // namespace
