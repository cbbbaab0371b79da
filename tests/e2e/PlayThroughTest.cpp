// Whole play-throughs of the installed game, as a player plays them: the real host program with the
// real modules, driven only by mouse and keys from an input script, checked by its screenshots and
// by the files the game writes. The clicks are planned from the game's own geometry: the pictures'
// sizes and the screens' layouts for buttons, the camera and the pick rules for the 3-D view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "common/SaveFile.h"
#include "engine/media/Pcx.h"
#include "object/track/TrackTypes.h"
#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/PlayScript.h"
#include "tests/e2e/ViewGeometry.h"
#include "tests/worlds/LoopPlanner.h"

namespace {

constexpr float SCROLL_STEP = 0.02f;
// The player's camera body stands here when a world is entered.
const Vector3 PLAYER_START(0.0f, 96.0f, 0.0f);

// The installed game's interface pictures and the screen they are drawn on.
class Screen {
public:
    Screen(const InstalledGame& game, int width, int height) : _game(game), _width(width), _height(height) {}

    int W() const { return _width; }
    int H() const { return _height; }
    int OX() const { return _width / 2 - 320; }
    int OY() const { return _height / 2 - 240; }

    const Surface& Picture(const std::string& name) {
        auto found = _pictures.find(name);
        if (found != _pictures.end()) {
            return found->second;
        }
        Surface picture;
        std::optional<std::string> bytes = _game.Read("Data/Data.rez/" + name);
        std::string error;
        if (bytes) {
            DecodePcx(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &picture, &error);
        }
        return _pictures.emplace(name, std::move(picture)).first->second;
    }
    // The centre of a picture drawn at (x, y) of the 640x480 design.
    std::pair<int, int> Centre(const std::string& name, int x, int y) {
        const Surface& p = Picture(name);
        return {OX() + x + p.Width() / 2, OY() + y + p.Height() / 2};
    }

private:
    const InstalledGame& _game;
    int _width;
    int _height;
    std::map<std::string, Surface> _pictures;
};

// The view as the client turns it: the test keeps the same angles the client does, frame by frame.
class PlayerView {
public:
    PlayerView(PlayScript& script, Screen& screen)
        : _script(script), _screen(screen), _geometry(screen.W(), screen.H(), PLAYER_START) {}

    const ViewGeometry& Geometry() const { return _geometry; }

    // Tilts the view down as far as it goes (the cursor at the bottom edge, right of the tabs).
    void TiltDown() {
        _script.Move(_screen.W() / 2, _screen.H() - 1);
        _script.Frames(60);
        Set(ScrollPitch(_geometry.Pitch(), SCROLL_STEP, 60), _geometry.Yaw());
        Rest();
    }
    // Turns the view towards the point (the cursor at the left or right edge for whole frames).
    void Face(const Vector3& point) {
        const float wanted = std::atan2(point.x - PLAYER_START.x, point.z - PLAYER_START.z);
        float turn = std::remainder(wanted - _geometry.Yaw(), 2.0f * 3.14159265f);
        const int frames = int(std::lround(std::fabs(turn) / SCROLL_STEP));
        if (frames == 0) {
            return;
        }
        const bool right = turn > 0.0f;
        _script.Move(right ? _screen.W() - 1 : 0, _screen.H() / 2);
        _script.Frames(frames);
        Set(_geometry.Pitch(), ScrollYaw(_geometry.Yaw(), right ? SCROLL_STEP : -SCROLL_STEP, frames));
        Rest();
    }
    // One frame right and one left: the catalogue closes, the view ends where it was.
    void Nudge() {
        _script.Move(_screen.W() - 1, _screen.H() / 2);
        _script.Frames(1);
        _script.Move(0, _screen.H() / 2);
        _script.Frames(1);
        Set(_geometry.Pitch(), ScrollYaw(ScrollYaw(_geometry.Yaw(), SCROLL_STEP, 1), -SCROLL_STEP, 1));
        Rest();
    }
    // Turns the view back to a yaw it had before.
    void FaceYaw(float yaw) { Face(PLAYER_START + Vector3(std::sin(yaw), 0.0f, std::cos(yaw)) * 100.0f); }
    // The cursor back in the middle of the view, and time for the turn to reach the camera.
    void Rest() {
        _script.Move(_screen.W() / 2, _screen.H() / 2);
        _script.Frames(6);
    }
    // The pixel to click for a point of the world; nothing when it falls where the interface is.
    std::optional<ScreenPoint> Aim(const Vector3& point) const {
        std::optional<ScreenPoint> p = _geometry.Project(point);
        if (!p || p->_x < 40 || p->_x > _screen.W() - 160 || p->_y < 70 || p->_y > _screen.H() - 45) {
            return std::nullopt;
        }
        return p;
    }

private:
    void Set(float pitch, float yaw) { _geometry.SetAngles(pitch, yaw); }

    PlayScript& _script;
    Screen& _screen;
    ViewGeometry _geometry;
};

// The build catalogue as a player uses it: hover a tab, scroll the list, click an item.
class Catalogue {
public:
    Catalogue(PlayScript& script, Screen& screen, PlayerView& view)
        : _script(script), _screen(screen), _view(view) {}

    // Tabs: 0 tracks, 1 trains, 2 cars; the item's position in its category's list.
    void Choose(int tab, int position) {
        const int tabWidth = _screen.Picture("hud/tabtrack.pcx").Width();
        const int tabX = 25 + tab * tabWidth;
        _script.Move(tabX + tabWidth / 2, _screen.H() - 12);
        _script.Frames(3);
        const Surface& panel = _screen.Picture("hud/encyc_background.pcx");
        const int x0 = tabX, y0 = _screen.H() - panel.Height() - 30;
        const int first = std::max(0, position - 2);
        for (int i = 0; i < first; ++i) {
            _script.Click(x0 + 23 + 101 - 8, y0 + 53 + 223 - 8); // the list's down arrow
        }
        _script.Click(x0 + 23 + 43, y0 + 53 + 29 + 73 * (position - first));
        _script.Frames(2);
        _view.Nudge();
    }

private:
    PlayScript& _script;
    Screen& _screen;
    PlayerView& _view;
};

// A laid piece's box as the engine tests rays against it: centred on the piece's position, turned
// by its yaw.
struct PieceBox {
    Vector3 _centre;
    Vector3 _half;
    float _yaw;

    // The point in the box's own frame.
    Vector3 Local(const Vector3& p) const {
        const Vector3 d = p - _centre;
        const float c = std::cos(_yaw), s = std::sin(_yaw);
        return Vector3(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
    }
    bool CoversGround(float x, float z, float margin) const {
        const Vector3 l = Local(Vector3(x, _centre.y, z));
        return std::fabs(l.x) <= _half.x + margin && std::fabs(l.z) <= _half.z + margin;
    }
    // Whether the segment from a to b passes through the box.
    bool Hit(const Vector3& a, const Vector3& b) const {
        const Vector3 la = Local(a), lb = Local(b);
        float t0 = 0.0f, t1 = 1.0f;
        const float from[3] = {la.x, la.y, la.z}, to[3] = {lb.x, lb.y, lb.z},
                    half[3] = {_half.x, _half.y, _half.z};
        for (int i = 0; i < 3; ++i) {
            const float d = to[i] - from[i];
            if (std::fabs(d) < 1e-6f) {
                if (std::fabs(from[i]) > half[i]) {
                    return false;
                }
                continue;
            }
            float near = (-half[i] - from[i]) / d, far = (half[i] - from[i]) / d;
            if (near > far) {
                std::swap(near, far);
            }
            t0 = std::max(t0, near);
            t1 = std::min(t1, far);
            if (t0 > t1) {
                return false;
            }
        }
        return true;
    }
};

// Click points a player's client accepts: the four slope probes around the point and the ray from
// the camera miss every laid piece, and the point shows in the open part of the view once the view
// is turned towards it.
LoopPlanner::ClickFilter ClientAccepts(const LoopPlanner& planner, const Screen& screen) {
    return [&planner, &screen](const Vector3& point) {
        for (const auto& piece : planner.Pieces()) {
            const PieceBox box{piece->_position, piece->_halfExtents, piece->_yaw};
            if (box.CoversGround(point.x, point.z, 3.0f) ||
                box.Hit(PLAYER_START, point + Vector3(0.0f, 0.05f, 0.0f))) {
                return false;
            }
        }
        ViewGeometry facing(screen.W(), screen.H(), PLAYER_START);
        facing.SetAngles(1.0f, std::atan2(point.x, point.z));
        std::optional<ScreenPoint> at = facing.Project(point);
        return at && at->_y >= 80 && at->_y <= screen.H() - 55;
    };
}

// A track type's place in the catalogue's track list (the reply lists them in id order).
int TrackPosition(int32_t type) {
    return type - TRACK_STRAIGHT_10;
}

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

std::string Lines(const std::string& text, int first, int count) {
    std::istringstream in(text);
    std::string line, out;
    for (int i = 0; std::getline(in, line); ++i) {
        if (i >= first && i < first + count) {
            out += line + "\n";
        }
    }
    return out;
}

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_game.Installed()) << _game.Error(); }

    InstalledGame _game;
};

// Skips the splash with three clicks and checks that the main menu is up.
void ReachMainMenu(PlayScript& script, Screen& screen) {
    script.Step("the splash is skipped by clicks");
    // The cursor starts in the screen's corner, where it would turn and tilt the view from the
    // first frame on (the view scrolls in the menus too): it goes to the middle at once.
    script.Move(screen.W() / 2, screen.H() / 2);
    script.Frames(10);
    for (int i = 0; i < 3; ++i) {
        script.Click(screen.W() / 2, screen.H() / 2);
        script.Frames(3);
    }
    script.Frames(5);
    script.Shot("mainmenu.png", [&screen](const Surface& shot) {
        const double shown = PictureShown(shot, screen.Picture("hud/mainmenu.pcx"), screen.OX(), screen.OY());
        return shown > 0.9 ? "" : "the main menu picture covers only " + Percent(shown) + " of the screen";
    });
}

// From the main menu to the level menu's entry `entry` in mission mode.
void OpenMission(PlayScript& script, Screen& screen, int entry) {
    script.Step("Missions is clicked on the main menu");
    script.Click(screen.OX() + 430, screen.OY() + 50);
    script.Frames(3);
    script.Step("the level menu steps to mission " + std::to_string(entry));
    for (int i = 0; i < entry; ++i) {
        auto [x, y] = screen.Centre("hud/missionnext.pcx", 167, 412);
        script.Click(x, y);
    }
    script.Frames(2);
    char picture[32];
    std::snprintf(picture, sizeof picture, "hud/mission_%02d.pcx", entry);
    const std::string name = picture;
    script.Shot("level" + std::to_string(entry) + ".png", [&screen, name](const Surface& shot) {
        const double shown = PictureShown(shot, screen.Picture(name), screen.OX() + 223, screen.OY() + 40, 3);
        return shown > 0.6 ? "" : name + " shows on only " + Percent(shown) + " of its place";
    });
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
