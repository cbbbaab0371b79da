// Clicks in the 3-D view through the real renderer's picking over real worlds: pieces laid where
// the cursor points, the slope test, the height rules, right clicks on pieces, buying an engine,
// and the hovered object's tint.
#include <cmath>

#include "tests/support/GameScene.h"
#include "tests/viewdeck/shell/ShellFixture.h"
#include "viewdeck/screens/CategoryTab.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/shell/PickRules.h"

using engine::ByteMessage;
using engine::ClientEngine;
using engine::EngineObject;

namespace {

TEST(PickRulesTest, WhichHitsCountAndWhichWins) {
    // The lowest placing height -300: hits from -360 up to it do not count.
    struct Case {
        std::vector<float> _ys; // NAN: a miss
        size_t _winner;         // 4: none
        HitCount _count;
    };
    const Case cases[] = {
        {{-300, -290, NAN, NAN}, 1, HitCount::Counts},
        {{-290, -300, -290, NAN}, 0, HitCount::Counts}, // equal heights: the earlier ray
        {{-330, -301, -360, NAN}, 4, HitCount::None},
        {{-361, -330, NAN, NAN}, 0, HitCount::Low},
        {{-400, -299.5f, NAN, NAN}, 1, HitCount::Counts},
        {{NAN, NAN, NAN, NAN}, 4, HitCount::None},
    };
    for (const Case& c : cases) {
        HitCount counts[4];
        float ys[4];
        for (size_t i = 0; i < 4; ++i) {
            counts[i] = CountHit(!std::isnan(c._ys[i]), c._ys[i], -300);
            ys[i] = std::isnan(c._ys[i]) ? 0 : c._ys[i];
        }
        const size_t winner = PickWinner(counts, ys, 4);
        EXPECT_EQ(winner, c._winner);
        if (winner < 4) {
            EXPECT_EQ(counts[winner], c._count);
        }
    }
    // Ground at 5 with the lowest height 10 does not count.
    EXPECT_EQ(CountHit(true, 5, 10), HitCount::None);
}

TEST(PickRulesTest, TheSpreadLeavesOutProbesThatMissed) {
    const float flat[] = {0.00f, 0.05f, 0.19f, 0.10f};
    EXPECT_NEAR(SlopeSpread(flat, 4), 0.19f, 1e-6f);
    const float steep[] = {0.00f, 0.20f, 0.10f, 0.10f};
    EXPECT_GE(SlopeSpread(steep, 4), MAX_SLOPE_SPREAD);
    const float missed[] = {0.0f, -300.0f, -300.1f, -300.05f};
    EXPECT_NEAR(SlopeSpread(missed, 4), 0.1f, 1e-3f);
    const float apart[] = {0.0f, 20.0f, 40.0f, 60.0f};
    EXPECT_EQ(SlopeSpread(apart, 4), 0.0f);
}

TEST(PickRulesTest, ALowHitWalksBackToTheBaseHeight) {
    Vector3 point(1, 2, 3);
    // From y 10 down 1 in 10 along x: at 1000 units a step the ray crosses -5 early on.
    ASSERT_TRUE(WalkToBase(Vector3(0, 10, 0), Vector3(1, -0.1f, 0), -5, &point));
    EXPECT_EQ(point.y, -5.0f);
    EXPECT_NEAR(point.x, 150.0f, 1.0f);
    // A ray that never comes down leaves the point alone.
    point = Vector3(1, 2, 3);
    EXPECT_FALSE(WalkToBase(Vector3(0, 10, 0), Vector3(1, 0.1f, 0), -5, &point));
    EXPECT_EQ(point, Vector3(1, 2, 3));
}

class PickingTest : public ShellFixture {
protected:
    // The world under the name whose heights the shell uses for it, written into the folder's
    // archive (searched before the game's): flat at the given height, or sloped.
    void WriteWorld(const std::string& name, float groundHeight, float slope = 0.0f) {
        std::string text = "ferrolan-world 1\nsky 0.55 0.70 0.90\nterrain\nsize 65 65\nspacing 50\n";
        text += "base " + std::to_string(groundHeight) + "\n";
        if (slope != 0.0f) {
            text += "heights\n";
            for (int j = 0; j < 65; ++j) {
                for (int i = 0; i < 65; ++i) {
                    text += std::to_string(slope * float(i - 32) * 50.0f) + " ";
                }
                text += "\n";
            }
        }
        text += "end\n";
        _session.Game().Write("Data/Data.rez/" + name, text);
    }

    EncyclopediaPanel* Catalogue() { return _services->GetEncyclopedia(); }

    // Enters the world, waits for the catalogue and picks the item, as a click on it does.
    void EnterAndChoose(const char* world, const char* item, int category) {
        Enter(world);
        _services->SetCash(99999);
        for (int i = 0; i < 10 && Catalogue()->AllItems().empty(); ++i) {
            _session.Frames(1);
        }
        Choose(item, category);
        ASSERT_NE(Catalogue()->CurrentItem(), nullptr) << "no catalogue item " << item;
        _session.Frames(1);
    }

    // Opens the catalogue on the category (the mouse over its tab) and clicks the item, as the
    // player does. The catalogue stays open over the bottom left until the view scrolls, so the
    // clicks into the world go right of it.
    void Choose(const char* item, int category) {
        CategoryTab* tabs[] = {_shell->TrainTab(), _shell->TrackTab(), _shell->MiscTab()};
        static_cast<WidgetInterface*>(tabs[category])->OnMouseMove(30, 460);
        for (CatalogItem* candidate : Catalogue()->Items(category)) {
            if (candidate->GetName() == item) {
                Catalogue()->OnCommand(candidate);
            }
        }
    }

    // Where the first of the shell's rays meets the ground under a pixel.
    bool GroundUnder(int x, int y, Vector3* point) {
        ClientEngine& client = _session.Client();
        const ObjectHandle camera = _shell->Cameras().GetCameraObject();
        Vector3 eye;
        client.GetObjectPos(camera, &eye);
        const Vector3 p = client.CameraPointToWorld(camera, x, y);
        IntersectQuery query;
        query._from = p;
        query._to = p + (p - eye) * 100000.0f;
        query._flags = 7;
        IntersectResult result;
        const bool hit = client.IntersectSegment(&query, &result);
        *point = result._point;
        return hit && result._polygonId >= 0;
    }

    // Rests the cursor at the bottom edge until the view looks down as far as it goes.
    void LookDown() {
        _session.MouseMove(400, 475);
        _session.Frames(60);
        _session.MouseMove(320, 240);
        _session.Frames(2);
        ASSERT_EQ(_shell->Pitch(), 1.0f);
    }

    void LeftClick(int x, int y) {
        _session.Click(0, x, y);
        _session.Frames(1);
    }

    std::vector<uint8_t> Requests() {
        std::vector<uint8_t> ids;
        for (uint8_t id : _session.SentIds()) {
            if (id == MSG_PLACE_ITEM || id == MSG_BUY_ROLLING_STOCK || id == MSG_CLICK_OBJECT) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    std::vector<const EngineObject*> ObjectsOfClass(const char* name) {
        return ServerObjectsOfClass(_session, name);
    }
};

TEST_F(PickingTest, ALeftClickOnFlatGroundLaysTheChosenPieceUnderTheCursor) {
    EnterAndChoose("worlds/flat.dat", "1000", CATALOG_TRACKS);
    EXPECT_EQ(_services->GetPlacementMode(), PLACEMENT_TRACK);
    Vector3 ground;
    ASSERT_TRUE(GroundUnder(520, 420, &ground));
    _session.ClearSent();
    LeftClick(520, 420);
    ASSERT_EQ(Requests(), std::vector<uint8_t>{MSG_PLACE_ITEM});
    ByteMessage place = LastSent(MSG_PLACE_ITEM);
    const Vector3 point = place.ReadVector();
    EXPECT_EQ(place.ReadDWord(), 1000u);
    // The four rays start 0.1 apart: on gently rolling ground another may find the highest point.
    EXPECT_NEAR(point.x, ground.x, 1.0f);
    EXPECT_NEAR(point.y, ground.y, 0.1f);
    EXPECT_NEAR(point.z, ground.z, 1.0f);

    _session.Frames(5);
    const std::vector<const EngineObject*> pieces = ObjectsOfClass("LTTrackObj");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0]->_position.x, point.x, 0.5f);
    EXPECT_NEAR(pieces[0]->_position.z, point.z, 0.5f);
    EXPECT_NEAR(pieces[0]->_position.y, point.y, 1.5f); // it stands on the ground
    EXPECT_EQ(_services->GetCash(), 99999.0f);
}

TEST_F(PickingTest, InTheFixedViewAClickLaysThePieceUnderTheCursorToo) {
    EnterAndChoose("worlds/flat.dat", "1000", CATALOG_TRACKS);
    // The second icon: the camera above the origin, looking down at 45 degrees.
    int x = 0, y = 0;
    _shell->HudRoot()->FindChild("_cam2")->GetPosition(&x, &y);
    _session.Click(0, x, y);
    _session.Frames(2);
    ASSERT_EQ(_shell->Cameras().CurrentMode(), CAMERA_MODE_FIXED);
    Vector3 ground;
    ASSERT_TRUE(GroundUnder(520, 300, &ground));
    _session.ClearSent();
    LeftClick(520, 300);
    ASSERT_EQ(Requests(), std::vector<uint8_t>{MSG_PLACE_ITEM});
    const Vector3 point = LastSent(MSG_PLACE_ITEM).ReadVector();
    EXPECT_NEAR(point.x, ground.x, 0.5f);
    EXPECT_NEAR(point.z, ground.z, 0.5f);
}

TEST_F(PickingTest, SteepGroundTakesNoPiece) {
    WriteWorld("worlds/steep.dat", 0, 0.5f);
    EnterAndChoose("worlds/steep.dat", "1000", CATALOG_TRACKS);
    _session.ClearSent();
    LeftClick(520, 420);
    EXPECT_TRUE(Requests().empty());
    _session.Frames(3);
    EXPECT_TRUE(ObjectsOfClass("LTTrackObj").empty());
}

// The heights of mission 2: lowest placing height -300, base -293. Each case its own world.
struct HeightCase {
    float _ground;
    bool _placed;
    float _y; // the height sent
};

class PickingHeightTest : public PickingTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(PickingHeightTest, GroundJustBelowTheLowestPlacingHeightTakesNothingAndFarBelowIsRaisedToTheBase) {
    const HeightCase c = GetParam();
    WriteWorld("worlds/mission_02.dat", c._ground);
    EnterAndChoose("worlds/mission_02.dat", "1000", CATALOG_TRACKS);
    LookDown();
    _session.ClearSent();
    LeftClick(520, 240);
    if (!c._placed) {
        EXPECT_TRUE(Requests().empty());
        return;
    }
    ASSERT_EQ(Requests(), std::vector<uint8_t>{MSG_PLACE_ITEM});
    EXPECT_NEAR(LastSent(MSG_PLACE_ITEM).ReadVector().y, c._y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Heights, PickingHeightTest,
                         ::testing::Values(HeightCase{-290, true, -290}, HeightCase{-299.9f, true, -299.9f},
                                           HeightCase{-300.1f, false, 0}, HeightCase{-330, false, 0},
                                           HeightCase{-359, false, 0}, HeightCase{-400, true, -293}));

TEST_F(PickingTest, ARightClickOnALaidPieceTurnsItAndALeftClickInRollingStockModeBuysOnIt) {
    EnterAndChoose("worlds/flat.dat", "1000", CATALOG_TRACKS);
    LeftClick(520, 420);
    _session.Frames(5);
    const std::vector<const EngineObject*> pieces = ObjectsOfClass("LTTrackObj");
    ASSERT_EQ(pieces.size(), 1u);
    const ObjectHandle piece = pieces[0]->_handle;

    _session.ClearSent();
    _session.Click(1, 520, 420);
    _session.Frames(1);
    ASSERT_EQ(Requests(), std::vector<uint8_t>{MSG_CLICK_OBJECT});
    EXPECT_EQ(LastSent(MSG_CLICK_OBJECT).ReadObject(), piece);

    // A right click on empty ground sends nothing.
    _session.ClearSent();
    _session.Click(1, 100, 460);
    _session.Frames(1);
    EXPECT_TRUE(Requests().empty());

    // An engine bought on the piece.
    Choose("0000", CATALOG_TRAINS);
    EXPECT_EQ(_services->GetPlacementMode(), PLACEMENT_ROLLING_STOCK);
    _session.ClearSent();
    LeftClick(520, 420);
    ASSERT_EQ(Requests(), std::vector<uint8_t>{MSG_BUY_ROLLING_STOCK});
    ByteMessage buy = LastSent(MSG_BUY_ROLLING_STOCK);
    EXPECT_EQ(buy.ReadDWord(), 0u);
    EXPECT_EQ(buy.ReadObject(), piece);
    _session.Frames(5);
    EXPECT_EQ(ObjectsOfClass("LTTrainObj").size(), 1u);
}

TEST_F(PickingTest, TheObjectUnderTheCursorIsTinted) {
    EnterAndChoose("worlds/flat.dat", "1000", CATALOG_TRACKS);
    LeftClick(520, 420);
    _session.MouseMove(520, 300);
    _session.Frames(5);
    // The piece's pixels around the point it was laid at, plain and then hovered: those left of
    // and above the point, where the cursor picture (drawn down and right of it) is not.
    std::vector<uint32_t> plain, hovered;
    auto grab = [&](std::vector<uint32_t>* pixels) {
        pixels->clear();
        for (int y = 400; y <= 440; ++y) {
            for (int x = 480; x <= 560; ++x) {
                if (x < 520 || y < 420) {
                    pixels->push_back(_session.Pixel(x, y));
                }
            }
        }
    };
    grab(&plain);
    _session.MouseMove(520, 420);
    _session.Frames(2);
    grab(&hovered);
    int tinted = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] != hovered[i]) {
            ++tinted;
            // (0, 171, 207) as a tint: no red, more blue than green.
            EXPECT_EQ(hovered[i] >> 16 & 0xFF, 0u) << std::hex << hovered[i];
            EXPECT_GE(hovered[i] & 0xFF, hovered[i] >> 8 & 0xFF) << std::hex << hovered[i];
        }
    }
    EXPECT_GT(tinted, 20);
    _session.MouseMove(520, 300);
    _session.Frames(2);
    std::vector<uint32_t> again;
    grab(&again);
    EXPECT_EQ(again, plain);
}

} // namespace
