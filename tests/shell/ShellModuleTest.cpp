// The built Object.so, loaded through the host's loader and driven only through its exports, its
// shell callbacks and client messages, as the engine does.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/host/ServerHarness.h"
#include "engine/host/ServerModule.h"
#include "tests/support/TempGameFolder.h"

using engine::ByteMessage;
using engine::ClientMessage;
using engine::Console;
using engine::LOCAL_CLIENT;
using engine::ObjectView;
using engine::Resources;
using engine::ServerHarness;
using engine::ServerMessage;
using engine::ServerModule;
using engine::ServerWorld;
using engine::SoundRequest;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;
using engine::WorldProperty;

namespace {

// Relative to Data/Data.rez in the game folder. The fixture writes the file there and StartMission
// asks for it by the same path.
constexpr const char* WORLD = "worlds/shell.dat";

// Gives each test its own game folder and a harness on it. A test writes its scripts first and
// starts the world last, since the shell reads the mission log and flag file while the world
// starts.
class ShellModuleTest : public testing::Test {
protected:
    ShellModuleTest() {
        // A header line with no objects after it, so the objects a test finds were made by the
        // module and not by the world file.
        _game.Write(std::string("Data/Data.rez/") + WORLD, "ferrolan-world 1\n");
        _game.Write("scripts/script.txt", "<SCRIPT>\n</SCRIPT>\n"); // readable, no entries
    }

    // The log's first line is the mission number, its second 0 for a mission or 1 for a free
    // build: "3\n0\n" is mission 3, whose flags are in mission3.txt. Without a flag file name none
    // is written.
    void StartMission(const std::string& missionLog, const std::string& flagFileName = "",
                      const std::string& flags = "") {
        _game.Write("scripts/mission.log", missionLog);
        if (!flagFileName.empty()) {
            _game.Write("scripts/" + flagFileName, flags);
        }
        ASSERT_TRUE(_harness.StartWorld(WORLD)) << _harness.LastError();
    }

    // Runs one call into the module as the engine does, so removals are collected after it.
    template <class F> void CallShell(F call) {
        _harness.World().CallModule([&] { call(_harness.Module()->Shell()); });
    }

    // Takes the console lines gathered so far and keeps those that contain the text. Tests that
    // count lines call TakeConsoleLines beforehand and drop the result, so start-up output is not
    // counted.
    std::vector<std::string> ConsoleLinesWith(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : _harness.TakeConsoleLines()) {
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Must stay above _harness, whose initializer calls _game.Options(). Members are destroyed in
    // reverse order, so the harness is also gone before the folder is deleted.
    TempGameFolder _game;
    ServerHarness _harness{_game.Options()};
};

TEST_F(ShellModuleTest, LoaderGetsTheTwentyFourRecordsInOrder) {
    const std::vector<std::string> expected = {
        "LTAccObj",          "CWorldModel", "Zone",           "GenericObject", "RaySelecter", "SkyPointer",
        "DemoSkyWorldModel", "Brush",       "StaticSunLight", "DirLight",      "ObjectLight", "Light",
        "FastApproxArea",    "OutsideDef",  "InsideDef",      "Sound",         "Container",   "Terrain",
        "WorldSection",      "BaseClass",   "LTClientObj",    "CObject",       "LTTrainObj",  "LTTrackObj"};
    StartMission("1\n1\n");
    ServerModule* module = _harness.Module();
    ASSERT_NE(module, nullptr);
    // Options() without exports leaves the harness to load Object.so, and this makes sure the test
    // sees that module and not a linked one.
    ASSERT_FALSE(module->Linked());
    ASSERT_EQ(module->ClassCount(), 24);
    std::vector<std::string> names;
    for (int i = 0; i < module->ClassCount(); ++i) {
        names.push_back(module->Classes()[i]->_name);
    }
    EXPECT_EQ(names, expected);

    int32_t count = 0, version = 0;
    // A second setup call must hand out the same table again. Count and version start at 0, so the
    // values checked below can only come from this call.
    ClassDefinition** again = module->Exports()._objectDLLSetup(&count, &_harness.World(), &version);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(count, 24);
    EXPECT_EQ(again, module->Classes());
    EXPECT_EQ(module->Exports()._getServerShellVersion(), 2);
}

// Each record's property pointer points one entry into its array, past a sentinel, so index -1 is
// valid here. The sentinel is not counted: CWorldModel has 4 properties from index 0 on. Records
// with a count of 0 have the sentinel too, so their pointer cannot be null.
TEST_F(ShellModuleTest, PropertyPointersLieJustPastTheSentinel) {
    StartMission("1\n1\n");
    ServerModule* module = _harness.Module();
    for (int i = 0; i < module->ClassCount(); ++i) {
        const ClassDefinition* record = module->Classes()[i];
        // Names the class in a failure message, as the same checks run for each record.
        SCOPED_TRACE(record->_name);
        EXPECT_STREQ(record->_properties[-1]._name, "\"__NOPROP__!!\"");
        EXPECT_STREQ(record->_properties[-1]._defaultString, "");
        const std::string name = record->_name;
        if (name == "CWorldModel") {
            EXPECT_EQ(record->_propertyCount, 4);
            EXPECT_STREQ(record->_properties[0]._name, "Visible");
        } else if (name == "CObject") {
            EXPECT_EQ(record->_propertyCount, 9);
            EXPECT_STREQ(record->_properties[0]._name, "Model");
        } else {
            EXPECT_EQ(record->_propertyCount, 0);
        }
    }
}

// CreateServerShell keeps the interface it was given last; DestroyServerShell leaves the shell
// as it was.
TEST(ShellModuleExports, SecondInterfaceIsKeptAndTheShellStaysTheSame) {
    // Uses no fixture: the test loads the module itself and calls create with two bare worlds, so
    // no mission is started and the shell is in its default state.
    std::string error;
    std::unique_ptr<ServerModule> module =
        ServerModule::Load(TempGameFolder::BuiltObjectModule().string(), &error);
    ASSERT_TRUE(module) << error;
    CreateServerShellFn create = nullptr;
    DeleteServerShellFn destroy = nullptr;
    module->Exports()._getServerShellFunctions(&create, &destroy);
    ASSERT_TRUE(create && destroy);

    Console firstConsole, secondConsole;
    Resources resources;
    // Each world has its own console, so the console that receives a line shows which interface
    // the shell used.
    ServerWorld first(&firstConsole, &resources), second(&secondConsole, &resources);
    ServerShellBase* shell = create(&first);
    EXPECT_EQ(create(&second), shell);

    // A mission by default: the flag-edit request prints its line on the engine it talks to.
    ByteMessage empty;
    shell->OnClientMessage(LOCAL_CLIENT, MSG_TOGGLE_NAVFLAG_EDIT, &empty);
    EXPECT_TRUE(firstConsole.Lines().empty());
    ASSERT_EQ(secondConsole.Lines().size(), 1u);
    EXPECT_EQ(secondConsole.Lines()[0], "NavFlag editing mode: OFF.");

    destroy(shell);
    // The count going from 1 to 2 shows both that the shell still answers after destroy and that
    // it still talks to the second world.
    shell->OnClientMessage(LOCAL_CLIENT, MSG_TOGGLE_NAVFLAG_EDIT, &empty);
    EXPECT_EQ(secondConsole.Lines().size(), 2u);
}

// The middle line, whose first number is 0, makes no flag, so three lines give two flags, in file
// order.
TEST_F(ShellModuleTest, MissionStartLoadsTheRedFlagsOfItsFlagFile) {
    StartMission("3\n0\n", "mission3.txt", "100 5 -200\n0 5 10\n30.5 2 7\n");
    std::vector<ObjectView> flags = _harness.ObjectsOfClass("BaseClass");
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0]._position, Vector3(100, 5, -200));
    EXPECT_EQ(flags[1]._position, Vector3(30.5f, 2, 7));
    for (const ObjectView& flag : flags) {
        EXPECT_EQ(flag._type, OBJTYPE_MODEL);
        EXPECT_EQ(flag._modelFile, "models/flag.ltb");
        EXPECT_EQ(flag._skins[0], "textures/flag_red.dtx");
        EXPECT_EQ(flag._scale, Vector3(3, 3, 3));
        EXPECT_EQ(flag._rotation, Rotation());
        EXPECT_EQ(flag._flags, 0x201u);
    }
}

// The flag file exists and holds a usable line, so finding no flags shows that the free build
// setting kept it from being loaded.
TEST_F(ShellModuleTest, FreeBuildOpensNoFlagFile) {
    StartMission("2\n1\n", "mission2.txt", "100 5 -200\n");
    EXPECT_TRUE(_harness.ObjectsOfClass("BaseClass").empty());
}

// The flag file is written exactly where "mission" + number + ".txt" would lead for this text.
// Finding no flags therefore means that the text was refused, not that the file was absent.
TEST_F(ShellModuleTest, MissionNumberThatIsNoNumberLoadsNoFlags) {
    StartMission("../scripts/mission\n0\n", "mission../scripts/mission.txt", "1 2 3\n");
    EXPECT_TRUE(_harness.ObjectsOfClass("BaseClass").empty());
}

TEST_F(ShellModuleTest, MissingMissionLogIsAMissionWithoutFlags) {
    // This is the name an empty mission number would give, so a shell that went on with an empty
    // number would load a flag here. StartMission is not used because it would write the log.
    _game.Write("scripts/mission.txt", "100 5 -200\n");
    ASSERT_TRUE(_harness.StartWorld(WORLD)) << _harness.LastError();
    EXPECT_TRUE(_harness.ObjectsOfClass("BaseClass").empty());
    _harness.TakeConsoleLines();
    // The edit request tells the two modes apart: it prints one NavFlag line in a mission and none
    // in a free build.
    _harness.Send(MSG_TOGGLE_NAVFLAG_EDIT);
    _harness.RunTicks(1);
    EXPECT_EQ(ConsoleLinesWith("NavFlag").size(), 1u) << "not a free build";
}

TEST_F(ShellModuleTest, EntryMakesThePlayerObjectAtTheStartWithTheEntryBox) {
    StartMission("1\n1\n");
    std::optional<ObjectView> player = _harness.Object(_harness.ClientObject());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->_className, "LTClientObj");
    EXPECT_EQ(player->_type, OBJTYPE_PLAIN);
    EXPECT_EQ(player->_position, Vector3(0, 96, 0));
    EXPECT_EQ(player->_dims, Vector3(10, 10, 10)) << "set after the initial update's (16, 48, 16)";
    EXPECT_EQ(player->_flags, 0x42000u);
    EXPECT_EQ(player->_flags2, 0x10u);
    // The client's user data is the link from client to player object; the exit test below expects
    // it to be cleared.
    EXPECT_EQ(_harness.World().GetClientUserData(LOCAL_CLIENT), player->_object);
}

// The mission has one flag, so a second exit that removed some other object would show in the
// count.
TEST_F(ShellModuleTest, ExitRemovesThePlayerOnceAndASecondExitRemovesNothing) {
    StartMission("3\n0\n", "mission3.txt", "1 2 3\n");
    ObjectHandle player = _harness.ClientObject();
    size_t before = _harness.Objects().size();
    // Goes through CallShell because removals are collected after the call; the object list read
    // next is then up to date.
    CallShell([](ServerShellBase* shell) { shell->OnClientExitWorld(LOCAL_CLIENT); });
    EXPECT_FALSE(_harness.Object(player));
    EXPECT_EQ(_harness.World().GetClientUserData(LOCAL_CLIENT), nullptr);
    EXPECT_EQ(_harness.Objects().size(), before - 1);
    CallShell([](ServerShellBase* shell) { shell->OnClientExitWorld(LOCAL_CLIENT); });
    EXPECT_EQ(_harness.Objects().size(), before - 1) << "the flag stays";
}

TEST_F(ShellModuleTest, MissingScriptSendsTheDatabaseNotice) {
    // The fixture's constructor wrote this file, so it has to go before the world starts.
    std::filesystem::remove(_game.Path("scripts/script.txt"));
    StartMission("1\n1\n");
    std::vector<ServerMessage> notices = _harness.TakeMessages(MSG_NOTICE);
    ASSERT_EQ(notices.size(), 1u);
    // The notice code is the message's first field, so a fresh reader finds it at once.
    EXPECT_EQ(notices[0].Reader().ReadWord(), NOTICE_DATABASE_FAILED);
    EXPECT_NE(_harness.ClientObject(), 0u) << "the player is made all the same";
}

// The fixture's script is readable but has no entries. With the test above, this shows that an
// unreadable file causes the notice, not an empty catalogue.
TEST_F(ShellModuleTest, ReadableScriptSendsNoNotice) {
    StartMission("1\n1\n");
    EXPECT_TRUE(_harness.TakeMessages(MSG_NOTICE).empty());
}

// The music setting the client sends, and how many sounds must have been requested once it is in
// the world.
struct ThemeCase {
    const char* _name;
    float _music;
    size_t _themes;
};

class ThemeMusic : public ShellModuleTest, public testing::WithParamInterface<ThemeCase> {};

// RequestWorld only asks for the world, which leaves room to send the setting before the tick in
// which the world starts and the client enters. StartMission would start the world at once and the
// setting would come too late.
TEST_P(ThemeMusic, PlaysOnEntryOnlyWhenTheSettingCameFirst) {
    _game.Write("scripts/mission.log", "1\n1\n");
    _harness.RequestWorld(WORLD);
    ASSERT_TRUE(_harness.Send(ClientMessage(MSG_MUSIC_SETTING).Float(GetParam()._music)));
    _harness.RunTicks(1);
    ASSERT_TRUE(_harness.Running()) << _harness.LastError();
    std::vector<SoundRequest> sounds = _harness.TakeSounds();
    // Counts every sound requested, not just the theme, and guards the access to sounds[0] below.
    ASSERT_EQ(sounds.size(), GetParam()._themes);
    if (sounds.empty()) {
        return;
    }
    const PlaySoundRecord& theme = sounds[0]._record;
    EXPECT_STREQ(theme._fileName, "sounds/ferrolan_maintheme.wav");
    EXPECT_EQ(theme._flags, 5u);
    EXPECT_EQ(theme._priority, 100);
    EXPECT_EQ(theme._volume, 70);
    EXPECT_EQ(theme._outerRadius, 50000.0f);
    EXPECT_EQ(theme._innerRadius, 0.0f);
    EXPECT_EQ(theme._position, Vector3());
    EXPECT_EQ(theme._object, 0u);
}

// The last argument makes the case name the test's suffix, so the names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ThemeMusic,
                         testing::Values(ThemeCase{"On", 1.0f, 1}, ThemeCase{"Off", 0.0f, 0}),
                         [](const testing::TestParamInfo<ThemeCase>& info) {
                             return std::string(info.param._name);
                         });

// Message 1 from rest: each update adds 80 per held direction and damps by 0.8.
struct MovementCase {
    // Direction is the expected unit vector after yaw is applied, or zero when no held bit leaves
    // a net push. The test multiplies it by the expected speed.
    const char* _name;
    uint32_t _bits;
    float _yaw;
    Vector3 _direction;
};

class PlayerMovement : public ShellModuleTest, public testing::WithParamInterface<MovementCase> {
protected:
    // Writes the fields in the order the message is read: bits, rotation, yaw, cash. One message
    // and one tick make one velocity update, which the expected speeds rely on.
    void SendInput(uint32_t bits, float yaw, const Rotation& rotation = Rotation(), float cash = 100.0f) {
        _harness.Send(ClientMessage(MSG_INPUT_STATE).DWord(bits).Rot(rotation).Float(yaw).Float(cash));
        _harness.RunTicks(1);
    }
    Vector3 Velocity() { return _harness.Object(_harness.ClientObject())->_velocity; }
};

// The speeds come from repeated float multiplication by 0.8, so they are compared per axis with a
// small tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_P(PlayerMovement, SpeedFollowsTheLaw) {
    StartMission("1\n1\n");
    // Worked from rest: (0 + 80) * 0.8 = 64, (64 + 80) * 0.8 = 115.2, (115.2 + 80) * 0.8 = 156.16.
    for (float speed : {64.0f, 115.2f, 156.16f}) {
        SendInput(GetParam()._bits, GetParam()._yaw);
        ExpectNear(Velocity(), GetParam()._direction * speed);
    }
}

// A quarter turn of yaw, in radians, sends Forward along +x, where Right points without a turn.
// 0x03 holds Forward and Back together, and 0x100 lies just above the low byte, so neither moves
// the player.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerMovement,
    testing::Values(MovementCase{"Forward", 0x01, 0.0f, {0, 0, 1}},
                    MovementCase{"Back", 0x02, 0.0f, {0, 0, -1}},
                    MovementCase{"Right", 0x04, 0.0f, {1, 0, 0}},
                    MovementCase{"Left", 0x08, 0.0f, {-1, 0, 0}}, MovementCase{"Up", 0x10, 0.0f, {0, 1, 0}},
                    MovementCase{"Down", 0x20, 0.0f, {0, -1, 0}},
                    MovementCase{"ForwardTurnedByYaw", 0x01, static_cast<float>(M_PI / 2), {1, 0, 0}},
                    MovementCase{"OppositeBitsCancel", 0x03, 0.0f, {0, 0, 0}},
                    MovementCase{"OnlyTheLowByteCounts", 0x100, 0.0f, {0, 0, 0}}),
    [](const testing::TestParamInfo<MovementCase>& info) { return std::string(info.param._name); });

// Opposite bits add nothing, so 10 only damps to 8. From 0.06 damping alone would leave 0.048, but
// exactly zero is expected: a small remainder is cut off, not left to decay.
TEST_F(PlayerMovement, ExistingSpeedDecaysAndStopsBelowTheRestSpeed) {
    StartMission("1\n1\n");
    ObjectHandle player = _harness.ClientObject();
    _harness.World().Physics()->SetVelocity(player, {10, 0, 0});
    SendInput(0x03, 0.0f);
    ExpectNear(Velocity(), {8, 0, 0});
    _harness.World().Physics()->SetVelocity(player, {0.06f, 0, 0});
    SendInput(0, 0.0f);
    EXPECT_EQ(Velocity(), Vector3());
}

TEST_F(PlayerMovement, ObjectTakesTheFullRotationWhileMovesFollowTheYaw) {
    StartMission("1\n1\n");
    // A unit quaternion with a tilt and a turn, sent along with yaw 0. If moves followed the
    // rotation, the velocity would not point straight along z.
    const Rotation pitchedAndTurned(0.2f, 0.3f, 0.0f, 0.932738f);
    SendInput(0x01, 0.0f, pitchedAndTurned);
    EXPECT_EQ(_harness.Object(_harness.ClientObject())->_rotation, pitchedAndTurned);
    ExpectNear(Velocity(), {0, 0, 64});
}

TEST_F(PlayerMovement, MovesThePlayerByItsVelocity) {
    StartMission("1\n1\n");
    SendInput(0x01, 0.0f);
    // Read after the input's own tick. The next ten ticks bring no input, so the speed stays 64
    // and the 6.4 moved means 0.01 seconds a tick.
    Vector3 start = _harness.Object(_harness.ClientObject())->_position;
    _harness.RunTicks(10);
    ExpectNear(_harness.Object(_harness.ClientObject())->_position, start + Vector3(0, 0, 6.4f));
}

TEST_F(ShellModuleTest, FlagEditTakesTheSolidFlagOffEveryFlagInAMission) {
    StartMission("3\n0\n", "mission3.txt", "1 2 3\n4 5 6\n");
    std::vector<ObjectView> flags = _harness.ObjectsOfClass("BaseClass");
    ASSERT_EQ(flags.size(), 2u);
    for (const ObjectView& flag : flags) {
        // Adds the solid bit by hand to the flags' usual 0x201, so the request has something to
        // take off and must leave the other bits alone.
        _harness.World().Common()->SetObjectFlags(flag._handle, OFT_FLAGS, 0x201 | OBJFLAG_SOLID);
    }
    _harness.TakeConsoleLines();
    _harness.Send(MSG_TOGGLE_NAVFLAG_EDIT);
    _harness.RunTicks(1);
    for (const ObjectView& flag : flags) {
        // Looked up again by handle, as the views in flags were taken before the change.
        EXPECT_EQ(_harness.Object(flag._handle)->_flags, 0x201u);
    }
    // One line for the request, not one for each of the two flags.
    EXPECT_EQ(ConsoleLinesWith("NavFlag").size(), 1u);
}

TEST_F(ShellModuleTest, FlagEditInAFreeBuildPrintsNothing) {
    StartMission("2\n1\n");
    _harness.TakeConsoleLines();
    _harness.Send(MSG_TOGGLE_NAVFLAG_EDIT);
    _harness.RunTicks(1);
    EXPECT_TRUE(ConsoleLinesWith("NavFlag").empty());
}

// World models from the world file: alpha and model name from their properties.
struct WorldModelCase {
    // The properties are the input as text; alpha, visibility and model file are what the finished
    // object must show.
    const char* _name;
    std::vector<WorldProperty> _properties;
    float _alpha;
    bool _visible;
    std::string _model;
};

class WorldModel : public ShellModuleTest, public testing::WithParamInterface<WorldModelCase> {};

TEST_P(WorldModel, TakesItsPropertiesFromTheWorldFile) {
    _game.Write("scripts/mission.log", "1\n1\n");
    // The world is built in memory so that each case can give its own properties. StartMission
    // would start the fixture's empty world, hence the mission log written by hand above.
    WorldFile world;
    world._version = WORLD_FILE_VERSION;
    world._objects.push_back({"CWorldModel", GetParam()._properties, 1});
    ASSERT_TRUE(_harness.StartWorld(world)) << _harness.LastError();
    std::vector<ObjectView> models = _harness.ObjectsOfClass("CWorldModel");
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]._type, OBJTYPE_WORLD_MODEL);
    // The first colour component stays 1 in each case: the Alpha property changes only the fourth.
    EXPECT_EQ(models[0]._colour[0], 1.0f);
    EXPECT_EQ(models[0]._colour[3], GetParam()._alpha);
    EXPECT_EQ((models[0]._flags & OBJFLAG_VISIBLE) != 0, GetParam()._visible);
    EXPECT_EQ(models[0]._modelFile, GetParam()._model);
}

// Each case sets at most one property, so the rest show the defaults: opaque, visible and without
// a model file.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldModel,
    testing::Values(WorldModelCase{"HalfAlpha", {{"Alpha", "0.5"}}, 0.5f, true, ""},
                    WorldModelCase{"NoAlphaIsOpaque", {}, 1.0f, true, ""},
                    WorldModelCase{
                        "NamedModel", {{"Name", "models/bridge.ltb"}}, 1.0f, true, "models/bridge.ltb"},
                    WorldModelCase{"InvisibleByTheWorldFile", {{"Visible", "0"}}, 1.0f, false, ""}),
    [](const testing::TestParamInfo<WorldModelCase>& info) { return std::string(info.param._name); });

} // namespace
