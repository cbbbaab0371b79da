// Track by client messages alone: buying a piece against the reported cash, refunds, removal,
// turning, the sound switch, the report request, and a closed loop of eight curves.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/Messages.h"
#include "common/Notices.h"
#include "object/track/TrackPiece.h"
#include "tests/track/TrackWorld.h"

using engine::ByteMessage;
using engine::ClientMessage;
using engine::ServerMessage;

namespace {

// What the client sees of one message: its id and its one field (a cash amount or a notice code).
using Seen = std::pair<uint8_t, float>;

// Drives track building from the client's side: a test reports cash, sends placement or other
// requests, lets the world handle them, then compares the messages sent back with the pieces now
// in the layout. Cash is reported first because a purchase is tested against the last reported
// amount. A positive cash delta is a charge and a negative one a refund. Reading the answers also
// drains them, so several tests make a throwaway call to discard the setup's charges before the
// step under test.
class TrackPlacingTest : public TrackWorld {
protected:
    void ReportCash(float cash) {
        // The cash is the last field of the input message; the fields before it are filled with
        // zeros and a default rotation just to keep the layout.
        Harness().Send(ClientMessage(MSG_INPUT_STATE).DWord(0).Rot(Rotation()).Float(0).Float(cash));
    }
    void Place(Vector3 point, uint32_t item) {
        Harness().Send(ClientMessage(MSG_PLACE_ITEM).Vector(point).DWord(item));
    }
    // The money and notice messages since the last look, in order.
    std::vector<Seen> Answers() {
        std::vector<Seen> seen;
        for (const ServerMessage& m : Harness().TakeMessages()) {
            ByteMessage reader = m.Reader();
            if (m._id == MSG_CASH_DELTA) {
                seen.push_back({m._id, reader.ReadFloat()});
            } else if (m._id == MSG_NOTICE) {
                // The code becomes a float so that notices and cash amounts share one pair type.
                // Whole numbers of this size convert exactly, so the tests can compare with plain
                // equality.
                seen.push_back({m._id, static_cast<float>(reader.ReadWord())});
            }
        }
        return seen;
    }
    std::vector<TrackPiece*> Pieces() {
        std::vector<TrackPiece*> pieces;
        // The walk moves the layout's own cursor. The pointers returned still belong to the list
        // and are good only until their piece is removed.
        TrackPieceList& list = Shell()._trackLayout._pieces;
        for (TrackPiece* p = list.First(); p; p = list.Next()) {
            pieces.push_back(p);
        }
        return pieces;
    }
};

TEST_F(TrackPlacingTest, PieceIsChargedAgainstTheReportedCash) {
    // The ids 999 and 1008 sit just outside the accepted range 1000 to 1007 and get no answer at
    // all. The last case has no cash either, yet expects no notice, so the id must be tested
    // before the price.
    const struct {
        const char* name;
        float cash;
        uint32_t item;
        std::vector<Seen> answers;
        size_t laid;
    } cases[] = {
        {"exactly the price", 3.5f, 1000, {{MSG_CASH_DELTA, 3.5f}}, 1},
        {"a cent short", 3.49f, 1000, {{MSG_NOTICE, NOTICE_NOT_ENOUGH_CASH}}, 0},
        {"unlimited funds", 99999.0f, 1003, {{MSG_CASH_DELTA, 3.5f}}, 1},
        {"half curve", 10.0f, 1007, {{MSG_CASH_DELTA, 3.5f}}, 1},
        {"below the track ids", 100.0f, 999, {}, 0},
        {"above the track ids", 100.0f, 1008, {}, 0},
        {"not a track id, no cash", 0.0f, 55, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case places at the same point, so a piece left from the case before would block the
        // next one.
        Shell()._trackLayout._pieces.Clear();
        ReportCash(c.cash);
        Place({0, 0, 0}, c.item);
        Harness().RunTicks(1);
        EXPECT_EQ(Answers(), c.answers);
        ASSERT_EQ(Pieces().size(), c.laid);
        if (c.laid) {
            EXPECT_EQ(Pieces()[0]->_type, static_cast<int32_t>(c.item));
            // The refund is stored already negated, ready to be sent as a cash delta.
            EXPECT_EQ(Pieces()[0]->_refund, -3.5f);
        }
    }
}

// The charge goes out before the spot is tested, so a blocked piece answers with +3.5 and then
// -3.5. The total over both placements is 3.5, the price of the one that stayed.
TEST_F(TrackPlacingTest, RefusedPieceIsChargedAndRefundedWithoutANotice) {
    ReportCash(50.0f);
    Place({0, 0, 0}, 1000);
    Place({3, 0, 3}, 1004); // inside the first piece
    Harness().RunTicks(1);
    const std::vector<Seen> expected = {
        {MSG_CASH_DELTA, 3.5f}, {MSG_CASH_DELTA, 3.5f}, {MSG_CASH_DELTA, -3.5f}};
    EXPECT_EQ(Answers(), expected);
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Harness().ObjectsOfClass("LTTrackObj").size(), 1u);
}

TEST_F(TrackPlacingTest, PlacementsBeforeTheNextReportTestTheSameCash) {
    ReportCash(3.5f);
    Place({0, 0, 0}, 1000);
    Place({300, 0, 0}, 1000);
    Harness().RunTicks(1);
    const std::vector<Seen> expected = {{MSG_CASH_DELTA, 3.5f}, {MSG_CASH_DELTA, 3.5f}};
    EXPECT_EQ(Answers(), expected);
    EXPECT_EQ(Pieces().size(), 2u);
}

TEST_F(TrackPlacingTest, AccessoryIdsAreNotTrack) {
    ReportCash(100.0f);
    Place({0, 0, 0}, 2005);
    Harness().RunTicks(1);
    EXPECT_TRUE(Answers().empty());
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(TrackPlacingTest, RemovingAPieceByItsObjectRefundsIt) {
    ReportCash(100.0f);
    Place({0, 0, 0}, 1000);
    Harness().Send(ClientMessage(MSG_SOUND_SETTING).Float(1.0f));
    Harness().RunTicks(1);
    Answers();
    // Together with the call above, this discards what the placement produced, so the single
    // refund and single sound checked below can only come from the removal.
    Harness().TakeSounds();
    // The handle is copied now because the piece cannot be asked for it once it has been removed.
    const ObjectHandle object = Pieces()[0]->_object;
    Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(object));
    Harness().RunTicks(1);
    EXPECT_EQ(Answers(), (std::vector<Seen>{{MSG_CASH_DELTA, -3.5f}}));
    EXPECT_TRUE(Pieces().empty());
    EXPECT_FALSE(Harness().Object(object).has_value());
    const auto sounds = Harness().TakeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_STREQ(sounds[0]._record._fileName, "sounds/remove.wav");
}

TEST_F(TrackPlacingTest, SoundSettingSwitchesTheLayoutsSounds) {
    // On comes before off, so the second pass has to make a real change instead of matching a
    // switch that was already off.
    for (float value : {1.0f, 0.0f}) {
        Harness().Send(ClientMessage(MSG_SOUND_SETTING).Float(value));
        Harness().RunTicks(1);
        EXPECT_EQ(Shell()._trackLayout._soundsOn, value != 0.0f);
    }
}

TEST_F(TrackPlacingTest, ClickingAPieceTurnsItUnlessItIsConnected) {
    ReportCash(100.0f);
    Place({0, 0, 0}, 1000);
    Place({500, 0, 0}, 1000);
    Place({510, 0, -40}, 1000); // snaps onto the second piece
    Harness().RunTicks(1);
    Answers();
    const std::vector<TrackPiece*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        Harness().Send(ClientMessage(MSG_CLICK_OBJECT).Object(pieces[0]->_object));
        Harness().Send(ClientMessage(MSG_CLICK_OBJECT).Object(pieces[1]->_object));
    }
    Harness().RunTicks(1);
    // Each click turns a free piece by 0.3926991, or 22.5 degrees, so two clicks give 45. The
    // connected piece keeps its yaw and answers each click with a notice.
    EXPECT_FLOAT_EQ(pieces[0]->_yaw, 2 * 0.3926991f);
    EXPECT_EQ(pieces[1]->_yaw, 0.0f);
    const std::vector<Seen> expected = {{MSG_NOTICE, NOTICE_TRACK_CONNECTED},
                                        {MSG_NOTICE, NOTICE_TRACK_CONNECTED}};
    EXPECT_EQ(Answers(), expected);
    const Rotation turned = Harness().Object(pieces[0]->_object)->_rotation;
    // A rotation about y by an angle stores the sine of half that angle: the yaw is 0.7853982, so
    // the value is sin(0.3926991), about 0.3827.
    EXPECT_NEAR(turned.y, std::sin(0.3926991f), 1e-6f);
}

TEST_F(TrackPlacingTest, ReportRequestWritesThePage) {
    ReportCash(100.0f);
    Place({0, 0, 0}, 1005);
    Harness().Send(ClientMessage(MSG_WRITE_TRACK_REPORT).DWord(23).DWord(0));
    Harness().RunTicks(1);
    const auto page = _game.Read("html/traintrack.html");
    ASSERT_TRUE(page.has_value());
    // Only fragments of the page are looked for, so the markup around them may change freely.
    EXPECT_NE(page->find("Duravel(r) O-31 Curved Track Section."), std::string::npos);
    EXPECT_NE(page->find("./images/m03.jpg"), std::string::npos);
}

// Eight 45 degree curves, each clicked 10 units beyond the free end of the one before, close into
// a circle: the last one's far end comes within reach of the first one's free end.
TEST_F(TrackPlacingTest, EightCurvesCloseALoop) {
    const Vector3 clicks[] = {{0, 0, 0},
                              {-22.47f, 0, -29.94f},
                              {-76.24f, 0, -43.93f},
                              {-124.14f, 0, -15.8f},
                              {-138.13f, 0, 37.96f},
                              {-110.26f, 0, 85.99f},
                              {-56.56f, 0, 100.22f},
                              {-8.53f, 0, 72.3f}};
    ReportCash(99999.0f);
    for (const Vector3& click : clicks) {
        Place(click, 1004);
    }
    Harness().RunTicks(1);
    const std::vector<Seen> answers = Answers();
    // A refused curve would add a refund to this list, so exactly eight charges show that none was
    // turned down.
    EXPECT_EQ(answers, std::vector<Seen>(8, {MSG_CASH_DELTA, 3.5f})) << "every curve is laid";
    const std::vector<TrackPiece*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 8u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        TrackPiece* next = pieces[(i + 1) % 8];
        // Adding 7 steps back by one without going negative: for piece 0 it gives 7, and for piece
        // 7 it gives 14 % 8 = 6.
        TrackPiece* previous = pieces[(i + 7) % 8];
        EXPECT_EQ(pieces[i]->_ends[1]._linked, next);
        EXPECT_EQ(next->_ends[0]._linked, pieces[i]);
        EXPECT_EQ(pieces[i]->_ends[0]._linked, previous);
        const Vector3 gap = pieces[i]->EndPoint(1) - next->EndPoint(0);
        EXPECT_LT(std::fabs(gap.x) + std::fabs(gap.z), 1.0f) << "neighbours meet at their ends";
    }
    // The other joints need only be within 1 unit, but this one is compared exactly, since closing
    // the loop moves the last piece onto the first one's end.
    EXPECT_EQ(pieces[7]->EndPoint(1).x, pieces[0]->EndPoint(0).x) << "the last one slid to close the loop";
    EXPECT_EQ(pieces[7]->EndPoint(1).z, pieces[0]->EndPoint(0).z);
}

} // namespace

namespace {

TEST_F(TrackPlacingTest, APieceUnderAStandingCarIsNotRemoved) {
    ReportCash(99999.0f);
    Place({0, 0, 0}, 1000);
    Harness().RunTicks(1);
    TrackPiece* piece = Pieces()[0];
    Harness().Send(ClientMessage(MSG_BUY_ROLLING_STOCK).DWord(0).Object(piece->_object));
    Harness().RunTicks(1);
    // Without a car on the piece the removals below would succeed, so the test stops here if the
    // purchase failed.
    ASSERT_EQ(Shell()._trackLayout._trainManager._cars.size(), 1u);
    Answers();
    // The mark is a single flag: another car leaving the piece can clear it under this one.
    for (uint8_t mark : {1, 0}) {
        // The mark is forced both ways while the car stays put; refusing with 0 as well shows that
        // the cars themselves are consulted.
        piece->_occupied = mark;
        Harness().Send(ClientMessage(MSG_REMOVE_OBJECT).Object(piece->_object));
        // Messages are delivered without running a tick, which could update the car and its mark
        // before the request is handled.
        Harness().World().DeliverClientMessages();
        EXPECT_EQ(Pieces().size(), 1u) << "mark " << int(mark);
        EXPECT_TRUE(Harness().Object(piece->_object).has_value());
        EXPECT_TRUE(Answers().empty()) << "no refund";
    }
}

} // namespace
