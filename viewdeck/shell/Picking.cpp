// Clicks and moves in the 3-D view: what lies under the cursor, whether the ground there is flat
// enough, and the requests a click makes by the placement mode.
#include <cstdlib>
#include <string>

#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/screens/MessageLine.h"
#include "viewdeck/screens/TutorialScreen.h"
#include "viewdeck/shell/ClientShell.h"
#include "viewdeck/shell/PickRules.h"
#include "viewdeck/shell/TutorialSteps.h"

namespace {

// Shared by the cursor rays and the slope probes, so both meet the same kinds of surface.
constexpr uint32_t PICK_FLAGS = INTERSECT_WORLD | INTERSECT_OBJECTS | INTERSECT_HPOLY;
constexpr int PICK_RAYS = 4;
constexpr float RAY_OFFSET = 0.1f;
constexpr float RAY_LENGTH = 100000.0f;
// The slope probes: 2 units around the point, from 20 above to 5 below.
constexpr float PROBE_DISTANCE = 2.0f;
constexpr float PROBE_ABOVE = 20.0f;
constexpr float PROBE_BELOW = 5.0f;
constexpr int TRACK_ITEM_FIRST_PIECE = 1000;
constexpr Vector3 HOVER_COLOUR(0.0f, 171.0f, 207.0f);

// A vector of length 0 comes back unchanged, which avoids a division by zero.
Vector3 Normalised(const Vector3& v) {
    const float length = v.Mag();
    return length > 0.0f ? v * (1.0f / length) : v;
}

// The decimal item id at the start of a catalogue item's name.
int32_t ItemIdOf(const std::string& name) {
    // Parsing stops at the first character that is not a digit, so "1000 Straight" gives 1000. A
    // name without a leading number gives 0.
    return int32_t(std::strtol(name.c_str(), nullptr, 10));
}

} // namespace

// False with a hit means a ground polygon won. True means either that an object won or that no ray
// counted; in the second case point and object keep the caller's values, so callers set object to
// 0 first and test it. Without a camera or player the result is false and nothing is written.
bool ClientShell::PickWorldPoint(int x, int y, Vector3* point, ObjectHandle* object) {
    const ObjectHandle camera = _cameras.GetCameraObject();
    const ObjectHandle player = g_client->GetClientObject();
    if (!camera || !player) {
        return false;
    }
    // The rays start where the view is seen from: the camera (on the player in the follow view).
    Vector3 eye;
    Rotation rotation;
    g_client->GetObjectPos(camera, &eye);
    g_client->GetObjectRotation(camera, &rotation);
    Vector3 up, right, forward;
    g_client->GetRotationVectors(rotation, &up, &right, &forward);
    up = Normalised(up);
    right = Normalised(right);
    // One ray through the cursor and three shifted by 0.1 up, down and right. The highest counting
    // hit of the four wins.
    const Vector3 offsets[PICK_RAYS] = {Vector3(), up * RAY_OFFSET, up * -RAY_OFFSET, right * RAY_OFFSET};

    const Vector3 p = g_client->CameraPointToWorld(camera, x, y);
    // The direction is not normalised, so the ray's real length is 100000 times the distance from
    // the eye to p. Adding the same offset to both ends keeps the four rays parallel.
    const Vector3 d = p - eye;
    IntersectResult results[PICK_RAYS];
    HitCount counts[PICK_RAYS];
    float ys[PICK_RAYS];
    for (int r = 0; r < PICK_RAYS; ++r) {
        IntersectQuery query;
        query._from = p + offsets[r];
        query._to = p + d * RAY_LENGTH + offsets[r];
        query._flags = PICK_FLAGS;
        const bool hit = g_client->IntersectSegment(&query, &results[r]);
        ys[r] = results[r]._point.y;
        // A missed ray gets HitCount::None, so PickWinner never compares its height.
        counts[r] = CountHit(hit, ys[r], _minPlaceHeight);
    }
    const size_t winner = PickWinner(counts, ys, PICK_RAYS);
    // PickWinner returns the count itself when no hit counts, so this test must come before
    // results is indexed.
    if (winner == PICK_RAYS) {
        return true;
    }
    *point = results[winner]._point;
    *object = results[winner]._object;
    // A low hit is moved up to where the middle ray crosses the base height. With a lowest placing
    // height of 0, a hit at -61 is low and one at -30 does not count. The walk needs a start at or
    // above the base, as from below it would stop at its first step. If it finds no crossing, the
    // hit's own point stays.
    if (counts[winner] == HitCount::Low && p.y >= _baseHeight) {
        WalkToBase(p, d, _baseHeight, point);
    }
    return results[winner]._polygonId == INTERSECT_NO_POLYGON;
}

// Compares the heights of four probes around the point, not the point's own. Heights of 5.0, 5.1,
// 5.0 and 5.25 spread by 0.25 and are refused. A refusal also shows the notice, so callers need no
// message of their own.
bool ClientShell::IsGroundFlat(const Vector3& point) {
    const float offsets[4][2] = {
        {PROBE_DISTANCE, 0.0f}, {-PROBE_DISTANCE, 0.0f}, {0.0f, PROBE_DISTANCE}, {0.0f, -PROBE_DISTANCE}};
    float heights[4];
    for (int i = 0; i < 4; ++i) {
        IntersectQuery query;
        query._from = Vector3(point.x + offsets[i][0], point.y + PROBE_ABOVE, point.z + offsets[i][1]);
        query._to = Vector3(point.x + offsets[i][0], point.y - PROBE_BELOW, point.z + offsets[i][1]);
        query._flags = PICK_FLAGS;
        IntersectResult result;
        heights[i] = g_client->IntersectSegment(&query, &result) ? result._point.y : 0.0f;
    }
    if (SlopeSpread(heights, 4) >= MAX_SLOPE_SPREAD) {
        if (_messageLine) {
            _messageLine->ShowMessage(NOTICE_TOO_STEEP);
        }
        return false;
    }
    return true;
}

// Button 1 is left and 2 is right. A right click on an object is reported whether or not a
// catalogue item is chosen; the rest needs a current item.
void ClientShell::HandleWorldClick(int x, int y, int button) {
    Vector3 point;
    ObjectHandle object = 0;
    const bool onObject = PickWorldPoint(x, y, &point, &object);
    if (button == 2 && onObject && object) {
        EngineMessage* message = g_client->CreateMessage();
        message->WriteObject(object);
        g_client->SendToServer(message, MSG_CLICK_OBJECT, 1);
        message->Release();
    }
    const CatalogItem* item = _encyclopedia ? _encyclopedia->CurrentItem() : nullptr;
    if (!item) {
        return;
    }
    const int32_t id = ItemIdOf(item->GetName());
    if (_placementMode == PLACEMENT_TRACK && !onObject) {
        // Checked before the tutorial is told, so a refused piece neither counts as a placement
        // nor sets a trigger.
        if (!IsGroundFlat(point)) {
            return;
        }
        if (TutorialActive()) {
            // In this step a piece of any item counts. In other steps only item 1000 sets the
            // first-piece trigger.
            if (_tutorial->_step == TUTORIAL_STEP_MORE_PIECES) {
                ++_tutorial->_placements;
            } else if (id == TRACK_ITEM_FIRST_PIECE) {
                SetTutorialTrigger(TUTORIAL_STEP_FIRST_PIECE, TRIGGER_FIRST_PIECE);
            }
        }
        EngineMessage* message = g_client->CreateMessage();
        message->WriteVector(point);
        message->WriteDWord(uint32_t(id));
        g_client->SendToServer(message, MSG_PLACE_ITEM, 1);
        message->Release();
    } else if (_placementMode == PLACEMENT_ROLLING_STOCK && button == 1 && onObject) {
        SetTutorialTrigger(TUTORIAL_STEP_TRAIN, TRIGGER_STOCK_BOUGHT);
        EngineMessage* message = g_client->CreateMessage();
        // Here the id goes before the object, whereas the placing message has the point before the
        // id.
        message->WriteDWord(uint32_t(id));
        message->WriteObject(object);
        g_client->SendToServer(message, MSG_BUY_ROLLING_STOCK, 1);
        message->Release();
    }
}

// --- The HudManager's 3-D callbacks -----------------------------------------------------------

void ClientShell::OnWorldMouseMove(int x, int y) {
    Vector3 point;
    ObjectHandle object = 0;
    // Ground gives false and a miss leaves object at 0, so HoveredObject is nonzero only over an
    // object. HighlightHoveredModel relies on this.
    HoveredObject = g_clientShell.PickWorldPoint(x, y, &point, &object) ? object : 0;
}

void ClientShell::OnWorldLeftDown(int x, int y, int) {
    LeftButtonHeld = 1;
    ClientShell& shell = g_clientShell;
    // While the tutorial is open and not minimised, left clicks do not reach the world, though the
    // button still counts as held.
    if (!(shell.TutorialActive() && !shell.TutorialMinimised())) {
        shell.HandleWorldClick(x, y, 1);
    }
}

void ClientShell::OnWorldLeftUp(int, int) {
    LeftButtonHeld = 0;
}

void ClientShell::OnWorldRightDown(int x, int y, int) {
    Vector3 point;
    ObjectHandle object = 0;
    ClientShell& shell = g_clientShell;
    // Ground gives false here, so a right click there goes no further and lays no track.
    // HandleWorldClick then repeats the pick for itself.
    if (shell.PickWorldPoint(x, y, &point, &object)) {
        shell.HandleWorldClick(x, y, 2);
    }
}

void ClientShell::OnWorldRightUp(int, int) {
}

void ClientShell::HighlightHoveredModel(ModelHookData* data, void*) {
    // The test for a nonzero HoveredObject keeps a model whose handle is 0 from being tinted when
    // nothing is hovered.
    if (data && data->_colour && HoveredObject && data->_object == HoveredObject) {
        *data->_colour = HOVER_COLOUR;
    }
}
