// The piece list: insertion at the cursor, removal, node reuse and ownership.
#include <vector>

#include <gtest/gtest.h>

#include "object/track/TrackPiece.h"
#include "object/track/TrackPieceList.h"

namespace {

// Checks the track piece list through its nodes and links as well as its public calls. Pieces are
// told apart by their x position, so a list's order reads as a row of numbers, taken once forwards
// and once backwards to test both link directions. A destructor count shows which removals delete
// a piece. It is shared by the tests, so the fixture sets it back to zero before each one.
int g_destroyed = 0;

class CountedPiece : public TrackStraight10 {
public:
    explicit CountedPiece(float x) : TrackStraight10({x, 0, 0}) {}
    ~CountedPiece() override { ++g_destroyed; }
};

// Walking with First and Next uses the list's own cursor, so the tests check _cursor before they
// call this. ReverseOrder reads the links directly and leaves the cursor alone.
std::vector<float> Order(TrackPieceList& list) {
    std::vector<float> xs;
    for (TrackPiece* p = list.First(); p; p = list.Next()) {
        xs.push_back(p->_position.x);
    }
    return xs;
}

// Walks back from the tail, so that the _prev links are checked too.
std::vector<float> ReverseOrder(const TrackPieceList& list) {
    std::vector<float> xs;
    for (TrackPieceNode* n = list._tail; n; n = n->_prev) {
        xs.insert(xs.begin(), n->_piece->_position.x);
    }
    return xs;
}

class TrackPieceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_destroyed = 0;
        // Append takes no ownership argument; with this set, the nodes it makes are marked owned
        // and delete their pieces.
        _list._ownsPieces = 1;
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            _list.Append(new CountedPiece(float(i)));
        }
    }
    TrackPieceList _list;
};

TEST_F(TrackPieceListTest, AppendKeepsLayingOrderAndLeavesTheCursorOnTheNewNode) {
    Fill(3);
    EXPECT_EQ(Order(_list), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(ReverseOrder(_list), (std::vector<float>{0, 1, 2}));
    _list.Append(new CountedPiece(3));
    EXPECT_EQ(_list._cursor, _list._tail);
    EXPECT_EQ(_list._tail->_owned, 1);
}

TEST_F(TrackPieceListTest, InsertWithoutCursorGoesBeforeTheHead) {
    Fill(2);
    // Fill leaves the cursor on the tail, so it has to be cleared by hand to reach the case
    // without a cursor.
    _list._cursor = nullptr;
    _list.InsertAfterCursor(new CountedPiece(9), 1);
    EXPECT_EQ(Order(_list), (std::vector<float>{9, 0, 1}));
    EXPECT_EQ(ReverseOrder(_list), (std::vector<float>{9, 0, 1}));
}

TEST_F(TrackPieceListTest, InsertAfterAMiddleCursor) {
    Fill(3);
    _list.SeekIndex(0);
    _list.InsertAfterCursor(new CountedPiece(7), 1);
    EXPECT_EQ(Order(_list), (std::vector<float>{0, 7, 1, 2}));
    EXPECT_EQ(ReverseOrder(_list), (std::vector<float>{0, 7, 1, 2}));
}

TEST_F(TrackPieceListTest, RemoveAtCursorJoinsTheNeighboursAndReturnsToTheHead) {
    struct Case {
        int index;
        std::vector<float> left;
    } cases[] = {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        _list.Clear();
        // Clearing deletes the two pieces left by the previous case, so the count is reset after
        // it, not before.
        g_destroyed = 0;
        Fill(3);
        _list.SeekIndex(c.index);
        _list.RemoveAtCursor();
        EXPECT_EQ(g_destroyed, 1) << "an owned piece goes with its node";
        EXPECT_EQ(_list._cursor, _list._head);
        EXPECT_EQ(Order(_list), c.left);
        EXPECT_EQ(ReverseOrder(_list), c.left);
    }
}

TEST_F(TrackPieceListTest, RemovingTheOnlyNodeEmptiesTheList) {
    Fill(1);
    _list.First();
    _list.RemoveAtCursor();
    EXPECT_TRUE(_list.Empty());
    EXPECT_EQ(_list._tail, nullptr);
    EXPECT_EQ(_list._cursor, nullptr);
    _list.Append(new CountedPiece(5));
    EXPECT_EQ(Order(_list), (std::vector<float>{5}));
}

TEST_F(TrackPieceListTest, RemovedNodesAreReusedLastInFirstOut) {
    Fill(3);
    TrackPieceNode* first = _list._head;
    TrackPieceNode* last = _list._tail;
    _list.SeekIndex(0);
    _list.RemoveAtCursor();
    // The list is now {1, 2}, so index 1 is the old tail. It is freed second and therefore handed
    // out first.
    _list.SeekIndex(1);
    _list.RemoveAtCursor();
    _list.Append(new CountedPiece(8));
    EXPECT_EQ(_list._tail, last);
    _list.Append(new CountedPiece(9));
    EXPECT_EQ(_list._tail, first);
    EXPECT_EQ(_list._freeNodes, nullptr);
    EXPECT_EQ(Order(_list), (std::vector<float>{1, 8, 9}));
}

TEST_F(TrackPieceListTest, PiecesNotOwnedSurviveRemovalAndClearing) {
    // This piece lives on the stack, so the list must never delete it. The final Clear drops the
    // list's hold before it goes out of scope.
    CountedPiece kept(4);
    _list.InsertAfterCursor(&kept, 0);
    Fill(2);
    _list.SeekIndex(0);
    _list.RemoveAtCursor();
    EXPECT_EQ(g_destroyed, 0);
    _list.Clear();
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_TRUE(_list.Empty());
    EXPECT_EQ(_list._freeNodes, nullptr);
}

TEST_F(TrackPieceListTest, SeekIndexOutsideTheListFindsNothing) {
    Fill(2);
    EXPECT_EQ(_list.SeekIndex(2), nullptr);
    EXPECT_EQ(_list.SeekIndex(-1), nullptr);
    EXPECT_EQ(_list._cursor, nullptr);
    // The failed seeks left the cursor null, so this one must start again from the head.
    ASSERT_NE(_list.SeekIndex(1), nullptr);
    EXPECT_EQ(_list._cursor, _list._tail);
}

} // namespace
