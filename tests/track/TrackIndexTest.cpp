// The layout's searches through its index of where the pieces are must give exactly what a walk of
// the whole list gives. Two layouts, one indexed and one walking, take the same few thousand random
// placements (near free ends, on top of pieces, in the open, far out on the grid's edge), turns,
// removals and pieces appended behind the layout's back as a layout load does; after every step
// both must hold the same pieces at the same places with the same links.
#include <cmath>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"
#include "tests/track/TrackWorld.h"

namespace {

class TrackIndexTest : public TrackWorld {
protected:
    TrackIndexTest() {
        for (TrackLayout& layout : _layouts) {
            layout._pieces._ownsPieces = 1;
        }
        _layouts[1].SetIndexed(false);
    }

    static std::vector<TrackPiece*> Pieces(TrackLayout& layout) {
        std::vector<TrackPiece*> pieces;
        for (TrackPiece* p = layout._pieces.First(); p; p = layout._pieces.Next()) {
            pieces.push_back(p);
        }
        return pieces;
    }

    // Everything the searches decide, piece by piece in list order (floats by their bits); links
    // by list index.
    static std::vector<uint32_t> State(TrackLayout& layout) {
        const std::vector<TrackPiece*> pieces = Pieces(layout);
        std::unordered_map<const TrackPiece*, uint32_t> numbers;
        for (size_t k = 0; k < pieces.size(); ++k) {
            numbers.emplace(pieces[k], uint32_t(k));
        }
        std::vector<uint32_t> state;
        auto bits = [&](float f) {
            uint32_t b = 0;
            std::memcpy(&b, &f, sizeof(b));
            state.push_back(b);
        };
        for (const TrackPiece* p : pieces) {
            state.push_back(uint32_t(p->_type));
            for (float f : {p->_position.x, p->_position.y, p->_position.z, p->_yaw}) {
                bits(f);
            }
            for (int e = 0; e < p->_endCount; ++e) {
                const TrackEnd& end = p->_ends[e];
                for (float f : {end._position.x, end._position.z, end._direction.x, end._direction.z}) {
                    bits(f);
                }
                auto linked = numbers.find(end._linked);
                state.push_back(!end._linked              ? 0xFFFFFFFFu
                                : linked == numbers.end() ? 0xFFFFFFFEu
                                                          : linked->second);
            }
        }
        return state;
    }

    TrackLayout _layouts[2];
};

TEST_F(TrackIndexTest, TheIndexAnswersAsAWalkOverThousandsOfPlacements) {
    std::mt19937 random(20261219);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };
    int laid = 0, refused = 0, loops = 0, removed = 0, appended = 0;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        std::vector<TrackPiece*> pieces[2] = {Pieces(_layouts[0]), Pieces(_layouts[1])};
        ASSERT_EQ(pieces[0].size(), pieces[1].size());
        const size_t count = pieces[0].size();
        const float roll = uniform(0.0f, 1.0f);
        if (roll < 0.75f) {
            // A click: near a rail end (within reach or just beyond), anywhere on a crowded board,
            // or far out where the grid ends.
            Vector3 point(uniform(-500, 500), uniform(-2, 2), uniform(-500, 500));
            if (count > 0 && chance(0.6f)) {
                const TrackPiece* near = pieces[0][random() % count];
                point = near->EndPoint(int(random() % 2)) +
                        Vector3(uniform(-36, 36), chance(0.8f) ? uniform(-1, 1) : uniform(-40, 40),
                                uniform(-36, 36));
            } else if (chance(0.02f)) {
                point.x = chance(0.5f) ? 1.0e9f + uniform(-100, 100) : -3.0e9f;
            }
            const int32_t type = TRACK_STRAIGHT_10 + int32_t(random() % 8);
            const float yaw = chance(0.3f) ? 0.3926991f * float(random() % 16) : 0.0f;
            bool results[2];
            for (int k = 0; k < 2; ++k) {
                TrackPiece* piece = MakeTrackPiece(type, point);
                results[k] = _layouts[k].AddTrack(point.x, point.y, point.z, piece);
                if (!results[k]) {
                    delete piece;
                } else if (yaw != 0.0f) {
                    piece->SetRotation(yaw);
                }
            }
            ASSERT_EQ(results[0], results[1]);
            if (results[0]) {
                ++laid;
                const TrackPiece* last = _layouts[0]._pieces._tail->_piece;
                loops += last->_ends[0]._linked && last->_ends[1]._linked ? 1 : 0;
            } else {
                ++refused;
            }
        } else if (roll < 0.85f && count > 0) {
            const size_t k = random() % count;
            pieces[0][k]->RotateStep();
            pieces[1][k]->RotateStep();
        } else if (roll < 0.97f && count > 0) {
            const size_t k = random() % count;
            const bool gone = _layouts[0].RemoveTrack(pieces[0][k]->_object);
            ASSERT_EQ(_layouts[1].RemoveTrack(pieces[1][k]->_object), gone);
            removed += gone ? 1 : 0;
        } else {
            // As a layout load: appended straight to the list, its ends then rewritten (here
            // reaching further out than any type's).
            const Vector3 point(uniform(-500, 500), 0, uniform(-500, 500));
            const int32_t type = TRACK_STRAIGHT_10 + int32_t(random() % 8);
            for (TrackLayout& layout : _layouts) {
                TrackPiece* piece = MakeTrackPiece(type, point);
                ASSERT_TRUE(piece->Create());
                ASSERT_TRUE(layout._pieces.Append(piece));
                piece->_ends[1]._position = piece->_ends[1]._position * 1.8f;
            }
            ++appended;
        }
        ASSERT_EQ(State(_layouts[0]), State(_layouts[1]));
    }
    // The walk compared against covered every outcome.
    EXPECT_GT(laid, 500);
    EXPECT_GT(refused, 500);
    EXPECT_GT(loops, 10);
    EXPECT_GT(removed, 100);
    EXPECT_GT(appended, 50);
}

} // namespace
