/*
 * Builds a track and train scene by posting the messages a client would send, so the server's own
 * rules decide what is made. LayScene lays the line first, then the loose pieces, then buys the
 * train and speeds it up. It runs frames between messages so that each step is handled before the
 * next depends on it. The handles are read back from the server's objects, not from replies.
 */
#include "tests/support/GameScene.h"

#include <string>

#include "common/Messages.h"
#include "engine/core/ByteMessage.h"

using engine::ByteMessage;
using engine::EngineObject;

namespace {

constexpr float PIECE_STEP = 50.0f; // a straight piece's length: the next one snaps on
constexpr float LOOSE_SPACING = 120.0f;

void Post(GameSession& session, uint8_t id, const ByteMessage& message) {
    session.Host().PostToServer(id, message.Bytes());
}

void PlacePiece(GameSession& session, const Vector3& point) {
    ByteMessage message;
    message.WriteVector(point);
    message.WriteDWord(1000);
    Post(session, MSG_PLACE_ITEM, message);
}

void Buy(GameSession& session, uint32_t item, ObjectHandle piece) {
    ByteMessage message;
    message.WriteDWord(item);
    message.WriteObject(piece);
    Post(session, MSG_BUY_ROLLING_STOCK, message);
}

} // namespace

std::vector<const EngineObject*> ServerObjectsOfClass(GameSession& session, const char* name) {
    std::vector<const EngineObject*> found;
    for (const EngineObject* object : session.Server().Objects()) {
        if (object->_class && std::string(object->_class->_name) == name) {
            found.push_back(object);
        }
    }
    return found;
}

std::vector<ObjectHandle> LayScene(GameSession& session, const SceneLayout& layout) {
    for (int i = 0; i < layout._lineLength; ++i) {
        // With 30 pieces and no offset, z runs from -750 to 700 and piece 15 lies at 0.
        const float z = (float(i) - float(layout._lineLength) * 0.5f) * PIECE_STEP + layout._lineOffsetZ;
        PlacePiece(session, Vector3(0.0f, 0.0f, z));
        session.Frames(1);
    }
    for (int i = 0; i < layout._loosePieces; ++i) {
        // Ten pieces to a row, alternately left and right: 0 and 1 at x -120 and 120, 8 and 9 at
        // -600 and 600. Rows start at z -360.
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * LOOSE_SPACING * float(1 + (i / 2) % 5);
        const float z = LOOSE_SPACING * float(i / 10 - 3);
        PlacePiece(session, Vector3(x, 0.0f, z));
        session.Frames(1);
    }
    session.Frames(10);
    std::vector<ObjectHandle> pieces;
    // Creation order puts the line's pieces first, so an index below _lineLength picks a piece of
    // the line.
    for (const EngineObject* object : ServerObjectsOfClass(session, "LTTrackObj")) {
        pieces.push_back(object->_handle);
    }
    if (pieces.empty()) {
        return pieces;
    }
    // In the middle of the line, with room both ways.
    const ObjectHandle middle = pieces[size_t(layout._lineLength / 2)];
    Buy(session, layout._engine, middle);
    session.Frames(5);
    for (int i = 0; i < layout._cars; ++i) {
        Buy(session, i == 0 ? layout._firstCar : layout._car, middle);
        session.Frames(60); // the train steps forward to make room; no car joins a stepping train
    }
    for (int i = 0; i < layout._faster; ++i) {
        Post(session, MSG_TRAIN_FASTER, ByteMessage());
        session.Frames(1);
    }
    return pieces;
}
