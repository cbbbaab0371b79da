// What every play-through does as a player does it: the installed game's interface pictures and
// where they stand on the screen, the view turned by edge scrolling as the client turns it, the
// build catalogue used through its tabs and list, and the way from the splash to a level menu entry.
// The clicks are planned from the game's own geometry: the pictures' sizes and the screens'
// layouts for buttons, the camera and the pick rules for the 3-D view.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/media/Surface.h"
#include "engine/sdk/Types.h"
#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/PlayScript.h"
#include "tests/e2e/ViewGeometry.h"
#include "tests/worlds/LoopPlanner.h"

constexpr float SCROLL_STEP = 0.02f;
// The player's camera body stands here when a world is entered.
const Vector3 PLAYER_START(0.0f, 96.0f, 0.0f);
// The bottom edge tilts the view only right of this x (of the tutorial's limit while it runs),
// so that the tabs at the bottom left can be used.
constexpr int BOTTOM_SCROLL_FROM = 286;
constexpr int TUTORIAL_BOTTOM_SCROLL_FROM = 358;

// The installed game's interface pictures and the screen they are drawn on.
class Screen {
public:
    Screen(const InstalledGame& game, int width, int height) : _game(game), _width(width), _height(height) {}

    int W() const { return _width; }
    int H() const { return _height; }
    int OX() const { return _width / 2 - 320; }
    int OY() const { return _height / 2 - 240; }

    // The picture of the game's archive folder (empty when it is missing).
    const media::Surface& Picture(const std::string& name);
    // The centre of a picture drawn at (x, y) of the 640x480 design.
    std::pair<int, int> Centre(const std::string& name, int x, int y);

private:
    const InstalledGame& _game;
    int _width;
    int _height;
    std::map<std::string, media::Surface> _pictures;
};

// The view as the client turns it: the test keeps the same angles the client does, frame by frame.
class PlayerView {
public:
    // `bottomFrom`: the x right of which the bottom edge tilts the view.
    PlayerView(PlayScript& script, Screen& screen, int bottomFrom = BOTTOM_SCROLL_FROM)
        : _script(script), _screen(screen), _geometry(screen.W(), screen.H(), PLAYER_START),
          _bottomFrom(bottomFrom) {}

    const ViewGeometry& Geometry() const { return _geometry; }

    // Tilts the view down as far as it goes (the cursor at the bottom edge, right of the tabs).
    void TiltDown();
    // The cursor at an edge for whole frames: dx, dy are -1, 0 or 1 (left/up, none, right/down).
    void Scroll(int dx, int dy, int frames);
    // Turns the view towards the point (the cursor at the left or right edge for whole frames).
    void Face(const Vector3& point);
    // One frame right and one left: the catalogue closes, the view ends where it was.
    void Nudge();
    // Turns the view back to a yaw it had before.
    void FaceYaw(float yaw);
    // The cursor back in the middle of the view, and time for the turn to reach the camera.
    void Rest();
    // The pixel to click for a point of the world; nothing when it falls where the interface is.
    std::optional<ScreenPoint> Aim(const Vector3& point) const;

private:
    void Set(float pitch, float yaw) { _geometry.SetAngles(pitch, yaw); }

    PlayScript& _script;
    Screen& _screen;
    ViewGeometry _geometry;
    int _bottomFrom;
};

// The build catalogue as a player uses it: hover a tab, scroll the list, click an item.
class Catalogue {
public:
    Catalogue(PlayScript& script, Screen& screen, PlayerView& view)
        : _script(script), _screen(screen), _view(view) {}

    // Tabs: 0 tracks, 1 trains, 2 cars.
    static constexpr int TAB_COUNT = 3;
    // The point on a tab that opens its category.
    std::pair<int, int> TabPoint(int tab);
    // Opens the category by hovering its tab.
    void Open(int tab);
    // Chooses the item at its position in its category's list, then closes the catalogue.
    void Choose(int tab, int position);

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
    Vector3 Local(const Vector3& p) const;
    bool CoversGround(float x, float z, float margin) const;
    // Whether the segment from a to b passes through the box.
    bool Hit(const Vector3& a, const Vector3& b) const;
};

// Click points a player's client accepts: the four slope probes around the point and the ray from
// the camera miss every laid piece, and the point shows in the open part of the view once the view
// is turned towards it.
LoopPlanner::ClickFilter ClientAccepts(const LoopPlanner& planner, const Screen& screen);

// A track type's place in the catalogue's track list (the reply lists them in id order).
int TrackPosition(int32_t type);

// Clicks the middle of a picture drawn at (x, y) of the 640x480 design.
void ClickPicture(PlayScript& script, Screen& screen, const std::string& name, int x, int y);
// The dialog box's OK button.
void CloseDialog(PlayScript& script, Screen& screen);
// Whether the dialog box's picture covers its place (wanted) or not; `what` is the failure.
ShotCheck DialogShown(Screen& screen, bool wanted, const std::string& what);

// The run-time menu opened with Escape and its Save clicked; the cursor back in the middle for the
// dialog that follows.
void SaveFromRuntimeMenu(PlayScript& script, Screen& screen);
// The run-time menu opened with Escape and the game left from it.
void LeaveFromRuntimeMenu(PlayScript& script, Screen& screen);

// Skips the splash with three clicks and checks that the main menu is up.
void ReachMainMenu(PlayScript& script, Screen& screen);
// From the main menu to the level menu's entry `entry` in mission mode.
void OpenMission(PlayScript& script, Screen& screen, int entry);
// The level menu's start button.
void StartEntry(PlayScript& script, Screen& screen);

// The planned pieces [first, last) laid by a click each, the item chosen in the catalogue whenever
// the type changes (`chosen`: the type chosen so far, 0 for none), the view turned towards each point
// first. Fails for a point the player cannot click.
::testing::AssertionResult LayPieces(PlayScript& script, PlayerView& view, Catalogue& catalogue,
                                     const LoopPlanner& planner, size_t first, size_t last, int32_t& chosen);
// Every planned piece laid so.
::testing::AssertionResult LayTrack(PlayScript& script, PlayerView& view, Catalogue& catalogue,
                                    const LoopPlanner& planner);

// `count` lines of the text from line `first` on (counted from 0), each with its line feed.
std::string Lines(const std::string& text, int first, int count);

// A play-through on a freshly installed game.
class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_game.Installed()) << _game.Error(); }

    InstalledGame _game;
};
