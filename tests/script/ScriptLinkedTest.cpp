// The module's sources linked into the test: its statics, the script database among them, then
// outlive a world, as they never do in the host, which loads the module afresh for each world.
#include <gtest/gtest.h>

#include "tests/script/ScriptWorld.h"
#include "tests/support/LinkedObjectModule.h"

using engine::ClientMessage;
using engine::ServerMessage;

namespace {

class ScriptLinked : public ScriptWorld {};

// A scene object of an ended world is gone with its world; messages naming it reach nothing.
TEST_F(ScriptLinked, ObjectsOfAnEndedWorldAreNotReached) {
    Start(SCENE_SCRIPT, _game.Options(LinkedObjectModule()));
    ObjectHandle old = CreateObject("rock", Vector3(1.0f, 0.0f, 1.0f));
    ASSERT_NE(old, 0u);
    ASSERT_TRUE(_harness->StartWorld(FlatWorld())) << _harness->LastError();
    _harness->RunTicks(1);
    ObjectHandle rock = CreateObject("rock", Vector3());
    ASSERT_NE(rock, 0u);
    _harness->Send(
        ClientMessage(MSG_MOVE_SCRIPT_OBJECT).Object(old).String("TYPE={STATIC}").Vector({5, 5, 5}));
    _harness->Send(
        ClientMessage(MSG_ROTATE_SCRIPT_OBJECT).Object(old).String("TYPE={STATIC}").Rot(Rotation()));
    _harness->Send(
        ClientMessage(MSG_SET_SCRIPT_OBJECT_ALPHA).Object(old).String("TYPE={STATIC}").Float(0.5f));
    _harness->Send(ClientMessage(MSG_REMOVE_SCRIPT_OBJECT).Object(old));
    _harness->RunTicks(1);
    ASSERT_TRUE(_harness->Object(rock));
    EXPECT_EQ(_harness->Object(rock)->_colour[3], 1.0f);
    EXPECT_FALSE(_harness->Object(old));
}

// The catalogue is read again on every client entry; the records already held stay as they are,
// so the second world lists the same catalogue as the first.
TEST_F(ScriptLinked, ReloadOnEveryEntryListsEachInstanceOnce) {
    Start(ShippedScript(), _game.Options(LinkedObjectModule()));
    std::vector<ServerMessage> first = Ask(ClientMessage(MSG_CATALOGUE_REQUEST), MSG_CATALOGUE);
    ASSERT_TRUE(_harness->StartWorld(FlatWorld())) << _harness->LastError();
    _harness->RunTicks(1);
    std::vector<ServerMessage> second = Ask(ClientMessage(MSG_CATALOGUE_REQUEST), MSG_CATALOGUE);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(ReplyText(second[0]), ReplyText(first[0]));
    EXPECT_NE(ReplyText(first[0]).find("TRACK?1000:"), std::string::npos);
}

} // namespace
