// A placement whose memory cannot be had: the charge comes straight back and the layout is left
// as it was. Its own program, since it replaces the nothrow allocation.
#include "common/Messages.h"
#include "object/track/TrackPiece.h"
#include "object/track/TrackPieceList.h"
#include "tests/support/FailingNothrowAllocation.h"
#include "tests/track/TrackWorld.h"

using engine::ClientMessage;
using engine::ServerMessage;

namespace {

class TrackAllocation : public TrackWorld {
protected:
    void Place(Vector3 point) {
        Harness().Send(ClientMessage(MSG_PLACE_ITEM).Vector(point).DWord(TRACK_STRAIGHT_10));
        Harness().RunTicks(1);
    }
    std::vector<float> Deltas() {
        std::vector<float> deltas;
        for (const ServerMessage& m : Harness().TakeMessages(MSG_CASH_DELTA)) {
            deltas.push_back(m.Reader().ReadFloat());
        }
        return deltas;
    }
};

TEST_F(TrackAllocation, NoMemoryForThePieceOrItsNodeRefundsAndLeavesTheLayout) {
    const size_t sizes[] = {sizeof(TrackStraight10), sizeof(TrackPieceNode)};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        Shell()._trackLayout._pieces.Clear();
        Shell()._clientCash = 100.0f;
        Place({0, 0, 0});
        TrackPiece* first = Shell()._trackLayout._pieces._head->_piece;
        const size_t objects = Harness().ObjectsOfClass("LTTrackObj").size();
        Deltas();
        g_failingNothrowSize = size;
        Place({10, 0, -40}); // would snap onto the first piece's end 1
        g_failingNothrowSize = 0;
        EXPECT_EQ(Deltas(), (std::vector<float>{3.5f, -3.5f}));
        EXPECT_EQ(Shell()._trackLayout._pieces._tail->_piece, first);
        EXPECT_EQ(first->_ends[1]._linked, nullptr);
        EXPECT_EQ(Harness().ObjectsOfClass("LTTrackObj").size(), objects) << "no model is left behind";
    }
}

} // namespace
