// The module loader and the harness, against the test modules built as plug-ins.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Messages.h"
#include "engine/host/ServerHarness.h"
#include "tests/support/TempGameFolder.h"

namespace engine {

extern "C" {
// Declared with C linkage so that the names match the unmangled symbols of the entry points linked
// into this test program. LinkedEntryPointsKeepTheirStaticsBetweenWorlds takes their addresses;
// the other tests name a shared object by path instead.
void SetInstanceHandle(void*);
ClassDefinition** ObjectDLLSetup(int32_t*, ServerInterface*, int32_t*);
int32_t GetServerShellVersion();
void GetServerShellFunctions(CreateServerShellFn*, DeleteServerShellFn*);
}

namespace {

// TEST_MODULE_DIR is a macro that the build must define as the folder holding the plug-ins.
std::string ModulePath(const char* name) {
    return std::string(TEST_MODULE_DIR) + "/" + name + ".so";
}

// Each test gets its own fixture object, so world files written by one test are not seen by
// another. A harness local to a test body is destroyed before _game, so the folder outlives the
// harness working in it.
class HarnessTest : public ::testing::Test {
protected:
    HarnessTest() {
        // Holds the header line alone, which is why the module reports "objects-from-file 0" for
        // it.
        _game.Write("Data/Data.rez/worlds/empty.dat", "ferrolan-world 1\n");
        // The module reads this as ../scripts/probe.txt, which resolves only while the working
        // directory is Bin.
        _game.Write("scripts/probe.txt", "probe file read from ../scripts\n");
    }
    HarnessOptions Options(const char* module = "TestModule") {
        HarnessOptions options;
        options._gameFolder = _game.Root();
        options._modulePath = ModulePath(module);
        // A fixed seed makes the module's first console line predictable: "seed 7".
        options._seed = 7;
        return options;
    }
    TempGameFolder _game;
};

TEST_F(HarnessTest, WorldStartsInTheEngineOrderWithQueuedMessagesBeforeEntry) {
    ServerHarness harness(Options());
    EXPECT_FALSE(harness.Send(ClientMessage(1))) << "nothing runs and nothing is starting";
    harness.RequestWorld("worlds/empty.dat");
    EXPECT_TRUE(harness.Send(ClientMessage(58).DWord(1))) << "kept for the world that is starting";
    // A second queued message with a different id and value shows that the queue keeps the sending
    // order.
    harness.Send(ClientMessage(202).DWord(2));
    // This single tick has to start the requested world, deliver both kept messages and enter the
    // client.
    harness.RunTicks(1);
    ASSERT_TRUE(harness.Running()) << harness.LastError();
    // The whole list is compared, so an extra line fails the test as surely as a missing or
    // misplaced one. Both client messages must come before "enter client 1".
    std::vector<std::string> expected = {"seed 7",
                                         "world started 1 objects-from-file 0",
                                         "probe file read from ../scripts",
                                         "client message 58 value 1",
                                         "client message 202 value 2",
                                         "enter client 1"};
    EXPECT_EQ(harness.TakeConsoleLines(), expected);
}

TEST_F(HarnessTest, ClientMessagesAreDeliveredByteExactAndRepliesComeBack) {
    ServerHarness harness(Options());
    ASSERT_TRUE(harness.StartWorld("worlds/empty.dat")) << harness.LastError();
    // Discards the lines of the start, so that the comparison after the tick sees that tick's
    // output alone.
    harness.TakeConsoleLines();
    ClientMessage message(MSG_PLACE_ITEM);
    message.DWord(1003).Vector({1, 2, 3});
    // The payload is 4 bytes for the DWord and 3 times 4 for the vector, 16 in all. The message id
    // is not part of it.
    EXPECT_EQ(message.Bytes().size(), 16u);
    harness.Send(message);
    EXPECT_TRUE(harness.TakeMessages().empty()) << "delivered at the next tick, not at once";
    harness.RunTicks(1);
    EXPECT_EQ(harness.TakeConsoleLines(), std::vector<std::string>{"client message 2 value 1003"});
    std::vector<ServerMessage> replies = harness.TakeMessages();
    // An assertion rather than an expectation, because the lines below index the first reply.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]._id, MSG_PLACE_ITEM);
    EXPECT_EQ(replies[0]._client, 0u);
    EXPECT_EQ(replies[0]._flags, 1u);
    EXPECT_EQ(replies[0].Reader().ReadDWord(), 1003u);
}

TEST_F(HarnessTest, ClientObjectIsWhatEntryReturnedAndItsUpdatesRun) {
    ServerHarness harness(Options());
    ASSERT_TRUE(harness.StartWorld("worlds/empty.dat")) << harness.LastError();
    ObjectHandle player = harness.ClientObject();
    ASSERT_NE(player, 0u);
    std::optional<ObjectView> view = harness.Object(player);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->_className, "Ticker");
    EXPECT_EQ(view->_position, Vector3(0, 96, 0));
    harness.RunTicks(10);
    // Ten ticks must give exactly ten updates, so none was counted while the world was starting.
    EXPECT_EQ(harness.Object(player)->_updateCount, 10u);
    EXPECT_EQ(harness.ObjectsOfClass("Ticker").size(), 1u);
}

// The module is unloaded with its world, so every world starts from its constructed statics.
TEST_F(HarnessTest, ModuleIsLoadedAfreshForEveryWorld) {
    ServerHarness harness(Options());
    ASSERT_TRUE(harness.StartWorld("worlds/empty.dat")) << harness.LastError();
    ObjectHandle firstPlayer = harness.ClientObject();
    harness.TakeConsoleLines();
    // Starts a second world without calling EndWorld, so StartWorld itself has to close the
    // running one.
    ASSERT_TRUE(harness.StartWorld("worlds/empty.dat")) << harness.LastError();
    std::vector<std::string> lines = harness.TakeConsoleLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "exit client 1") << "the old world is left first";
    EXPECT_EQ(lines[1], "seed 7");
    // The count is 1 again although this is the second world: a counter in a module that had
    // stayed loaded would print 2.
    EXPECT_EQ(lines[2], "world started 1 objects-from-file 0");
    EXPECT_FALSE(harness.Object(firstPlayer)) << "the old world's objects are gone";
    // The handle sequence must therefore live outside the unloaded module and carry on from one
    // world to the next.
    EXPECT_GT(harness.ClientObject(), firstPlayer) << "handles are never reused";
    harness.EndWorld();
    EXPECT_FALSE(harness.Running());
    EXPECT_TRUE(harness.Objects().empty());
    EXPECT_EQ(harness.Module(), nullptr);
}

TEST_F(HarnessTest, LinkedEntryPointsKeepTheirStaticsBetweenWorlds) {
    HarnessOptions options = Options();
    // With the entry points given directly there is no plug-in to unload, so the module's statics
    // live as long as the test program.
    options._linked = ServerModuleExports{SetInstanceHandle, ObjectDLLSetup, GetServerShellVersion,
                                          GetServerShellFunctions};
    ServerHarness harness(options);
    ASSERT_TRUE(harness.StartWorld("worlds/empty.dat")) << harness.LastError();
    ASSERT_TRUE(harness.StartWorld("worlds/empty.dat")) << harness.LastError();
    // The console was not emptied between the two starts, so both worlds' lines are here and the
    // wanted one is searched for instead of indexed.
    std::vector<std::string> lines = harness.TakeConsoleLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "world started 2 objects-from-file 0"), lines.end());
}

TEST_F(HarnessTest, BadModulesAreRefusedWithAReason) {
    struct Case {
        const char* _module;
        const char* _reason;
    };
    // The first three modules load and are then turned down for their versions or a lacking entry
    // point; the last one cannot be loaded at all.
    for (Case c :
         {Case{"TestModuleBadVersion", "object version 3"}, Case{"TestModuleBadShell", "shell version 1"},
          Case{"TestModuleNoSetup", "lacks ObjectDLLSetup"}, Case{"NoSuchModule", "cannot load"}}) {
        SCOPED_TRACE(c._module);
        // A new harness for each case, so that an error text left by the case before cannot
        // satisfy the check.
        ServerHarness harness(Options(c._module));
        EXPECT_FALSE(harness.StartWorld("worlds/empty.dat"));
        EXPECT_NE(harness.LastError().find(c._reason), std::string::npos) << harness.LastError();
        EXPECT_FALSE(harness.Running());
        // With the start refused, nothing is running or pending, so there is no world to keep a
        // message for.
        EXPECT_FALSE(harness.Send(ClientMessage(1)));
    }
}

TEST_F(HarnessTest, MissingOrMalformedWorldsAreRefused) {
    _game.Write("Data/Data.rez/worlds/bad.dat", "ferrolan-world 1\nsky 1\n");
    ServerHarness harness(Options());
    EXPECT_FALSE(harness.StartWorld("worlds/none.dat"));
    EXPECT_EQ(harness.LastError(), "world not found: worlds/none.dat");
    EXPECT_FALSE(harness.StartWorld("worlds/bad.dat"));
    EXPECT_EQ(harness.LastError(), "worlds/bad.dat: line 2: 'sky' takes 3 numbers");
    EXPECT_FALSE(harness.Running());
    // Faults found while the objects are made name the file as well.
    _game.Write("Data/Data.rez/worlds/nanpos.dat", "ferrolan-world 1\nobject Ticker\nPos nan 0 0\nend\n");
    EXPECT_FALSE(harness.StartWorld("worlds/nanpos.dat"));
    // The number is that of the "object" line, 2, and not that of the Pos line, 3: an object's
    // faults are reported at the line where it begins.
    EXPECT_EQ(harness.LastError(), "worlds/nanpos.dat: line 2: Pos takes three numbers");
    // A generator that cannot make the ground refuses the world.
    _game.Write("Data/Data.rez/worlds/nohills.dat",
                "ferrolan-world 1\nterrain\nsize 9 9\nspacing 10\ngenerator hills roughness 3\nend\n");
    EXPECT_FALSE(harness.StartWorld("worlds/nohills.dat"));
    EXPECT_EQ(harness.LastError(),
              "worlds/nohills.dat: line 5: unknown or out-of-range generator parameter 'roughness'");
    EXPECT_FALSE(harness.Running());
}

TEST_F(HarnessTest, RequestedWorldThatFailsLeavesNothingRunningAndDropsItsMessages) {
    ServerHarness harness(Options());
    harness.RequestWorld("worlds/none.dat");
    EXPECT_TRUE(harness.Send(ClientMessage(58).DWord(1)));
    // RequestWorld does not report the failure itself; it shows up in LastError once ticks have
    // run.
    harness.RunTicks(3);
    EXPECT_FALSE(harness.Running());
    EXPECT_EQ(harness.LastError(), "world not found: worlds/none.dat");
    EXPECT_FALSE(harness.Send(ClientMessage(58).DWord(1))) << "no world is coming any more";
    // Starts a good world on the same harness, which would print the message of the failed one if
    // it had stayed in the queue.
    ASSERT_TRUE(harness.StartWorld("worlds/empty.dat")) << harness.LastError();
    for (const std::string& line : harness.TakeConsoleLines()) {
        EXPECT_EQ(line.find("client message"), std::string::npos)
            << "the failed world's message was kept: " << line;
    }
}

TEST_F(HarnessTest, GameFolderWithoutBinStartsNoWorld) {
    HarnessOptions options = Options();
    // Points the game root at a folder that has no Bin inside. Constructing the harness is still
    // allowed; the failure is reported by StartWorld.
    options._gameFolder = _game.Path("Saves");
    ServerHarness harness(options);
    EXPECT_FALSE(harness.StartWorld("worlds/empty.dat"));
    EXPECT_NE(harness.LastError().find("cannot enter"), std::string::npos) << harness.LastError();
    EXPECT_FALSE(harness.Running());
}

TEST_F(HarnessTest, WorkingDirectoryIsBinWhileTheHarnessLives) {
    auto before = std::filesystem::current_path();
    {
        ServerHarness harness(Options());
        // current_path gives a path with symbolic links resolved, so the expected one is made
        // canonical too. Otherwise a temporary folder behind a link would compare unequal.
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(_game.Path("Bin")));
    }
    // The harness has been destroyed by the closing brace above, so its destructor must have
    // restored the directory.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

} // namespace

namespace {

// Uses no fixture, because the options come from TempGameFolder instead of being built here.
// flat.dat is not written by the test, so those options must make it reachable.
TEST(HarnessWithBuiltData, TheFlatTestWorldStarts) {
    TempGameFolder game;
    HarnessOptions options = game.Options();
    options._modulePath = ModulePath("TestModule");
    ServerHarness harness(options);
    ASSERT_TRUE(harness.StartWorld("worlds/flat.dat")) << harness.LastError();
    EXPECT_EQ(harness.Runner().CurrentWorld()._terrain._spacing, 50.0f);
}

} // namespace

} // namespace engine
