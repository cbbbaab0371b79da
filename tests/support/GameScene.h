// A played scene for the client module's tests and benchmarks, laid through the real server as
// the client's clicks would: straight track pieces in a line along z through the origin (each
// snaps onto the last), more pieces in rows beside it, and a train of an engine and cars in the
// middle of the line. The
// client's cash must cover it (99999: unlimited).
#pragma once

#include <vector>

#include "tests/support/GameSession.h"

struct SceneLayout {
    int _lineLength = 30;      // pieces in the line the train runs on
    float _lineOffsetZ = 0.0f; // where along z the line's middle lies
    int _loosePieces = 0;      // more pieces laid apart, in rows beside the line
    uint32_t _engine = 0;      // the engine bought on the first piece (0 = Velloran Engine, which smokes)
    int _cars = 0;             // cars behind it: the one its engine wants first, then the others
    uint32_t _firstCar = 51;   // Velloran Coal, which must follow the Velloran Engine
    uint32_t _car = 50;        // Velloran Coach
    int _faster = 0;           // faster commands given afterwards
};

// Lays the scene in the running world; the handles of the pieces laid, in the order laid.
std::vector<ObjectHandle> LayScene(GameSession& session, const SceneLayout& layout);

// Server objects of one class, in creation order.
std::vector<const engine::EngineObject*> ServerObjectsOfClass(GameSession& session, const char* name);
