// Plans a closed loop of track as a player lays it with clicks: for every piece, a click point on
// the ground that the placement rules snap onto the wanted free end, and where the piece then
// lies. The pieces are the game's own (their geometry and snapping), kept here as a model of the
// layout the server builds from the same clicks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/Types.h"
#include "object/track/TrackPiece.h"

struct TrackClick {
    int32_t _type = 0;
    Vector3 _point;    // the ground point the client sends
    Vector3 _position; // where the laid piece stands (its model object's position)
    bool _closesLoop = false;
};

class LoopPlanner {
public:
    explicit LoopPlanner(float groundY) : _groundY(groundY) {}

    // A piece standing free at (x, z), yaw 0: it must be out of reach of every laid end.
    TrackPiece* Seed(int32_t type, float x, float z);
    // A piece snapped onto the free end `end` of `from`; it closes the loop when its far end
    // lands within reach of another free end. Null (with Error()) when no click can do it.
    TrackPiece* Extend(TrackPiece* from, int end, int32_t type);
    // Pieces one after another, each onto end 1 of the one before; the last one laid.
    TrackPiece* ExtendRun(TrackPiece* from, int end, int32_t type, int count);

    // A further test that every click point must pass (a player's client also refuses points over
    // laid pieces); points that fail it are passed over for the next place near the end.
    using ClickFilter = std::function<bool(const Vector3& point)>;
    void SetClickFilter(ClickFilter filter) { _filter = std::move(filter); }
    const std::vector<std::unique_ptr<TrackPiece>>& Pieces() const { return _pieces; }

    const std::vector<TrackClick>& Clicks() const { return _clicks; }
    bool Closed() const; // every end of every piece is linked
    const std::string& Error() const { return _error; }
    bool Failed() const { return !_error.empty(); }

    // How far two 45 degree curves laid after a straight carry the track sideways.
    static float CornerWidth();

private:
    bool InsideAnyPiece(const Vector3& point) const;
    // The first end (list order, then end order) within snapping reach of the point.
    bool FirstEndInReach(const Vector3& point, const TrackPiece** piece, int* end) const;
    TrackPiece* Lay(std::unique_ptr<TrackPiece> piece, const Vector3& point);

    float _groundY;
    std::vector<std::unique_ptr<TrackPiece>> _pieces;
    std::vector<TrackClick> _clicks;
    std::string _error;
    ClickFilter _filter;
};

// The loop the mission test lays: a rounded rectangle centred on the origin. Each long side is a
// straight standing free at x = +-(corner + 25 n) with `halfSide` (1 or more) straights either way;
// each short
// side is two corners of curves and n (2 or more) straights, the last of which closes the loop.
void PlanRectangleLoop(LoopPlanner& planner, int halfSide, int shortSide);
