// Saving and loading layouts through the server shell, in a running world with a game folder:
// the bytes written, the layout rebuilt, the train cleared first, and every refusal leaving both
// the layout and the file system as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/Notices.h"
#include "object/scenery/AccessoryLayout.h"
#include "object/shell/LayoutFile.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"
#include "object/trains/TrainCar.h"
#include "object/trains/TrainManager.h"
#include "tests/trains/TrainFixture.h"

using engine::ClientMessage;
using engine::ServerMessage;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

namespace fs = std::filesystem;

constexpr const char* SAVE_NAME = "20261218231005.sav";
constexpr const char* SAVE_PATH = "../Saves/20261218231005.sav";

class LayoutSaveLoadTest : public TrainFixture {
protected:
    // The base height is set to 0 for each test, and the messages of the setup are dropped so that
    // message counts start from nothing.
    void SetUp() override {
        TrainFixture::SetUp();
        // The shell is linked in and outlives worlds: no accessories from an earlier test.
        g_serverShell._accessoryLayout.Clear();
        SendBaseHeight(0.0f);
        DropMessages();
    }
    // ClearLayout goes through Call and so needs a running world. The accessory list is cleared
    // again without that condition, because the shell outlives the world and would carry its
    // entries into the next test.
    void TearDown() override {
        if (_harness->Running()) {
            Call([] { g_serverShell.ClearLayout(); });
        }
        g_serverShell._accessoryLayout.Clear();
        TrainFixture::TearDown();
    }

    void SendBaseHeight(float height) {
        _harness->Send(ClientMessage(MSG_BASE_HEIGHT).Float(height));
        Tick();
    }
    // Sends one save request and ticks once so that the server handles it. The landscape index 4
    // and the free build mode are fixed, so two saves of one layout differ only by the description
    // and cash passed in.
    void Save(const char* path, const char* description = "a layout", float cash = 250.0f) {
        _harness->Send(ClientMessage(MSG_SAVE_LAYOUT)
                           .String(path)
                           .String(description)
                           .DWord(4)
                           .DWord(SAVE_MODE_FREE_BUILD)
                           .Float(cash));
        Tick();
    }
    void Load(const char* path) {
        _harness->Send(ClientMessage(MSG_LOAD_LAYOUT).String(path));
        Tick();
    }

    // Lays a piece as a purchase does, at the point; the piece, or null when refused.
    TrackPiece* Lay(int32_t type, Vector3 at) {
        TrackPiece* laid = nullptr;
        Call([&] {
            TrackPiece* piece = MakeTrackPiece(type, at);
            piece->_refund = TRACK_REFUND;
            // The track layout takes ownership only when it accepts the piece. A refused one still
            // belongs to this helper and is deleted here, which is why callers get null for it.
            if (g_serverShell._trackLayout.AddTrack(at.x, at.y, at.z, piece)) {
                laid = piece;
            } else {
                delete piece;
            }
        });
        return laid;
    }
    // The accessory goes in with yaw 0, and the result tells whether the layout accepted it.
    bool Place(int32_t id, Vector3 at, bool exact = false) {
        bool placed = false;
        Call([&] { placed = g_serverShell._accessoryLayout.AddAccessory(id, at, 0.0f, exact); });
        return placed;
    }

    // Copies the list into a vector in list order, so tests can index pieces by place. First and
    // Next keep the position inside the list itself, so a walk must be finished before another one
    // starts.
    std::vector<TrackPiece*> Pieces() {
        std::vector<TrackPiece*> pieces;
        TrackPieceList& list = g_serverShell._trackLayout._pieces;
        for (TrackPiece* piece = list.First(); piece; piece = list.Next()) {
            pieces.push_back(piece);
        }
        return pieces;
    }
    std::vector<Accessory*>& Accessories() { return g_serverShell._accessoryLayout._accessories; }

    // A missing file gives an empty vector, the same as an empty file, so callers check the size
    // to notice that nothing was saved.
    std::vector<uint8_t> FileBytes(const std::string& relative) {
        std::optional<std::string> text = _game.Read(relative);
        return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
    }
    // A decoding failure is recorded without stopping the test, and the caller then goes on with
    // whatever the data holds.
    LayoutFileData Decoded(const std::string& relative) {
        std::vector<uint8_t> bytes = FileBytes(relative);
        LayoutFileData data;
        EXPECT_TRUE(DecodeLayoutFile(bytes.data(), bytes.size(), &data)) << relative;
        return data;
    }
    // Every path under the game folder, to see that nothing was written.
    std::set<std::string> FolderListing() {
        std::set<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(_game.Root())) {
            paths.insert(entry.path().string());
        }
        return paths;
    }
    // Every message since the last take, in order.
    std::vector<ServerMessage> AllMessages() {
        // Messages the fixture has already collected come first and those still in the harness
        // follow, which keeps the order of sending. Both sources are left empty, so the next call
        // starts afresh.
        std::vector<ServerMessage> messages = std::move(_inbox);
        _inbox.clear();
        for (ServerMessage& message : _harness->TakeMessages()) {
            messages.push_back(std::move(message));
        }
        return messages;
    }
};

// ---- saving ----

TEST_F(LayoutSaveLoadTest, EmptyLayoutSaves288BytesAndSaysSo) {
    Save(SAVE_PATH, "nothing yet", 99999.0f);
    std::vector<uint8_t> bytes = FileBytes(std::string("Saves/") + SAVE_NAME);
    ASSERT_EQ(bytes.size(), 288u);
    LayoutFileData data = Decoded(std::string("Saves/") + SAVE_NAME);
    EXPECT_EQ(data._header._landscapeIndex, 4);
    EXPECT_EQ(data._header._mode, SAVE_MODE_FREE_BUILD);
    EXPECT_EQ(data._header._cash, 99999.0f);
    EXPECT_STREQ(data._header._description, "nothing yet");
    std::vector<ServerMessage> messages = AllMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]._id, MSG_NOTICE);
    EXPECT_EQ(messages[0].Reader().ReadWord(), NOTICE_LAYOUT_SAVED);
}

TEST_F(LayoutSaveLoadTest, DescriptionOfTheLongestMessageFieldFillsBytes24To277) {
    // 254 characters starting at byte 24 end at byte 277, so bytes 278 and 279 are the first that
    // must be zero.
    std::string description(254, 'q');
    Save(SAVE_PATH, description.c_str());
    std::vector<uint8_t> bytes = FileBytes(std::string("Saves/") + SAVE_NAME);
    ASSERT_EQ(bytes.size(), 288u);
    EXPECT_EQ(std::string(bytes.begin() + 24, bytes.begin() + 278), description);
    EXPECT_EQ(bytes[278], 0);
    EXPECT_EQ(bytes[279], 0);
}

TEST_F(LayoutSaveLoadTest, SavingAgainReplacesTheFileWhole) {
    ASSERT_NE(Lay(TRACK_STRAIGHT_10, {0, 0, 0}), nullptr);
    Save(SAVE_PATH);
    // One track record adds 80 bytes to the 288 of an empty layout, 368 in all. The second save is
    // shorter, so any remainder of the first file would show as a size above 288.
    EXPECT_EQ(FileBytes(std::string("Saves/") + SAVE_NAME).size(), 288u + 80);
    Call([] { g_serverShell.ClearLayout(); });
    Save(SAVE_PATH);
    EXPECT_EQ(FileBytes(std::string("Saves/") + SAVE_NAME).size(), 288u);
    EXPECT_EQ(TakeNotices(), (std::vector<uint16_t>{NOTICE_LAYOUT_SAVED, NOTICE_LAYOUT_SAVED}));
}

// Paths the server refuses: nothing is written anywhere and nothing is said.
TEST_F(LayoutSaveLoadTest, RefusedSavePathsLeaveTheFileSystemUntouched) {
    std::string absolute = _game.Path("Saves/absolute.sav").string();
    // Each path breaks the accepted form in its own way: absolute, climbing back out, a subfolder,
    // another folder, a wrong extension, no name before the extension, a colon, backslashes, and
    // nothing at all. The absolute one even points into the right folder, so it is the form that
    // gets it refused.
    const std::string refused[] = {
        absolute,
        "../Saves/../escaped.sav",
        "../Saves/sub/inner.sav",
        "../scripts/other.sav",
        "../Saves/no.txt",
        "../Saves/.sav",
        "../Saves/c:drive.sav",
        "..\\Saves\\back.sav",
        "",
    };
    std::set<std::string> before = FolderListing();
    for (const std::string& path : refused) {
        Save(path.c_str());
        // Comparing the whole listing catches a file written anywhere under the game folder,
        // including a temporary one left behind.
        EXPECT_EQ(FolderListing(), before) << '"' << path << '"';
        EXPECT_TRUE(AllMessages().empty()) << '"' << path << '"';
    }
    EXPECT_FALSE(fs::exists(_game.Path("escaped.sav")));
}

TEST_F(LayoutSaveLoadTest, FailedSaveSaysNothingAndLeavesNoPartialFile) {
    fs::create_directory(_game.Path(std::string("Saves/") + SAVE_NAME)); // nothing can replace a folder
    Save(SAVE_PATH);
    EXPECT_FALSE(fs::exists(_game.Path(std::string("Saves/") + SAVE_NAME + ".tmp")));
    // The second way to fail: with the folder gone, the save must neither create it again nor
    // report success.
    fs::remove_all(_game.Path("Saves"));
    Save(SAVE_PATH);
    EXPECT_FALSE(fs::exists(_game.Path("Saves")));
    EXPECT_TRUE(AllMessages().empty());
}

// ---- loading ----

TEST_F(LayoutSaveLoadTest, TwoJoinedPiecesSaveTheirLinksFromBothSidesAndLoadThemBack) {
    ASSERT_NE(Lay(TRACK_STRAIGHT_10, {0, 0, 0}), nullptr);
    ASSERT_NE(Lay(TRACK_STRAIGHT_10, {0, 0, -40}), nullptr); // snaps onto end 1 of the first
    Save(SAVE_PATH);
    LayoutFileData data = Decoded(std::string("Saves/") + SAVE_NAME);
    ASSERT_EQ(data._tracks.size(), 2u);
    EXPECT_EQ(data._tracks[0]._index, 0u);
    EXPECT_EQ(data._tracks[1]._index, 1u);
    EXPECT_EQ(data._tracks[0]._ends[0]._link, -1);
    EXPECT_EQ(data._tracks[0]._ends[1]._link, 1);
    EXPECT_EQ(data._tracks[1]._ends[0]._link, 0);
    EXPECT_EQ(data._tracks[1]._ends[1]._link, -1);
    // Laid at z -40 but moved by the snap: an end of this straight lies 25 from its centre, so the
    // second centre comes to -25 - 25 = -50.
    EXPECT_EQ(data._tracks[1]._position, Vector3(0, 1.4f, -50));

    // The layout is emptied first, so the two pieces found afterwards can only come from the file.
    Call([] { g_serverShell.ClearLayout(); });
    Load(SAVE_PATH);
    std::vector<TrackPiece*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->_ends[1]._linked, pieces[1]);
    EXPECT_EQ(pieces[1]->_ends[0]._linked, pieces[0]);
    EXPECT_EQ(pieces[0]->_ends[0]._linked, nullptr);
    EXPECT_EQ(pieces[1]->_ends[1]._linked, nullptr);
    EXPECT_EQ(pieces[1]->_position, Vector3(0, 1.4f, -50));
    EXPECT_EQ(pieces[1]->_refund, TRACK_REFUND);
    // A loaded piece must also have its object in the running world, not just an entry in the
    // list.
    EXPECT_NE(_harness->Object(pieces[1]->_object), std::nullopt);
}

// A file whose middle record is of no track type: the pieces on either side are built, and the
// ends that pointed at the missing one are free.
TEST_F(LayoutSaveLoadTest, RecordOfAnUnknownTypeBuildsNoPieceAndLeavesItsNeighboursFree) {
    LayoutFileData data;
    SetLayoutHeader(&data._header, "gap", 0, SAVE_MODE_MISSION, 40.0f);
    TrackRecord first;
    first._type = TRACK_STRAIGHT_10;
    first._position = Vector3(0, 1.4f, 0);
    first._ends[0] = {TRACK_END_FREE, Vector3(0, 0, 1), Vector3(0, 0, 25)};
    first._ends[1] = {1, Vector3(0, 0, -1), Vector3(0, 0, -25)};
    // Copying the first record keeps valid ends and position, so the type 999 is what makes this
    // record unusable.
    TrackRecord unknown = first;
    unknown._index = 1;
    unknown._type = 999;
    unknown._ends[0]._link = 0;
    unknown._ends[1]._link = 2;
    TrackRecord last = first;
    last._index = 2;
    last._position = Vector3(0, 1.4f, -100);
    last._ends[0]._link = 1;
    last._ends[1]._link = TRACK_END_FREE;
    data._tracks = {first, unknown, last};
    ASSERT_TRUE(WriteLayoutFile(_game.Path("Saves/gap.sav").c_str(), data));

    Load("../Saves/gap.sav");
    std::vector<TrackPiece*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    // The last piece now stands at place 1 in the list, the same number that this end stores as
    // its link. It must stay free all the same, because the link names record 1, which built
    // nothing, and not the piece at that place.
    EXPECT_EQ(pieces[0]->_ends[1]._linked, nullptr);
    EXPECT_EQ(pieces[1]->_ends[0]._linked, nullptr);
    EXPECT_EQ(pieces[1]->_position, Vector3(0, 1.4f, -100));
    // Skipping a record does not turn the load into a refusal: the stored cash is still sent,
    // once.
    std::vector<ServerMessage> cash = TakeMessages(MSG_SET_CASH);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].Reader().ReadFloat(), 40.0f);
}

// A link names the first record with that index, wherever it stands: a save numbers its records
// by their places (linked as each piece is built), a file may number them otherwise. Each record
// sets its own ends, so a link stored on one side only holds on that side.
TEST_F(LayoutSaveLoadTest, LinksNameRecordsByTheirIndexNotTheirPlace) {
    struct Case {
        const char* _name;
        std::vector<uint32_t> _indices;             // one record per entry, in file order
        std::vector<std::array<int32_t, 2>> _links; // each record's end 0 and end 1
        std::vector<std::array<int, 2>> _expected;  // the place of the piece each end joins, or -1
    };
    // In "an index used twice" both records are numbered 0, so link 0 finds the first of them:
    // record 0 joins its end 1 to itself and record 1 joins its end 0 to record 0. In "an index
    // past the count" link 7 finds place 0 and link 0 finds place 1, while link 1 matches no
    // record and leaves the end free.
    const Case cases[] = {
        {"numbered backwards", {1, 0}, {{-1, 0}, {1, -1}}, {{-1, 1}, {0, -1}}},
        {"an index used twice", {0, 0}, {{-1, 0}, {0, -1}}, {{-1, 0}, {0, -1}}},
        {"an index past the count", {7, 0}, {{-1, 0}, {7, 1}}, {{-1, 1}, {0, -1}}},
        {"a link past the count", {0, 1}, {{-1, 1}, {0, 2}}, {{-1, 1}, {0, -1}}},
        {"a link to a later piece only", {0, 1}, {{-1, 1}, {-1, -1}}, {{-1, 1}, {-1, -1}}},
        {"a link to an earlier piece only", {0, 1}, {{-1, -1}, {0, -1}}, {{-1, -1}, {0, -1}}},
        {"a piece linked to itself", {0, 1}, {{0, 1}, {0, -1}}, {{0, 1}, {0, -1}}},
        {"both ends to one piece", {0, 1, 2}, {{1, 1}, {0, 0}, {-1, -1}}, {{1, 1}, {0, 0}, {-1, -1}}},
        {"a loop of three", {0, 1, 2}, {{2, 1}, {0, 2}, {1, 0}}, {{2, 1}, {0, 2}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        LayoutFileData data;
        SetLayoutHeader(&data._header, c._name, 0, SAVE_MODE_FREE_BUILD, 1.0f);
        for (size_t i = 0; i < c._indices.size(); ++i) {
            TrackRecord record;
            record._index = c._indices[i];
            record._type = TRACK_STRAIGHT_10;
            // The pieces stand 50 apart in a line whatever the links say, so in cases such as the
            // loop of three the joins can only come from the stored numbers and not from ends that
            // happen to meet.
            record._position = Vector3(0, 1.4f, -50.0f * static_cast<float>(i));
            record._ends[0] = {c._links[i][0], Vector3(0, 0, 1), Vector3(0, 0, 25)};
            record._ends[1] = {c._links[i][1], Vector3(0, 0, -1), Vector3(0, 0, -25)};
            data._tracks.push_back(record);
        }
        ASSERT_TRUE(WriteLayoutFile(_game.Path("Saves/numbered.sav").c_str(), data));
        // Nothing is cleared between the cases, so each load also has to replace the pieces of the
        // case before it; leftovers would fail the count below.
        Load("../Saves/numbered.sav");
        std::vector<TrackPiece*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), c._indices.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (int e = 0; e < 2; ++e) {
                const int place = c._expected[i][e];
                EXPECT_EQ(pieces[i]->_ends[e]._linked, place < 0 ? nullptr : pieces[place])
                    << "record " << i << " end " << e;
            }
        }
    }
}

TEST_F(LayoutSaveLoadTest, RoundTripRestoresEveryPieceLinkAccessoryAndTheCash) {
    // The layout mixes a closed loop, a joined pair, a lone turned piece and three accessories,
    // one of them placed exactly at height 12.5 and one turned, so that the round trip covers
    // links, yaws and heights together.
    std::vector<TrackPiece*> loop = LayLoop(2);
    TrackPiece* siding = Lay(TRACK_STRAIGHT_55, {400, 0, 0});
    ASSERT_NE(siding, nullptr);
    ASSERT_NE(Lay(TRACK_CURVE, {400, 0, -30}), nullptr); // snaps onto the siding's end 1
    TrackPiece* lone = Lay(TRACK_HALF_CURVE_FLIP, {700, 0, 300});
    ASSERT_NE(lone, nullptr);
    Call([&] { lone->RotateStep(); });
    ASSERT_TRUE(Place(2023, {-300, 0, -300}));
    ASSERT_TRUE(Place(2008, {-300, 0, 300}));
    ASSERT_TRUE(Place(2031, {250, 12.5f, 250}, true));
    Call([] {
        g_serverShell._accessoryLayout.RotateAccessory(
            g_serverShell._accessoryLayout._accessories[1]->_object);
    });

    // Holds plain values, with links as places in the list, because the pieces themselves are gone
    // after ClearLayout and their addresses could not be compared.
    struct PieceState {
        int32_t _type;
        Vector3 _position;
        float _yaw;
        Vector3 _endPositions[2];
        Vector3 _endDirections[2];
        int _links[2];
    };
    auto snapshotPieces = [&] {
        std::vector<TrackPiece*> pieces = Pieces();
        std::vector<PieceState> states;
        for (TrackPiece* piece : pieces) {
            PieceState state{piece->_type, piece->_position, piece->_yaw, {}, {}, {}};
            for (int e = 0; e < 2; ++e) {
                state._endPositions[e] = piece->_ends[e]._position;
                state._endDirections[e] = piece->_ends[e]._direction;
                auto at = std::find(pieces.begin(), pieces.end(), piece->_ends[e]._linked);
                // A free end holds null, which is not in the list, so the search runs to its end
                // and gives -1.
                state._links[e] = at == pieces.end() ? -1 : static_cast<int>(at - pieces.begin());
            }
            states.push_back(state);
        }
        return states;
    };
    struct AccessoryState {
        int32_t _type;
        float _yaw;
        Vector3 _centre;
    };
    // The centre is read from the engine object, so the comparison covers where the accessory
    // really stands in the world.
    auto snapshotAccessories = [&] {
        std::vector<AccessoryState> states;
        for (Accessory* accessory : Accessories()) {
            states.push_back(
                {accessory->_type, accessory->_yaw, _harness->Object(accessory->_object)->_position});
        }
        return states;
    };
    // Both snapshots must be taken before the layout is cleared, since they read from the live
    // pieces and objects.
    std::vector<PieceState> pieces = snapshotPieces();
    std::vector<AccessoryState> accessories = snapshotAccessories();
    ASSERT_EQ(pieces.size(), loop.size() + 3);
    // End 0 of the first piece joins the last piece of the loop, whose place is the loop's size
    // less one because the loop was laid first.
    EXPECT_EQ(pieces[0]._links[0], static_cast<int>(loop.size()) - 1) << "the loop is closed";

    Save(SAVE_PATH, "round trip", 321.5f);
    Call([] { g_serverShell.ClearLayout(); });
    ASSERT_TRUE(Pieces().empty());
    ASSERT_TRUE(Accessories().empty());
    DropMessages();
    Load(SAVE_PATH);

    std::vector<PieceState> loaded = snapshotPieces();
    ASSERT_EQ(loaded.size(), pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(loaded[i]._type, pieces[i]._type) << "piece " << i;
        // The comparison is exact, without tolerance: a load has to give back the very floats that
        // were saved, not values worked out anew.
        EXPECT_EQ(loaded[i]._position, pieces[i]._position) << "piece " << i;
        EXPECT_EQ(loaded[i]._yaw, pieces[i]._yaw) << "piece " << i;
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(loaded[i]._links[e], pieces[i]._links[e]) << "piece " << i << " end " << e;
            EXPECT_EQ(loaded[i]._endPositions[e], pieces[i]._endPositions[e])
                << "piece " << i << " end " << e;
            EXPECT_EQ(loaded[i]._endDirections[e], pieces[i]._endDirections[e])
                << "piece " << i << " end " << e;
        }
    }
    std::vector<AccessoryState> placed = snapshotAccessories();
    ASSERT_EQ(placed.size(), accessories.size());
    for (size_t i = 0; i < accessories.size(); ++i) {
        EXPECT_EQ(placed[i]._type, accessories[i]._type) << "accessory " << i;
        EXPECT_EQ(placed[i]._yaw, accessories[i]._yaw) << "accessory " << i;
        EXPECT_EQ(placed[i]._centre, accessories[i]._centre) << "accessory " << i;
    }
    std::vector<ServerMessage> messages = AllMessages();
    ASSERT_EQ(messages.size(), 1u) << "a load sends the stored cash and nothing else";
    EXPECT_EQ(messages[0]._id, MSG_SET_CASH);
    EXPECT_EQ(messages[0].Reader().ReadFloat(), 321.5f);

    // Description and cash are repeated so that the headers agree. Equal bytes then also show that
    // the pieces and accessories kept their order.
    Save("../Saves/again.sav", "round trip", 321.5f);
    EXPECT_EQ(FileBytes("Saves/again.sav"), FileBytes(std::string("Saves/") + SAVE_NAME))
        << "the loaded layout saves to the same bytes";
}

TEST_F(LayoutSaveLoadTest, LoadingRemovesTheTrainWithItsRefundsBeforeTheCashIsSet) {
    // Curves are the longest pieces: an engine 27 long and two cars 18 long fit on two of them.
    std::vector<TrackPiece*> pieces = LayChain({TRACK_CURVE, TRACK_CURVE, TRACK_CURVE, TRACK_CURVE});
    // Plenty of cash, so that none of the purchases below fails for want of it.
    SetCash(99999.0f);
    Buy(3, pieces[0]);
    for (int car = 0; car < 2; ++car) {
        Tick();
        Buy(51, pieces[0]);
        Tick(200); // the step that makes room runs out
        // A refused purchase would show up here as a notice, before the count of vehicles is
        // checked: 2 after the first car and 3 after the second.
        EXPECT_EQ(TakeNotices(), std::vector<uint16_t>{}) << car;
        ASSERT_EQ(Train()._cars.size(), car + 2u);
    }
    // A reference to the train's own list, so the check after the load sees it emptied.
    std::vector<TrainCar*>& cars = Train()._cars;
    ASSERT_EQ(cars.size(), 3u);
    std::set<TrackPiece*> standing;
    // Handles and refunds are copied now because the TrainCar pointers must not be followed once
    // the load has removed the train.
    std::vector<ObjectHandle> objects;
    float refunds = 0.0f;
    for (TrainCar* car : cars) {
        standing.insert(car->_piece);
        objects.push_back(car->_object);
        refunds += car->_refund;
    }
    // The train has to span pieces for this test to mean anything: removal that works piece by
    // piece could otherwise miss a vehicle or refund one twice unnoticed.
    ASSERT_EQ(standing.size(), 2u) << "the three vehicles stand on two pieces";

    LayoutFileData other;
    SetLayoutHeader(&other._header, "elsewhere", 0, SAVE_MODE_FREE_BUILD, 75.0f);
    ASSERT_TRUE(WriteLayoutFile(_game.Path("Saves/other.sav").c_str(), other));
    DropMessages();
    Load("../Saves/other.sav");

    EXPECT_TRUE(cars.empty());
    for (ObjectHandle object : objects) {
        EXPECT_EQ(_harness->Object(object), std::nullopt);
    }
    EXPECT_TRUE(Pieces().empty());
    std::vector<ServerMessage> messages = AllMessages();
    // Three refunds and then the stored cash. The order matters to the client: with the set amount
    // last it ends at 75, whereas a refund arriving later would be added on top.
    ASSERT_EQ(messages.size(), 4u);
    float refunded = 0.0f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i]._id, MSG_CASH_DELTA) << i;
        refunded += messages[i].Reader().ReadFloat();
    }
    EXPECT_FLOAT_EQ(refunded, refunds);
    EXPECT_EQ(messages[3]._id, MSG_SET_CASH);
    EXPECT_EQ(messages[3].Reader().ReadFloat(), 75.0f);
}

// Files and paths the server refuses to load: the layout stays, and nothing is sent.
TEST_F(LayoutSaveLoadTest, RefusedLoadsChangeNothing) {
    TrackPiece* piece = Lay(TRACK_STRAIGHT_10, {0, 0, 0});
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(Place(2000, {200, 0, 0}));
    Accessory* bush = Accessories()[0];

    LayoutFileData good;
    SetLayoutHeader(&good._header, "good", 0, 0, 10.0f);
    // Two track records make the whole file 288 + 2 * 80 = 448 bytes, the length from which the
    // damaged copies below are cut.
    good._tracks.resize(2);
    good._tracks[0]._type = TRACK_STRAIGHT_10;
    good._tracks[1]._type = TRACK_STRAIGHT_10;
    good._tracks[1]._position = Vector3(0, 1.4f, 300);
    std::vector<uint8_t> bytes = EncodeLayoutFile(good);
    std::string text(bytes.begin(), bytes.end());
    _game.Write("Saves/good.sav", text);
    _game.Write("Saves/short.sav", text.substr(0, 100));
    // 284 bytes reach past the description but stop 4 short of the 288 that even an empty layout
    // takes.
    _game.Write("Saves/headonly.sav", text.substr(0, 284));
    // A single missing byte, 447 of 448, must be enough for a refusal; the first record is still
    // complete and must not be loaded on its own.
    _game.Write("Saves/truncated.sav", text.substr(0, text.size() - 1));
    // Only the first ten bytes change and the length stays right, so the refusal has to come from
    // the opening of the file.
    _game.Write("Saves/foreign.sav", "XQ5SAVE200" + text.substr(10));
    std::string counts = text;
    // The two bytes right behind the description field are overwritten while the length and the
    // records stay as they were.
    counts[280] = '\xff';
    counts[281] = '\xff';
    _game.Write("Saves/counts.sav", counts);
    fs::create_directory(_game.Path("Saves/folder.sav"));
    // A valid file outside the Saves folder, so that "../Saves/../good.sav" leads to something
    // loadable and is refused for its path, not because the file is missing.
    _game.Write("good.sav", text);
    Tick(10); // the piece's model has announced itself
    DropMessages();

    const std::string refused[] = {
        "../Saves/missing.sav",  "../Saves/short.sav",
        "../Saves/headonly.sav", "../Saves/truncated.sav",
        "../Saves/foreign.sav",  "../Saves/counts.sav",
        "../Saves/folder.sav",   _game.Path("Saves/good.sav").string(),
        "../Saves/../good.sav",  "../Saves/good.sav.bak",
    };
    for (const std::string& path : refused) {
        Load(path.c_str());
        std::vector<TrackPiece*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1u) << path;
        // Comparing addresses shows that the old piece was never touched; a layout cleared and
        // rebuilt alike would pass a mere count.
        EXPECT_EQ(pieces[0], piece) << path;
        ASSERT_EQ(Accessories().size(), 1u) << path;
        EXPECT_EQ(Accessories()[0], bush) << path;
        EXPECT_NE(_harness->Object(piece->_object), std::nullopt) << path;
        std::vector<ServerMessage> messages = AllMessages();
        EXPECT_TRUE(messages.empty())
            << path << ": message " << (messages.empty() ? 0 : int(messages[0]._id));
    }
    Load("../Saves/good.sav");
    EXPECT_EQ(Pieces().size(), 2u) << "the same file, whole and in its place, loads";
}

TEST_F(LayoutSaveLoadTest, PieceWithoutAModelIsLeftOut) {
    LayoutFileData data;
    SetLayoutHeader(&data._header, "no models", 0, 0, 5.0f);
    data._tracks.resize(2);
    for (uint32_t i = 0; i < 2; ++i) {
        data._tracks[i]._index = i;
        data._tracks[i]._type = TRACK_STRAIGHT_10;
        data._tracks[i]._position = Vector3(0, 1.4f, -50.0f * i);
    }
    data._tracks[0]._ends[1]._link = 1;
    data._tracks[1]._ends[0]._link = 0;
    // An accessory joins the two tracks in the file to show that the rest of the layout still
    // loads when no piece can be built.
    data._accessories.push_back({0, Vector3(300, 10, 0), 0.0f, 2000});
    ASSERT_TRUE(WriteLayoutFile(_game.Path("Saves/nomodels.sav").c_str(), data));

    // Without the track model class the engine makes no piece model.
    std::vector<ClassDefinition*> classes;
    // The list is rebuilt without the one class instead of being changed in place. The cast is
    // needed because Classes() gives const records while SetClasses takes plain ones.
    for (const ClassDefinition* definition : _harness->World().Classes()) {
        if (std::string(definition->_name) != "LTTrackObj") {
            classes.push_back(const_cast<ClassDefinition*>(definition));
        }
    }
    _harness->World().SetClasses(classes.data(), static_cast<int32_t>(classes.size()));
    Load("../Saves/nomodels.sav");
    // The two records link to each other and neither gets a piece, so the links have nothing to
    // join, yet the load goes through and sends its cash.
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Accessories().size(), 1u);
    EXPECT_EQ(TakeMessages(MSG_SET_CASH).size(), 1u);
}

// The client asks for the load before it sends the new landscape's base height; the accessories
// wait for that height.
TEST_F(LayoutSaveLoadTest, AccessoriesLoadedAtLandscapeStartWaitForItsBaseHeight) {
    LayoutFileData data;
    SetLayoutHeader(&data._header, "hills", 2, 0, 5.0f);
    // Height 120 is 20 above the coming base of 100 and is accepted, while 160 is 60 above it and
    // is refused. Measured from the base height 0 of SetUp, both would be higher still than the
    // refused one, so a load that did not wait would leave no accessory at all.
    data._accessories.push_back({0, Vector3(0, 120, 0), 0.5f, 2023});
    data._accessories.push_back({1, Vector3(200, 160, 0), 0.0f, 2023}); // too high even there
    ASSERT_TRUE(WriteLayoutFile(_game.Path("Saves/hills.sav").c_str(), data));

    // Both messages go out without a tick, so they are still waiting when the new world starts.
    _harness->Send(ClientMessage(MSG_LOAD_LAYOUT).String("../Saves/hills.sav"));
    _harness->Send(ClientMessage(MSG_BASE_HEIGHT).Float(100.0f));
    WorldFile world;
    world._version = WORLD_FILE_VERSION;
    ASSERT_TRUE(_harness->StartWorld(world)) << _harness->LastError();
    ASSERT_EQ(Accessories().size(), 1u);
    EXPECT_EQ(_harness->Object(Accessories()[0]->_object)->_position, Vector3(0, 120, 0));
    EXPECT_EQ(Accessories()[0]->_yaw, 0.5f);
}

// The accessory cases of the client's place, remove and click messages.
TEST_F(LayoutSaveLoadTest, ClientMessagesPlaceTurnAndRemoveAccessoriesFreeOfCharge) {
    _harness->Send(ClientMessage(MSG_PLACE_ITEM).Vector({30, 0, 30}).DWord(2005));
    _harness->Send(ClientMessage(MSG_PLACE_ITEM).Vector({90, 0, 30}).DWord(2038));
    // This number reads as -1 when taken as a signed id. Neither it nor 2038 may place anything,
    // so of the three requests only 2005 leaves an accessory.
    _harness->Send(ClientMessage(MSG_PLACE_ITEM).Vector({90, 0, 30}).DWord(0xffffffffu));
    Tick();
    ASSERT_EQ(Accessories().size(), 1u);
    // The handle is kept in a variable because the list entry it comes from is gone after the
    // removal, when the object is looked up once more.
    ObjectHandle shrub = Accessories()[0]->_object;
    EXPECT_EQ(Accessories()[0]->_type, 2005);

    _harness->Send(ClientMessage(MSG_CLICK_OBJECT).Object(shrub));
    Tick();
    // The shrub was placed with yaw 0, so one click leaves it at exactly one step.
    EXPECT_FLOAT_EQ(Accessories()[0]->_yaw, ACCESSORY_TURN_STEP);

    _harness->Send(ClientMessage(MSG_REMOVE_OBJECT).Object(shrub));
    Tick();
    EXPECT_TRUE(Accessories().empty());
    EXPECT_EQ(_harness->Object(shrub), std::nullopt);
    EXPECT_TRUE(AllMessages().empty()) << "accessories cost nothing and say nothing";
}

} // namespace
