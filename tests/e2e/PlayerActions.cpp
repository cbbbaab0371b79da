/*
 * Turns a player's moves into cursor moves, clicks and waits handed to a PlayScript, with checks
 * on screenshots along the way. Each turn of the view goes two ways: the script holds the cursor
 * at an edge for some frames, and PlayerView applies the same frames to its own angles. Aim then
 * projects world points through those angles, so a turn scripted outside PlayerView would make
 * later clicks miss. Piece laying ties this together: choose in the catalogue, face the point,
 * aim, click.
 */
#include "tests/e2e/PlayerActions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/media/Pcx.h"
#include "object/track/TrackTypes.h"

using media::DecodePcx;
using media::Surface;

// Reads and decodes a picture on first use, then answers from the map. References stay valid as
// more pictures are added, because std::map does not move its elements. A picture that cannot be
// read is cached as well, so it is not tried again.
const Surface& Screen::Picture(const std::string& name) {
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

// On a 1024x768 screen the 640x480 design starts at (192, 144), so a 60x20 picture at (100, 50)
// has its centre at (322, 204).
std::pair<int, int> Screen::Centre(const std::string& name, int x, int y) {
    const Surface& p = Picture(name);
    return {OX() + x + p.Width() / 2, OY() + y + p.Height() / 2};
}

void PlayerView::TiltDown() {
    Scroll(0, 1, 60);
}

void PlayerView::Scroll(int dx, int dy, int frames) {
    // Along the bottom edge the cursor stays right of the tabs, where the edge tilts the view.
    const int middle = std::max(_screen.W() / 2, _bottomFrom + 40);
    const int x = dx < 0 ? 0 : (dx > 0 ? _screen.W() - 1 : middle);
    const int y = dy < 0 ? 0 : (dy > 0 ? _screen.H() - 1 : _screen.H() / 2);
    _script.Move(x, y);
    _script.Frames(frames);
    // The frame count must equal the one given to the script, or the kept angles drift from the
    // client's.
    Set(ScrollPitch(_geometry.Pitch(), SCROLL_STEP * float(dy), frames),
        ScrollYaw(_geometry.Yaw(), SCROLL_STEP * float(dx), frames));
    Rest();
}

void PlayerView::Face(const Vector3& point) {
    // Yaw 0 looks along +z and grows towards +x, hence x before z; the point's height plays no
    // part.
    const float wanted = std::atan2(point.x - PLAYER_START.x, point.z - PLAYER_START.z);
    // The remainder picks the shorter way round: from yaw -3.0 to 3.0 the difference of 6.0
    // becomes about -0.28, a left turn of 14 frames.
    float turn = std::remainder(wanted - _geometry.Yaw(), 2.0f * 3.14159265f);
    // Only whole frames can be scrolled, so the view may end up to half a step (0.01) off the
    // wanted yaw.
    const int frames = int(std::lround(std::fabs(turn) / SCROLL_STEP));
    if (frames == 0) {
        return;
    }
    const bool right = turn > 0.0f;
    _script.Move(right ? _screen.W() - 1 : 0, _screen.H() / 2);
    _script.Frames(frames);
    // Keeps the yaw those whole frames reach, not the wanted one, so that Aim projects from where
    // the view really is.
    Set(_geometry.Pitch(), ScrollYaw(_geometry.Yaw(), right ? SCROLL_STEP : -SCROLL_STEP, frames));
    Rest();
}

void PlayerView::Nudge() {
    _script.Move(_screen.W() - 1, _screen.H() / 2);
    _script.Frames(1);
    _script.Move(0, _screen.H() / 2);
    _script.Frames(1);
    // Both steps are replayed in the script's order, so the kept yaw goes through the same
    // arithmetic as the two scripted frames.
    Set(_geometry.Pitch(), ScrollYaw(ScrollYaw(_geometry.Yaw(), SCROLL_STEP, 1), -SCROLL_STEP, 1));
    Rest();
}

void PlayerView::FaceYaw(float yaw) {
    // Any distance would do, since Face uses only the direction; its rounding to whole frames
    // applies here too.
    Face(PLAYER_START + Vector3(std::sin(yaw), 0.0f, std::cos(yaw)) * 100.0f);
}

void PlayerView::Rest() {
    // The middle touches no edge, so these frames turn nothing and the kept angles stay as they
    // are.
    _script.Move(_screen.W() / 2, _screen.H() / 2);
    _script.Frames(6);
}

std::optional<ScreenPoint> PlayerView::Aim(const Vector3& point) const {
    std::optional<ScreenPoint> p = _geometry.Project(point);
    // On a 1024x768 screen this accepts x from 40 to 864 and y from 70 to 723.
    if (!p || p->_x < 40 || p->_x > _screen.W() - 160 || p->_y < 70 || p->_y > _screen.H() - 45) {
        return std::nullopt;
    }
    return p;
}

std::pair<int, int> Catalogue::TabPoint(int tab) {
    const int tabWidth = _screen.Picture("hud/tabtrack.pcx").Width();
    return {25 + tab * tabWidth + tabWidth / 2, _screen.H() - 12};
}

void Catalogue::Open(int tab) {
    auto [x, y] = TabPoint(tab);
    _script.Move(x, y);
    _script.Frames(3);
}

void Catalogue::Choose(int tab, int position) {
    Open(tab);
    const int tabX = 25 + tab * _screen.Picture("hud/tabtrack.pcx").Width();
    const Surface& panel = _screen.Picture("hud/encyc_background.pcx");
    const int x0 = tabX, y0 = _screen.H() - panel.Height() - 30;
    // The wanted item ends up in the third row at the latest: position 5 takes three arrow clicks
    // and is then clicked in row 2, 146 pixels below the first. Positions 0 to 2 need no
    // scrolling. The count holds only if the list starts at its top and moves one item per click.
    const int first = std::max(0, position - 2);
    for (int i = 0; i < first; ++i) {
        _script.Click(x0 + 23 + 101 - 8, y0 + 53 + 223 - 8); // the list's down arrow
    }
    _script.Click(x0 + 23 + 43, y0 + 53 + 29 + 73 * (position - first));
    _script.Frames(2);
    // Closing goes through the view, so the two scroll frames are also counted in its angles.
    _view.Nudge();
}

Vector3 PieceBox::Local(const Vector3& p) const {
    // Undoes the box's yaw about the vertical axis. The box's own z axis points along (sin yaw,
    // cos yaw) in world x and z, the same convention as the view's yaw.
    const Vector3 d = p - _centre;
    const float c = std::cos(_yaw), s = std::sin(_yaw);
    return Vector3(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
}

bool PieceBox::CoversGround(float x, float z, float margin) const {
    // The box's own height is passed in, so only x and z decide.
    const Vector3 l = Local(Vector3(x, _centre.y, z));
    return std::fabs(l.x) <= _half.x + margin && std::fabs(l.z) <= _half.z + margin;
}

bool PieceBox::Hit(const Vector3& a, const Vector3& b) const {
    const Vector3 la = Local(a), lb = Local(b);
    // t0 to t1 is the part of the segment still inside all the slabs tested so far, as fractions
    // from a to b. For a half width of 5 and a run from -10 to 10, the x slab leaves 0.25 to 0.75.
    // A segment that starts inside or only touches the box counts as a hit.
    float t0 = 0.0f, t1 = 1.0f;
    const float from[3] = {la.x, la.y, la.z}, to[3] = {lb.x, lb.y, lb.z},
                half[3] = {_half.x, _half.y, _half.z};
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        // A segment parallel to this slab would divide by almost zero; it lies either wholly
        // between the two faces or wholly outside them.
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(from[i]) > half[i]) {
                return false;
            }
            continue;
        }
        float near = (-half[i] - from[i]) / d, far = (half[i] - from[i]) / d;
        // A segment running towards the negative side meets the far face first.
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

LoopPlanner::ClickFilter ClientAccepts(const LoopPlanner& planner, const Screen& screen) {
    // Planner and screen are held by reference and must outlive the filter. The pieces are read at
    // each call, so those added since the filter was made count too.
    return [&planner, &screen](const Vector3& point) {
        for (const auto& piece : planner.Pieces()) {
            const PieceBox box{piece->_position, piece->_halfExtents, piece->_yaw};
            if (box.CoversGround(point.x, point.z, 3.0f) ||
                box.Hit(PLAYER_START, point + Vector3(0.0f, 0.05f, 0.0f))) {
                return false;
            }
        }
        ViewGeometry facing(screen.W(), screen.H(), PLAYER_START);
        // The angle is taken straight from the point because PLAYER_START has x and z of 0; Face
        // subtracts them. The pitch is fixed at 1.0, so the answer holds for a view tilted that
        // far.
        facing.SetAngles(1.0f, std::atan2(point.x, point.z));
        std::optional<ScreenPoint> at = facing.Project(point);
        // These limits are ten pixels tighter than Aim's at top and bottom, which leaves room for
        // Face's rounding. x needs no test, as the view faces the point.
        return at && at->_y >= 80 && at->_y <= screen.H() - 55;
    };
}

int TrackPosition(int32_t type) {
    // Relies on the track ids being consecutive from TRACK_STRAIGHT_10, which takes position 0.
    return type - TRACK_STRAIGHT_10;
}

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
    // The check keeps a reference to the screen, which must live until the check has run.
    script.Shot("mainmenu.png", [&screen](const Surface& shot) {
        const double shown = PictureShown(shot, screen.Picture("hud/mainmenu.pcx"), screen.OX(), screen.OY());
        return shown > 0.9 ? "" : "the main menu picture covers only " + Percent(shown) + " of the screen";
    });
}

void OpenMission(PlayScript& script, Screen& screen, int entry) {
    script.Step("Missions is clicked on the main menu");
    script.Click(screen.OX() + 430, screen.OY() + 50);
    script.Frames(3);
    script.Step("the level menu steps to mission " + std::to_string(entry));
    // Entries count from 0, so entry 0 needs no click and entry 3 needs three.
    for (int i = 0; i < entry; ++i) {
        ClickPicture(script, screen, "hud/missionnext.pcx", 167, 412);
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

void StartEntry(PlayScript& script, Screen& screen) {
    ClickPicture(script, screen, "hud/start.pcx", 371, 392);
}

::testing::AssertionResult LayPieces(PlayScript& script, PlayerView& view, Catalogue& catalogue,
                                     const LoopPlanner& planner, size_t first, size_t last, int32_t& chosen) {
    // A `last` beyond the planned clicks is cut to their number.
    for (size_t i = first; i < last && i < planner.Clicks().size(); ++i) {
        const TrackClick& click = planner.Clicks()[i];
        script.Step("track piece " + std::to_string(i + 1) + " is laid");
        // The caller keeps `chosen` between calls, so a later batch of the same type skips the
        // catalogue.
        if (click._type != chosen) {
            catalogue.Choose(0, TrackPosition(click._type));
            chosen = click._type;
        }
        // Facing comes after the catalogue, whose closing moves the view, and before Aim, which
        // needs the final angles.
        view.Face(click._point);
        std::optional<ScreenPoint> at = view.Aim(click._point);
        if (!at) {
            return ::testing::AssertionFailure()
                   << "piece " << i << " at (" << click._point.x << ", " << click._point.z
                   << ") cannot be clicked from the player's place";
        }
        script.Click(at->_x, at->_y);
        script.Frames(3);
        view.Rest();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LayTrack(PlayScript& script, PlayerView& view, Catalogue& catalogue,
                                    const LoopPlanner& planner) {
    int32_t chosen = 0;
    return LayPieces(script, view, catalogue, planner, 0, planner.Clicks().size(), chosen);
}

void ClickPicture(PlayScript& script, Screen& screen, const std::string& name, int x, int y) {
    auto [cx, cy] = screen.Centre(name, x, y);
    script.Click(cx, cy);
}

void CloseDialog(PlayScript& script, Screen& screen) {
    // The dialog stands at (180, 165), as in DialogShown; the button is 90 right of and 115 below
    // that corner.
    ClickPicture(script, screen, "hud/db_ok.pcx", 180 + 90, 165 + 115);
}

void SaveFromRuntimeMenu(PlayScript& script, Screen& screen) {
    script.Key("Escape");
    script.Frames(3);
    ClickPicture(script, screen, "hud/save.pcx", 450, 426);
    script.Move(screen.W() / 2, screen.H() / 2);
    script.Frames(10);
}

void LeaveFromRuntimeMenu(PlayScript& script, Screen& screen) {
    script.Key("Escape");
    script.Frames(3);
    script.Click(screen.OX() + 150, screen.OY() + 450);
}

ShotCheck DialogShown(Screen& screen, bool wanted, const std::string& what) {
    return [&screen, wanted, what](const Surface& shot) {
        const double shown =
            PictureShown(shot, screen.Picture("hud/db_bg.pcx"), screen.OX() + 180, screen.OY() + 165, 4);
        // With `wanted` false the test is reversed: a share of 0.8 then fails and 0.5 or less
        // passes.
        return (shown > 0.5) == wanted ? "" : what + " (the dialog's picture covers " + Percent(shown) + ")";
    };
}

std::string Lines(const std::string& text, int first, int count) {
    std::istringstream in(text);
    std::string line, out;
    for (int i = 0; std::getline(in, line); ++i) {
        // Lines("a\nb\nc", 1, 5) gives "b\nc\n": a range past the end yields fewer lines, and a
        // last line without a line feed gains one.
        if (i >= first && i < first + count) {
            out += line + "\n";
        }
    }
    return out;
}
