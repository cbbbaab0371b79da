// The script database and its scene objects in a running world: the module is loaded by the
// harness as the host loads it, the catalogue is read on client entry and the client's requests
// arrive as messages.
#include <gtest/gtest.h>

#include "common/Notices.h"
#include "object/script/CObject.h"
#include "tests/script/ScriptWorld.h"

using engine::ClientMessage;
using engine::ObjectView;
using engine::ServerMessage;
using engine::SoundRequest;

namespace {

TEST_F(ScriptWorld, ShippedCatalogueAnswersWithEveryToken) {
    Start(ShippedScript());
    // Ask discards older messages, sends the request, runs one tick and returns the replies with
    // the given ID, so exactly one here means one answer to this request.
    std::vector<ServerMessage> replies = Ask(ClientMessage(MSG_CATALOGUE_REQUEST), MSG_CATALOGUE);
    ASSERT_EQ(replies.size(), 1u);
    uint16_t length = 0;
    std::string text = ReplyText(replies[0], &length);
    // The reply states its length before the text. Comparing the two shows that the whole
    // catalogue arrived and was not cut short.
    EXPECT_EQ(length, text.size());
    std::vector<std::string> tokens;
    // A token counts only when a colon follows it, and whatever came after the last colon would be
    // passed over. The check that the text ends in a colon closes that gap.
    for (size_t start = 0, end; (end = text.find(':', start)) != std::string::npos; start = end + 1) {
        tokens.push_back(text.substr(start, end - start));
    }
    // The indexing below relies on this count, so it must stop the test when it fails.
    ASSERT_EQ(tokens.size(), 73u);
    EXPECT_EQ(tokens.front(), "TRAIN?0000");
    // Index 8 for the first car means eight TRAIN tokens come before it, and index 27 for the
    // first track section means nineteen cars lie between. Adding an item to a class shifts the
    // indexes after it.
    EXPECT_EQ(tokens[8], "CAR?0050");
    EXPECT_EQ(tokens[27], "TRACK?1000");
    EXPECT_EQ(tokens.back(), "ACCESSORY?2037");
    EXPECT_EQ(text.back(), ':');

    replies = Ask(ClientMessage(MSG_DESCRIPTION_REQUEST).String("1000"), MSG_DESCRIPTION);
    ASSERT_EQ(replies.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks how the
    // description begins and leaves the rest open.
    EXPECT_EQ(ReplyText(replies[0]).rfind("Duravel(r) 10 inch Track Section.", 0), 0u);
}

TEST_F(ScriptWorld, DescriptionReplies) {
    Start(SCENE_SCRIPT);
    const struct {
        const char* id;
        bool replied;
        const char* text;
    } cases[] = {{"rock", true, "A rock."},
                 {"blank", true, ""},   // no DESCRIPTION: length 0, empty text
                 {"STATIC", false, ""}, // a class, not an instance
                 {"unknown", false, ""}};
    for (const auto& c : cases) {
        std::vector<ServerMessage> replies =
            Ask(ClientMessage(MSG_DESCRIPTION_REQUEST).String(c.id), MSG_DESCRIPTION);
        // An ID that names no instance gets no reply at all, while an instance without a
        // description gets an empty one. The client can tell the two apart only by whether a reply
        // comes.
        ASSERT_EQ(replies.size(), c.replied ? 1u : 0u) << c.id;
        if (!c.replied) {
            continue;
        }
        // Starting from 99 makes a length of 0 meaningful, since it must then have been read from
        // the message.
        uint16_t length = 99;
        EXPECT_EQ(ReplyText(replies[0], &length), c.text) << c.id;
        EXPECT_EQ(length, std::strlen(c.text)) << c.id;
        EXPECT_EQ(replies[0]._client, 0u);
    }
}

// The client always gets an answer: a catalogue without instances is an empty reply of length 0.
TEST_F(ScriptWorld, CatalogueWithoutInstancesIsAnsweredEmpty) {
    // The class alone produces no entry, because the catalogue lists instances only.
    Start("<SCRIPT>\n<CLASS ID=\"TRAIN\" />\n</SCRIPT>\n");
    std::vector<ServerMessage> replies = Ask(ClientMessage(MSG_CATALOGUE_REQUEST), MSG_CATALOGUE);
    ASSERT_EQ(replies.size(), 1u);
    uint16_t length = 99;
    EXPECT_EQ(ReplyText(replies[0], &length), "");
    EXPECT_EQ(length, 0u);
}

// An empty or damaged script tells the player, as a missing one does.
TEST_F(ScriptWorld, EmptyOrDamagedScriptSendsTheDatabaseNotice) {
    for (const char* text : {"\n", "\x7f\x45\x4c\x46 not a script"}) {
        _game.Write("scripts/script.txt", text);
        // With empty text Start writes no script, so the damaged file written just above is the
        // one the module reads. Each turn builds a new harness, so notices from the first text
        // cannot satisfy the second.
        Start("");
        bool noticed = false;
        // Other notices may arrive at startup too, so the loop looks for the database notice among
        // all of them instead of expecting a single message.
        for (const ServerMessage& message : _harness->TakeMessages(MSG_NOTICE)) {
            noticed = noticed || message.Reader().ReadWord() == NOTICE_DATABASE_FAILED;
        }
        EXPECT_TRUE(noticed) << '"' << text << '"';
    }
}

TEST_F(ScriptWorld, MissingScriptSendsTheDatabaseNotice) {
    // Old content is planted so that the empty file found below must be the work of this load,
    // even though the script itself is missing.
    _game.Write("Bin/output.txt", "left over");
    Start("");
    bool noticed = false;
    for (const ServerMessage& message : _harness->TakeMessages(MSG_NOTICE)) {
        noticed = noticed || message.Reader().ReadWord() == NOTICE_DATABASE_FAILED;
    }
    EXPECT_TRUE(noticed);
    EXPECT_EQ(_game.Read("Bin/output.txt"), std::string());
    // A failed load does not stop the catalogue from being answered; the client gets one reply
    // with no entries.
    std::vector<ServerMessage> replies = Ask(ClientMessage(MSG_CATALOGUE_REQUEST), MSG_CATALOGUE);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(ReplyText(replies[0]), "");
}

TEST_F(ScriptWorld, LoadLeavesAnEmptyOutputFileInBin) {
    // The database opens its output file by a relative name, so finding it emptied here shows that
    // Bin is the working directory while the script loads.
    _game.Write("Bin/output.txt", "left over");
    Start(SCENE_SCRIPT);
    EXPECT_EQ(_game.Read("Bin/output.txt"), std::string());
}

TEST_F(ScriptWorld, CreateBuildsTheModelStandingOnItsFoot) {
    Start(SCENE_SCRIPT);
    Rotation turned(0.0f, 0.7071f, 0.0f, 0.7071f);
    ObjectHandle rock = CreateObject("rock", Vector3(10.0f, 1.0f, 5.0f), turned);
    ASSERT_NE(rock, 0u);
    std::optional<ObjectView> view = _harness->Object(rock);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->_type, OBJTYPE_MODEL);
    EXPECT_EQ(view->_flags, COBJECT_CREATE_FLAGS);
    EXPECT_EQ(view->_modelFile, "models/rock.ltb");
    EXPECT_EQ(view->_skins[0], "textures/rock_a.dtx");
    EXPECT_EQ(view->_skins[1], "textures/rock_b.dtx");
    // The rock has no SCALE element, and the object must still come out at 1 on each axis.
    EXPECT_EQ(view->_scale, Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(view->_rotation, turned);
    // These are the half extents that Start writes into rock.ltb, so they come from the model file
    // and not from the script. The Y value of 3 is what lifts the requested height of 1 to 4
    // below.
    EXPECT_EQ(view->_dims, Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(view->_position, Vector3(10.0f, 4.0f, 5.0f)); // lifted by the half height
}

TEST_F(ScriptWorld, CreatePlaysTheInitAction) {
    Start(SCENE_SCRIPT);
    _harness->TakeSounds();
    ObjectHandle rock = CreateObject("rock", Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(rock, 0u);
    // CreateObject empties the sound list before it sends its request and not after, so what is
    // left here was asked for by this creation alone.
    std::vector<SoundRequest> sounds = _harness->TakeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    const PlaySoundRecord& record = sounds[0]._record;
    // The rock has no init action of its own. This one comes from its class, which shows that
    // sounds inherited in the catalogue reach the running object.
    EXPECT_STREQ(record._fileName, "sounds/rock.wav");
    EXPECT_EQ(record._flags, COBJECT_SOUND_FLAGS);
    EXPECT_EQ(record._priority, COBJECT_SOUND_PRIORITY);
    EXPECT_EQ(record._volume, 80); // the class's sound list defaults
    EXPECT_EQ(record._innerRadius, 10.0f);
    EXPECT_EQ(record._outerRadius, 500.0f);
    EXPECT_EQ(record._object, rock);
}

// The pebble's model file is never written by Start, so there is no half height to lift it by and
// its Y stays at 7. The missing model does not prevent the creation.
TEST_F(ScriptWorld, ObjectWithoutModelDimensionsStaysWhereItWasMade) {
    Start(SCENE_SCRIPT);
    ObjectHandle pebble = CreateObject("pebble", Vector3(3.0f, 7.0f, -2.0f));
    ASSERT_NE(pebble, 0u);
    EXPECT_EQ(_harness->Object(pebble)->_position, Vector3(3.0f, 7.0f, -2.0f));
}

TEST_F(ScriptWorld, RefusedCreations) {
    Start(SCENE_SCRIPT);
    // The first two IDs name no instance and are refused without a word. The other three are
    // found, but their LTCLASS is absent, belongs to another kind of object or names no class, and
    // each prints one line. The long name begins with CObject and must not be taken for it.
    const struct {
        const char* id;
        const char* console;     // empty: nothing printed
    } cases[] = {{"STATIC", ""}, // a class record
                 {"unknown", ""},
                 {"noclass", "Failed class find"},
                 {"trackclass", "Failed class find"}, // objects of another class hold no definition
                 {"longclass", "Failed class find"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CreateObject(c.id, Vector3()), 0u) << c.id;
        // CreateObject clears the console before it sends, so these lines belong to this case.
        std::vector<std::string> lines = _harness->TakeConsoleLines();
        if (*c.console) {
            ASSERT_EQ(lines.size(), 1u) << c.id;
            EXPECT_EQ(lines[0], c.console) << c.id;
        } else {
            EXPECT_TRUE(lines.empty()) << c.id;
        }
    }
    // CreateObject counts only objects of class CObject, so a track object made by mistake would
    // pass the loop unnoticed and needs this separate look.
    EXPECT_TRUE(_harness->ObjectsOfClass("LTTrackObj").empty());
}

// The class PLAIN and its instance define no sounds, so the search for the init action finds
// nothing. That is an ordinary case and prints nothing.
TEST_F(ScriptWorld, ObjectWithoutInitActionIsMadeSilently) {
    Start(SCENE_SCRIPT);
    ASSERT_NE(CreateObject("quiet", Vector3()), 0u);
    EXPECT_TRUE(_harness->TakeSounds().empty());
    EXPECT_TRUE(_harness->TakeConsoleLines().empty());
}

TEST_F(ScriptWorld, RunActionPlaysItsSound) {
    Start(SCENE_SCRIPT);
    ObjectHandle rock = CreateObject("rock", Vector3());
    ASSERT_NE(rock, 0u);
    // RunAction sends the action name straight to the object, without a client message, and
    // returns the sounds requested because of it.
    std::vector<SoundRequest> sounds = RunAction(rock, "hum");
    ASSERT_EQ(sounds.size(), 1u);
    // TYPE="looping" in the script adds the loop flag to the usual ones.
    EXPECT_EQ(sounds[0]._record._flags, COBJECT_SOUND_FLAGS | PLAYSOUND_LOOP);
    EXPECT_EQ(sounds[0]._record._volume, 44); // 300 travels as its low byte
    // The action's own radii win over the 10 and 500 of the class's sound list.
    EXPECT_EQ(sounds[0]._record._innerRadius, 1.5f);
    EXPECT_EQ(sounds[0]._record._outerRadius, 20.0f);
    EXPECT_TRUE(_harness->TakeConsoleLines().empty());
    EXPECT_TRUE(RunAction(rock, "no such action").empty());
}

TEST_F(ScriptWorld, RefusedSoundsArePrinted) {
    Start(SCENE_SCRIPT);
    ObjectHandle rock = CreateObject("rock", Vector3());
    ASSERT_NE(rock, 0u);
    // Each action fails for its own reason: Start never writes none.wav, broken.wav holds text
    // that is no wave file, and the third action has no FILE.
    const struct {
        const char* action;
        const char* console;
    } cases[] = {{"missing", "Sound returned LT_MISSINGFILE..."},
                 {"broken", "Sound returned LT_ERROR..."},
                 {"nameless", "Sound returned LT_INVALIDPARAMS..."}};
    for (const auto& c : cases) {
        // RunAction clears only the sounds, so the console is emptied here to keep one case's line
        // out of the next.
        _harness->TakeConsoleLines();
        // The harness records the request even when it is refused, so one entry shows that the
        // object did try to play the sound.
        EXPECT_EQ(RunAction(rock, c.action).size(), 1u) << c.action;
        std::vector<std::string> lines = _harness->TakeConsoleLines();
        ASSERT_EQ(lines.size(), 1u) << c.action;
        EXPECT_EQ(lines[0], c.console);
    }
}

TEST_F(ScriptWorld, ChangesOnlyObjectsTheFilterMatches) {
    Start(SCENE_SCRIPT);
    ObjectHandle rock = CreateObject("rock", Vector3()); // type STATIC
    ASSERT_NE(rock, 0u);
    // The key must be exactly TYPE followed at once by the equals sign, and the text after it must
    // contain the object's type in the same letter case. Braces are therefore optional and
    // xSTATICx matches, while an empty value, a lower-case key or a space before the sign does
    // not.
    const struct {
        const char* filter;
        bool matches;
    } cases[] = {{"TYPE={STATIC}", true},  {"TYPE=STATIC", true},    {"TYPE=xSTATICx", true},
                 {"type={STATIC}", false}, {"TYPE={static}", false}, {"TYPE=", false},
                 {"TYPE", false},          {"KIND={STATIC}", false}, {"TYPE ={STATIC}", false}};
    float step = 0.0f;
    for (const auto& c : cases) {
        // Each case uses new values, so a change left by an earlier match cannot be mistaken for
        // one made now. In the fourth case the step is 4, which gives place (4, 4, 4) and alpha
        // 0.2. The alpha ends at 0.45 and so never equals the starting 1.
        step += 1.0f;
        ObjectView before = *_harness->Object(rock);
        Vector3 place(step, step, step);
        Rotation turn(0.0f, step / 10.0f, 0.0f, 1.0f);
        _harness->Send(ClientMessage(MSG_MOVE_SCRIPT_OBJECT).Object(rock).String(c.filter).Vector(place));
        _harness->Send(ClientMessage(MSG_ROTATE_SCRIPT_OBJECT).Object(rock).String(c.filter).Rot(turn));
        _harness->Send(
            ClientMessage(MSG_SET_SCRIPT_OBJECT_ALPHA).Object(rock).String(c.filter).Float(step / 20.0f));
        _harness->RunTicks(1);
        ObjectView after = *_harness->Object(rock);
        // Comparing the outcome with the flag tests both directions: a matching filter must change
        // the object, and any other must leave it alone.
        EXPECT_EQ(after._position == place, c.matches) << c.filter;
        EXPECT_EQ(after._rotation == turn, c.matches) << c.filter;
        EXPECT_EQ(after._colour[3] == step / 20.0f, c.matches) << c.filter;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(after._colour[i], before._colour[i]) << c.filter; // the colour stays
        }
    }
}

TEST_F(ScriptWorld, RemoveTakesARegisteredObjectOnce) {
    Start(SCENE_SCRIPT);
    ObjectHandle rock = CreateObject("rock", Vector3());
    // This second object is a bystander, there to show that requests naming the rock do not touch
    // anything else.
    ObjectHandle quiet = CreateObject("quiet", Vector3());
    ASSERT_NE(rock, 0u);
    _harness->Send(ClientMessage(MSG_REMOVE_SCRIPT_OBJECT).Object(rock));
    _harness->RunTicks(1);
    EXPECT_FALSE(_harness->Object(rock));
    EXPECT_TRUE(_harness->Object(quiet));
    // The handle now names nothing. A second removal and a move must both pass without effect, as
    // a client may still send them for an object that has just gone.
    _harness->Send(ClientMessage(MSG_REMOVE_SCRIPT_OBJECT).Object(rock));
    _harness->Send(
        ClientMessage(MSG_MOVE_SCRIPT_OBJECT).Object(rock).String("TYPE={STATIC}").Vector({1, 1, 1}));
    _harness->RunTicks(1);
    EXPECT_TRUE(_harness->Object(quiet));
}

// The general removal request reaches scene objects too, after the track layout has passed.
TEST_F(ScriptWorld, GeneralRemovalTakesASceneObject) {
    Start(SCENE_SCRIPT);
    ObjectHandle rock = CreateObject("rock", Vector3());
    ASSERT_NE(rock, 0u);
    // This is the general message and not the one for script objects. It must also drop the object
    // from the script side's register, or the second removal below would act on a dead handle.
    _harness->Send(ClientMessage(MSG_REMOVE_OBJECT).Object(rock));
    _harness->RunTicks(1);
    EXPECT_FALSE(_harness->Object(rock));
    _harness->Send(ClientMessage(MSG_REMOVE_SCRIPT_OBJECT).Object(rock)); // no longer registered
    _harness->RunTicks(1);
    EXPECT_TRUE(_harness->ObjectsOfClass("CObject").empty());
}

TEST_F(ScriptWorld, ObjectUpdatesEverySecondOnceStarted) {
    Start(SCENE_SCRIPT);
    ObjectHandle rock = CreateObject("rock", Vector3());
    ASSERT_NE(rock, 0u);
    // Updates made before this point are left out by taking the difference of two counts.
    uint64_t first = _harness->Object(rock)->_updateCount;
    _harness->RunTicks(300);
    uint64_t later = _harness->Object(rock)->_updateCount;
    // A range is accepted because the 300 ticks may begin anywhere between two updates. The lower
    // bound shows that the object keeps updating, and the upper one that it does not do so on
    // every tick.
    EXPECT_GE(later - first, 2u);
    EXPECT_LE(later - first, 4u);
}

} // namespace
