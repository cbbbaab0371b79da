// The server world against a probe class of the test's own: creation, the update clock,
// removal, handles, movement and the object calls.
#include "engine/core/ServerWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/StandardClasses.h"
#include "tests/support/TempGameFolder.h"

namespace engine {

namespace {

// One recorded call on a probe, with the tick it happened in. The defaulted comparison lets whole
// event lists be compared and single events be searched for.
struct Event {
    std::string _what;
    ObjectHandle _handle;
    uint64_t _tick;
    bool operator==(const Event&) const = default;
};

// Global because the world builds probes through a plain function pointer, which leaves no way to
// hand them a pointer to the test. The fixture clears it before each test.
std::vector<Event> g_events;
// What the test wants a probe to do on an engine message (after it is recorded).
std::function<void(BaseClass* self, uint32_t id, void* data, float fData)> g_onEngineMessage;
// Called for messages from SendToObject; left empty, the probe just ignores them.
std::function<void(BaseClass* self, ObjectHandle sender, uint32_t id, EngineMessage* message)>
    g_onObjectMessage;

// The cast holds only while g_serverInterface points at a ServerWorld, which the fixture sees to.
// Every probe event calls this, the destructor's included.
uint64_t Now() {
    return static_cast<ServerWorld*>(g_serverInterface)->Now();
}

class Probe : public BaseClass {
public:
    // Records the handle the object had, so a test can tell which object went and in which tick.
    ~Probe() override { g_events.push_back({"destroyed", _handle, Now()}); }
    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override {
        // Indexed by message id, so the precreate, initial update and update messages must keep
        // the ids 0, 1 and 2.
        static const char* names[] = {"precreate", "initial", "update"};
        g_events.push_back({id < 3 ? names[id] : "other", _handle, Now()});
        if (g_onEngineMessage) {
            g_onEngineMessage(this, id, data, fData);
        }
        // The base class handles the message last, so it sees whatever the hook changed in the
        // create record. WorldFileFlagPropertiesSetTheFlags depends on this order.
        return BaseClass::OnEngineMessage(id, data, fData);
    }
    uint32_t OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) override {
        if (g_onObjectMessage) {
            g_onObjectMessage(this, sender, id, message);
        }
        return 0;
    }
};

// Builds the probe in memory supplied by the caller, so nothing is allocated here and a null
// pointer is ignored. DestructEngineObject is its counterpart in the class definition.
void ConstructProbe(void* memory) {
    if (memory) {
        new (memory) Probe();
    }
}

// The array has a single record, the sentinel. The class definition is given the address one past
// it, so that pointer must not be read as a record itself.
PropertyRecord g_probeProperties[1] = {{PROPERTY_SENTINEL_NAME, 0, Vector3(), 0.0f, "", 0, 0, 0}};
// Names the base class definition as parent, and gives sizeof(Probe) as the object size, since
// ConstructProbe needs room for the whole derived object.
ClassDefinition g_probeClass = {"Probe",
                                &g_baseClassDefinition,
                                0,
                                ConstructProbe,
                                DestructEngineObject,
                                0,
                                0,
                                g_probeProperties + 1,
                                sizeof(Probe),
                                0,
                                0};
// SetClasses gets this array with an explicit count of 2, which has to follow when a class is
// added.
ClassDefinition* g_classes[] = {&g_probeClass, &g_baseClassDefinition};

class ServerWorldTest : public ::testing::Test {
protected:
    // The interface pointer is set before Begin because probes call Now() through it as soon as
    // they receive a message. Events and hooks are reset first, so nothing from an earlier test
    // leaks in.
    ServerWorldTest() : _world(&_console, &_resources) {
        _resources.AddArchive(_game.Path("Data/Data.rez"));
        g_serverInterface = &_world;
        g_events.clear();
        g_onEngineMessage = nullptr;
        g_onObjectMessage = nullptr;
        _world.SetClasses(g_classes, 2);
        std::string error;
        // An expectation, because Google Test's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(_world.Begin(WorldFile{}, &error)) << error;
    }
    ~ServerWorldTest() override {
        // Ends the world while g_serverInterface is still set: the destructors of the remaining
        // probes call Now(). The hooks hold references to locals of the finished test body, so
        // they are dropped too.
        _world.End();
        g_onEngineMessage = nullptr;
        g_onObjectMessage = nullptr;
        g_serverInterface = nullptr;
    }

    // Creates a probe at run time, outside any world file. The result is null when the probe
    // removes itself in its initial update, so callers that read _handle at once must not install
    // such a hook.
    BaseClass* Create(Vector3 position = {}, const char* model = "") {
        ObjectCreateRecord record;
        ResetCreateRecord(&record);
        record._position = position;
        std::snprintf(record._fileName, sizeof record._fileName, "%s", model);
        return _world.CreateObject(_world.FindClass("Probe"), &record);
    }
    // Gives the ticks in which the object was updated, in the order recorded. Precreate, initial
    // update and destruction are left out.
    std::vector<uint64_t> UpdateTicks(ObjectHandle handle) const {
        std::vector<uint64_t> ticks;
        for (const Event& event : g_events) {
            if (event._what == "update" && event._handle == handle) {
                ticks.push_back(event._tick);
            }
        }
        return ticks;
    }

    TempGameFolder _game;
    Console _console;
    Resources _resources;
    // Declared last because it is built from pointers to the console and the resources; members
    // are destroyed in reverse order, so the world goes before them.
    ServerWorld _world;
};

TEST_F(ServerWorldTest, CreateObjectRunsPrecreateThenInitialUpdateAndNoUpdate) {
    float precreateData = -1.0f;
    g_onEngineMessage = [&](BaseClass*, uint32_t id, void* data, float fData) {
        if (id == ENGINE_MSG_PRECREATE) {
            precreateData = fData;
            static_cast<ObjectCreateRecord*>(data)->_flags = 0x42000; // the record is writable
        }
    };
    BaseClass* object = Create({1, 2, 3});
    ASSERT_NE(object, nullptr);
    ObjectHandle handle = object->_handle;
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(_world.ObjectToHandle(object), handle);
    // The handle is still 0 during precreate and is assigned before the initial update. No
    // "update" appears, since no tick has run.
    std::vector<Event> expected = {{"precreate", 0, 0}, {"initial", handle, 0}};
    EXPECT_EQ(g_events, expected);
    // Precreate data of 0 marks an object made by CreateObject; objects from a world file get 1.
    EXPECT_EQ(precreateData, 0.0f);
    EXPECT_EQ(_world.Find(handle)->_flags, 0x42000u);
    EXPECT_EQ(_world.Find(handle)->_position, Vector3(1, 2, 3));
}

TEST_F(ServerWorldTest, ObjectRemovedInItsInitialUpdateIsNotHandedOut) {
    g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
        if (id == ENGINE_MSG_INITIAL_UPDATE) {
            _world.RemoveObject(self->_handle);
        }
    };
    EXPECT_EQ(Create(), nullptr); // the memory is already gone when the call returns
    // No tick has run, so the removal was completed within CreateObject and did not wait for the
    // end of a pass.
    EXPECT_EQ(_world.ObjectCount(), 0u);
}

TEST_F(ServerWorldTest, ObjectToHandleOfNullIsZero) {
    EXPECT_EQ(_world.ObjectToHandle(nullptr), 0u);
}

TEST_F(ServerWorldTest, CreateObjectRefusesUnknownClassNullRecordAndNoWorld) {
    ObjectCreateRecord record;
    ResetCreateRecord(&record);
    EXPECT_EQ(_world.FindClass("Nope"), 0u);
    EXPECT_EQ(_world.FindClass(""), 0u);
    EXPECT_EQ(_world.FindClass("probe"), 0u) << "class lookup is case-sensitive";
    // Class handle 0 is what FindClass returns for an unknown name, and 99 lies beyond the two
    // classes registered.
    EXPECT_EQ(_world.CreateObject(0, &record), nullptr);
    EXPECT_EQ(_world.CreateObject(99, &record), nullptr);
    EXPECT_EQ(_world.CreateObject(_world.FindClass("Probe"), nullptr), nullptr);
    _world.End();
    EXPECT_EQ(_world.CreateObject(_world.FindClass("Probe"), &record), nullptr);
    // Each refusal came before any probe received a message, so not even a precreate was recorded.
    EXPECT_TRUE(g_events.empty());
}

// Each update re-arms with the same delay: updates fall on exact multiples of the delay's ticks.
TEST_F(ServerWorldTest, RearmedUpdatesComeEveryDelay) {
    struct Case {
        float _delay;
        uint64_t _every;
    };
    for (Case c : {Case{0.01f, 1}, Case{0.05f, 5}, Case{1.0f, 100}}) {
        SCOPED_TRACE(c._delay);
        g_events.clear();
        g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
            if (id == ENGINE_MSG_INITIAL_UPDATE || id == ENGINE_MSG_UPDATE) {
                _world.SetNextUpdate(self->_handle, c._delay);
            }
        };
        // The same world runs on through the cases, so the clock does not start at 0 each time and
        // the expected ticks are counted from here.
        uint64_t start = _world.Now();
        ObjectHandle handle = Create()->_handle;
        for (int i = 0; i < 300; ++i) {
            _world.Tick();
        }
        std::vector<uint64_t> expected;
        // A delay of 0.05 is 5 ticks, so updates are due at start + 5, start + 10 and so on up to
        // start + 300, 60 in all. A delay of 1 gives three.
        for (uint64_t t = start + c._every; t <= start + 300; t += c._every) {
            expected.push_back(t);
        }
        EXPECT_EQ(UpdateTicks(handle), expected);
        // Without this the old probe would stay alive and re-arm itself with the next case's
        // delay.
        _world.RemoveObject(handle);
    }
}

TEST_F(ServerWorldTest, NewObjectGetsOneUpdateAtTheNextTickUnlessRearmed) {
    ObjectHandle handle = Create()->_handle;
    for (int i = 0; i < 50; ++i) {
        _world.Tick();
    }
    // The probe never arms itself here: creation alone brings the update at tick 1, and the
    // remaining 49 ticks bring none.
    EXPECT_EQ(UpdateTicks(handle), std::vector<uint64_t>{1});
}

TEST_F(ServerWorldTest, SetNextUpdateReplacesTheArmedUpdate) {
    g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
        if (id == ENGINE_MSG_INITIAL_UPDATE) {
            _world.SetNextUpdate(self->_handle, 0.01f);
            _world.SetNextUpdate(self->_handle, 0.05f);
        }
    };
    ObjectHandle handle = Create()->_handle;
    for (int i = 0; i < 20; ++i) {
        _world.Tick();
    }
    // The first call asked for tick 1 and the second for tick 5. If both were kept, the list would
    // be 1 and 5.
    EXPECT_EQ(UpdateTicks(handle), std::vector<uint64_t>{5});
}

TEST_F(ServerWorldTest, ZeroDelayDisarms) {
    g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
        if (id == ENGINE_MSG_INITIAL_UPDATE) {
            // This cancels even the update that a new object would get at the next tick by
            // default.
            _world.SetNextUpdate(self->_handle, 0.0f);
        }
    };
    ObjectHandle handle = Create()->_handle;
    for (int i = 0; i < 5; ++i) {
        _world.Tick();
    }
    EXPECT_TRUE(UpdateTicks(handle).empty());
}

TEST_F(ServerWorldTest, DelaysBecomeWholeTicks) {
    // Ticks are hundredths of a second and fractions round up, so 0.015 is 1.5 ticks and becomes
    // 2. As a float, 0.05 is slightly above 0.05, so a plain rounding up in double precision would
    // give 6 instead of 5.
    EXPECT_EQ(ServerWorld::DelayTicks(0.01f), 1u);
    EXPECT_EQ(ServerWorld::DelayTicks(0.05f), 5u);
    EXPECT_EQ(ServerWorld::DelayTicks(1.0f), 100u);
    EXPECT_EQ(ServerWorld::DelayTicks(0.001f), 1u) << "never within the same tick";
    EXPECT_EQ(ServerWorld::DelayTicks(0.015f), 2u) << "at the first tick after the delay";
    // Zero ticks is the value that stands for no update.
    EXPECT_EQ(ServerWorld::DelayTicks(-1.0f), 0u);
}

TEST_F(ServerWorldTest, UpdatesRunInCreationOrderOncePerTick) {
    g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
        if (id == ENGINE_MSG_UPDATE) {
            _world.SetNextUpdate(self->_handle, 0.01f);
            _world.SetNextUpdate(self->_handle, 0.01f); // still one update per tick
        }
    };
    ObjectHandle a = Create()->_handle;
    ObjectHandle b = Create()->_handle;
    ObjectHandle c = Create()->_handle;
    // Drops the precreate and initial update events, leaving the two passes alone to compare.
    g_events.clear();
    _world.Tick();
    _world.Tick();
    std::vector<Event> expected = {{"update", a, 1}, {"update", b, 1}, {"update", c, 1},
                                   {"update", a, 2}, {"update", b, 2}, {"update", c, 2}};
    EXPECT_EQ(g_events, expected);
}

// The train's case: the object removes itself in its own update and then re-arms its handle.
TEST_F(ServerWorldTest, RemovalInsideOwnUpdateEndsItsUpdatesAndDestroysAfterThePass) {
    // Starts as LT_OK so that the check for LT_ERROR below proves the refused call was made.
    LTRESULT rearm = LT_OK;
    ObjectHandle victim = 0;
    g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
        if (id != ENGINE_MSG_UPDATE && id != ENGINE_MSG_INITIAL_UPDATE) {
            return;
        }
        // While a probe is being created, victim does not hold its handle yet; the handle is known
        // by the first update, and the removal waits for tick 3.
        if (id == ENGINE_MSG_UPDATE && self->_handle == victim && Now() == 3) {
            EXPECT_EQ(_world.RemoveObject(self->_handle), LT_OK);
            // The handle stops working at once, but the object itself has to live on, as its own
            // method is still running and reads self->_handle again.
            EXPECT_EQ(_world.Find(self->_handle), nullptr);
            rearm = _world.SetNextUpdate(self->_handle, 0.01f);
            return;
        }
        _world.SetNextUpdate(self->_handle, 0.01f);
    };
    victim = Create()->_handle;
    ObjectHandle after = Create()->_handle;
    for (int i = 0; i < 6; ++i) {
        _world.Tick();
    }
    EXPECT_EQ(rearm, LT_ERROR);
    EXPECT_EQ(UpdateTicks(victim), (std::vector<uint64_t>{1, 2, 3}));
    // The later object loses no update to the removal in front of it, neither in tick 3 nor
    // afterwards.
    EXPECT_EQ(UpdateTicks(after), (std::vector<uint64_t>{1, 2, 3, 4, 5, 6}));
    // Destroyed once the pass of tick 3 was over: after the later object's update of that tick.
    auto destroyed = std::find(g_events.begin(), g_events.end(), Event{"destroyed", victim, 3});
    ASSERT_NE(destroyed, g_events.end());
    EXPECT_EQ(*(destroyed - 1), (Event{"update", after, 3}));
}

TEST_F(ServerWorldTest, ObjectRemovedByAnEarlierOneInThePassIsSkipped) {
    ObjectHandle second = 0;
    g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
        // True just for the first probe. It runs earlier in tick 1, when the second one's default
        // update is due but has not been sent.
        if (id == ENGINE_MSG_UPDATE && self->_handle != second) {
            _world.RemoveObject(second);
        }
    };
    ObjectHandle first = Create()->_handle;
    second = Create()->_handle;
    _world.Tick();
    EXPECT_EQ(UpdateTicks(first), std::vector<uint64_t>{1});
    EXPECT_TRUE(UpdateTicks(second).empty());
}

TEST_F(ServerWorldTest, ObjectsMadeDuringAPassWaitForTheNextTick) {
    ObjectHandle child = 0;
    ObjectHandle parent = 0;
    g_onEngineMessage = [&](BaseClass* self, uint32_t id, void*, float) {
        // The test for a null child limits this to one creation. The nested Create calls the hook
        // again for the child's messages, but those are not updates and fall through.
        if (id == ENGINE_MSG_UPDATE && self->_handle == parent && !child) {
            child = Create()->_handle;
        }
    };
    parent = Create()->_handle;
    _world.Tick();
    ASSERT_NE(child, 0u);
    EXPECT_TRUE(UpdateTicks(child).empty());
    _world.Tick();
    // The child made in tick 1 gets its default update counted from there, so in tick 2.
    EXPECT_EQ(UpdateTicks(child), std::vector<uint64_t>{2});
}

TEST_F(ServerWorldTest, HandlesAreNeverReusedAndStaleHandlesDoNothing) {
    ObjectHandle first = Create()->_handle;
    EXPECT_EQ(_world.RemoveObject(first), LT_OK);
    // Removing twice is harmless: the second call finds no such object and says so.
    EXPECT_EQ(_world.RemoveObject(first), LT_ERROR);
    // Begins a second world in the same ServerWorld, to show that the handle counter is not reset
    // with it.
    _world.End();
    std::string error;
    ASSERT_TRUE(_world.Begin(WorldFile{}, &error));
    ObjectHandle second = Create()->_handle;
    EXPECT_GT(second, first);

    // Three ways for a handle to be dead: the null handle, one from the earlier world, and one
    // that has not been given out.
    for (ObjectHandle stale : {ObjectHandle{0}, first, second + 1000}) {
        SCOPED_TRACE(stale);
        // Filled with 9s so that the checks can tell a getter that clears its output on failure
        // from one that leaves it alone.
        Vector3 v{9, 9, 9};
        Rotation r{9, 9, 9, 9};
        float c[4] = {9, 9, 9, 9};
        EXPECT_EQ(_world.GetObjectPos(stale, &v), LT_ERROR);
        EXPECT_EQ(v, Vector3());
        EXPECT_EQ(_world.GetObjectRotation(stale, &r), LT_ERROR);
        EXPECT_EQ(r, Rotation());
        EXPECT_EQ(_world.GetObjectColor(stale, &c[0], &c[1], &c[2], &c[3]), LT_ERROR);
        EXPECT_EQ(c[3], 0.0f);
        // Filled again, because GetObjectPos has already cleared it and the check after
        // GetModelDims would otherwise prove nothing.
        v = {9, 9, 9};
        EXPECT_EQ(_world.GetModelDims(stale, &v, 0), LT_ERROR);
        EXPECT_EQ(v, Vector3());
        EXPECT_EQ(_world.GetVelocity(stale, &v), LT_ERROR);
        EXPECT_EQ(_world.SetObjectPos(stale, {1, 1, 1}), LT_ERROR);
        EXPECT_EQ(_world.SetObjectRotation(stale, Rotation()), LT_ERROR);
        EXPECT_EQ(_world.SetObjectDims(stale, {1, 1, 1}, 0), LT_ERROR);
        EXPECT_EQ(_world.SetObjectColor(stale, 1, 1, 1, 1), LT_ERROR);
        EXPECT_EQ(_world.SetNextUpdate(stale, 0.01f), LT_ERROR);
        EXPECT_EQ(_world.SetVelocity(stale, {1, 0, 0}), LT_ERROR);
        // This getter returns the flags themselves and not a result code, so a dead handle reads
        // as no flags set.
        EXPECT_EQ(_world.GetObjectFlags(stale, OFT_FLAGS), 0u);
        EXPECT_EQ(_world.SetObjectFlags(stale, OFT_FLAGS, 1), LT_ERROR);
        EXPECT_EQ(_world.RemoveObject(stale), LT_ERROR);
    }
    EXPECT_NE(_world.Find(second), nullptr) << "calls with other handles left the live object alone";
}

TEST_F(ServerWorldTest, EndDestroysEveryObject) {
    ObjectHandle a = Create()->_handle;
    ObjectHandle b = Create()->_handle;
    _world.End();
    EXPECT_EQ(_world.ObjectCount(), 0u);
    // The count must be exactly 1, so an object destroyed twice fails as well. The tick is 0
    // because the world never ticked.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), Event{"destroyed", a, 0}), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), Event{"destroyed", b, 0}), 1);
}

TEST_F(ServerWorldTest, VelocityMovesTheObjectEachTickAndPositionsAreExact) {
    ObjectHandle handle = Create({10, 96, 0})->_handle;
    // Velocity is in units per second and a tick is 0.01 seconds, so ten ticks move x by 100 * 0.1
    // = 10, from 10 to 20, and z by -5.
    _world.SetVelocity(handle, {100, 0, -50});
    for (int i = 0; i < 10; ++i) {
        _world.Tick();
    }
    Vector3 position;
    _world.GetObjectPos(handle, &position);
    EXPECT_NEAR(position.x, 20.0f, 1e-4);
    EXPECT_NEAR(position.z, -5.0f, 1e-4);
    // Compared exactly: an axis without velocity must not pick up rounding errors.
    EXPECT_EQ(position.y, 96.0f);
    _world.SetVelocity(handle, {});
    _world.SetObjectPos(handle, {0.1f, 0.2f, 0.3f});
    _world.Tick();
    _world.GetObjectPos(handle, &position);
    // With the velocity at zero, a tick must leave the position bit for bit as it was set.
    EXPECT_EQ(position, Vector3(0.1f, 0.2f, 0.3f));
    _world.SetVelocity(handle, {0, 0, 100}); // moves again after coming to rest
    _world.Tick();
    _world.GetObjectPos(handle, &position);
    // One tick at 100 units per second adds 1 to the z of 0.3.
    EXPECT_NEAR(position.z, 1.3f, 1e-5);
}

TEST_F(ServerWorldTest, ObjectStateReadsBackAsSet) {
    ObjectHandle handle = Create()->_handle;
    float c[4];
    _world.GetObjectColor(handle, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ((std::vector<float>(c, c + 4)), (std::vector<float>{1, 1, 1, 1})) << "new objects are white";
    _world.SetObjectColor(handle, 0.25f, 0.5f, 0.75f, 0.5f);
    _world.GetObjectColor(handle, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ((std::vector<float>(c, c + 4)), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.5f}));
    _world.SetObjectFlags(handle, OFT_FLAGS, 0x22203);
    _world.SetObjectFlags(handle, OFT_FLAGS2, 0xc02);
    // Read after both words were written, so this also shows that setting the second one left the
    // first alone.
    EXPECT_EQ(_world.GetObjectFlags(handle, OFT_FLAGS), 0x22203u);
    EXPECT_EQ(_world.GetObjectFlags(handle, OFT_FLAGS2), 0xc02u);
    // 7 is neither of the two flag words, which is a different failure from the LT_ERROR of a dead
    // handle.
    EXPECT_EQ(_world.SetObjectFlags(handle, 7, 1), LT_INVALIDPARAMS);
    // A unit quaternion, as 0.6 squared plus 0.8 squared is 1.
    Rotation r{0, 0.6f, 0, 0.8f};
    _world.SetObjectRotation(handle, r);
    Rotation back;
    _world.GetObjectRotation(handle, &back);
    EXPECT_EQ(back, r);
}

TEST_F(ServerWorldTest, ModelDimsComeFromTheModelFileUnscaled) {
    // Written after the archive was added in the fixture, which works because a lookup reads the
    // folder as it is then.
    _game.Write("Data/Data.rez/models/box.ltb", "ferrolan-model 1\ndims 5 6 7\n");
    ObjectCreateRecord record;
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_MODEL;
    // Must not show in the dims: with the scale applied they would be 15, 18 and 21.
    record._scale = {3, 3, 3};
    // The string holds two backslashes and a capital M and B, so the object's model is found by
    // the same loose name matching as other resources.
    std::snprintf(record._fileName, sizeof record._fileName, "Models\\\\Box.ltb");
    ObjectHandle handle = _world.CreateObject(_world.FindClass("Probe"), &record)->_handle;
    EXPECT_EQ(_world.Find(handle)->_dims, Vector3(5, 6, 7)) << "the default box is the model's";
    // Changes the object's own box. GetModelDims must go on answering from the model file.
    _world.SetObjectDims(handle, {1, 1, 1}, 0);
    Vector3 dims;
    EXPECT_EQ(_world.GetModelDims(handle, &dims, 0), LT_OK);
    EXPECT_EQ(dims, Vector3(5, 6, 7));
    EXPECT_EQ(_world.Common()->GetModelDims(handle, &dims, 0), LT_OK);

    // A missing model does not stop the creation of the object; just its model dims are
    // unavailable, and the output is cleared.
    ObjectHandle plain = Create({}, "models/missing.ltb")->_handle;
    dims = {1, 1, 1};
    EXPECT_EQ(_world.GetModelDims(plain, &dims, 0), LT_ERROR);
    EXPECT_EQ(dims, Vector3());
}

TEST_F(ServerWorldTest, SendToObjectIsSynchronousAndReadsFromTheStart) {
    ObjectHandle target = Create()->_handle;
    std::vector<uint32_t> received;
    g_onObjectMessage = [&](BaseClass*, ObjectHandle sender, uint32_t id, EngineMessage* message) {
        // Reads a DWord from the start of the message, although the sender has already read past
        // it.
        received = {sender, id, message->ReadDWord()};
    };
    EngineMessage* message = _world.CreateMessage();
    message->WriteObject(target);
    EXPECT_EQ(message->ReadDWord(), target) << "the sender's read cursor is its own";
    EXPECT_EQ(_world.SendToObject(message, 70, 0, target, MESSAGE_GUARANTEED), LT_OK);
    // The list is filled when SendToObject returns, without a tick, which is what makes the call
    // synchronous.
    EXPECT_EQ(received, (std::vector<uint32_t>{0, 70, target}));
    _world.RemoveObject(target);
    received.clear();
    EXPECT_EQ(_world.SendToObject(message, 70, 0, target, MESSAGE_GUARANTEED), LT_ERROR);
    EXPECT_TRUE(received.empty());
    // Sending does not take over the message, whether it succeeds or fails, so the creator has to
    // release it.
    message->Release();
}

TEST_F(ServerWorldTest, ClientMessagesAreCopiedAtSendTimeAndKeptInOrder) {
    for (uint32_t i = 0; i < 3; ++i) {
        EngineMessage* message = _world.CreateMessage();
        message->WriteWord(79 + i);
        EXPECT_EQ(_world.SendToClient(message, 61, 0, MESSAGE_GUARANTEED), LT_OK);
        // Released straight after the send, so the queue must hold its own copy of the bytes for
        // the reads below.
        message->Release();
    }
    // A null message is refused and not queued, which the count of 3 below confirms.
    EXPECT_EQ(_world.SendToClient(nullptr, 61, 0, 1), LT_INVALIDPARAMS);
    std::vector<QueuedMessage> sent = _world.TakeClientMessages();
    ASSERT_EQ(sent.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]._id, 61);
        EXPECT_EQ(sent[i]._client, 0u);
        EXPECT_EQ(sent[i]._flags, 1u);
        EXPECT_EQ(ByteMessage(sent[i]._bytes).ReadWord(), 79 + i);
    }
    // Taking the messages empties the queue, so they are handed out once.
    EXPECT_TRUE(_world.TakeClientMessages().empty());
}

// Keeps the client, id and first DWord of each message it receives. The DWord is read through
// g_serverInterface, so the world must be installed there.
class RecordingShell : public ServerShellBase {
public:
    void OnClientMessage(ClientHandle client, uint8_t id, EngineMessage* message) override {
        _received.push_back({client, id, g_serverInterface->MessageReadDWord(message)});
    }
    std::vector<std::vector<uint32_t>> _received;
};

TEST_F(ServerWorldTest, ClientMessagesArriveAtTheNextTickInOrder) {
    RecordingShell shell;
    _world.SetShell(&shell);
    for (uint32_t i = 0; i < 3; ++i) {
        ByteMessage message;
        message.WriteDWord(100 + i);
        _world.PostClientMessage(LOCAL_CLIENT, static_cast<uint8_t>(i + 1), message.Bytes());
    }
    // PostClientMessage just queues, so game code is not called from inside the sender.
    EXPECT_TRUE(shell._received.empty()) << "never delivered inside the send";
    _world.Tick();
    std::vector<std::vector<uint32_t>> expected = {{1, 1, 100}, {1, 2, 101}, {1, 3, 102}};
    EXPECT_EQ(shell._received, expected);
    // The shell is a local that dies before the fixture's destructor ends the world, so the
    // pointer is taken back here.
    _world.SetShell(nullptr);
}

TEST_F(ServerWorldTest, ConsoleLinesAndVariables) {
    _world.ConsolePrint("Failed class find");
    _world.ConsolePrint("Reset a NavFlag\n");
    // A closing newline is dropped, so text printed with and without one gives the same kind of
    // line.
    EXPECT_EQ(_console.Lines(), (std::vector<std::string>{"Failed class find", "Reset a NavFlag"}));
    ConsoleVarHandle sound = _world.GetConsoleVar("sound_enabled");
    ASSERT_NE(sound, 0u);
    EXPECT_EQ(_world.GetConsoleVarFloat(sound), 1.0f);
    _console.Set("sound_enabled", 0.0f); // the client's setting reaches the server
    // The handle taken before the change reads the new value, so callers may keep it instead of
    // looking up the name again.
    EXPECT_EQ(_world.GetConsoleVarFloat(sound), 0.0f);
    EXPECT_EQ(_world.GetConsoleVar("no_such_variable"), 0u);
    // Handle 0 stands for an unknown variable, and reading it gives 0 and not a failure.
    EXPECT_EQ(_world.GetConsoleVarFloat(0), 0.0f);
}

TEST_F(ServerWorldTest, ClientUserDataIsKeptPerClient) {
    int marker = 0;
    EXPECT_EQ(_world.GetClientUserData(LOCAL_CLIENT), nullptr);
    EXPECT_EQ(_world.SetClientUserData(LOCAL_CLIENT, &marker), LT_OK);
    EXPECT_EQ(_world.GetClientUserData(LOCAL_CLIENT), &marker);
    // Storing null is how the data is cleared; the slot then reads as if nothing had been set.
    _world.SetClientUserData(LOCAL_CLIENT, nullptr);
    EXPECT_EQ(_world.GetClientUserData(LOCAL_CLIENT), nullptr);
}

TEST_F(ServerWorldTest, PropertiesAnswerOnlyDuringAWorldFilePrecreate) {
    WorldFile world;
    // The 4 is the line number the object is reported under. "Pos" is applied to the object by the
    // world, without the hook asking for it.
    world._objects.push_back(
        {"Probe", {{"Name", "models/alpha.ltb"}, {"Alpha", "0.5"}, {"Pos", "1 2 3"}}, 4});
    std::string name = "?";
    float alpha = 1.0f;
    float missing = 1.0f;
    float fData = -1.0f;
    LTRESULT cut = LT_ERROR;
    // Room for six characters and the terminator, so "models/alpha.ltb" is cut to "models". The
    // cut text still counts as success.
    char shortName[7];
    g_onEngineMessage = [&](BaseClass*, uint32_t id, void*, float data) {
        if (id != ENGINE_MSG_PRECREATE) {
            return;
        }
        fData = data;
        char buffer[128] = {};
        _world.GetPropString("Name", buffer, 127);
        name = buffer;
        cut = _world.GetPropString("Name", shortName, sizeof shortName);
        _world.GetPropReal("Alpha", &alpha);
        EXPECT_EQ(_world.GetPropReal("Missing", &missing), LT_ERROR);
    };
    std::string error;
    // Begin is called while the fixture's empty world is still running, without End before it.
    ASSERT_TRUE(_world.Begin(world, &error)) << error;
    EXPECT_EQ(fData, 1.0f);
    EXPECT_EQ(name, "models/alpha.ltb");
    EXPECT_EQ(cut, LT_OK);
    EXPECT_STREQ(shortName, "models");
    EXPECT_EQ(alpha, 0.5f);
    EXPECT_EQ(missing, 1.0f) << "a missing property leaves the value alone";
    ASSERT_EQ(_world.ObjectCount(), 1u);
    EXPECT_EQ(_world.Objects()[0]->_position, Vector3(1, 2, 3));
    EXPECT_TRUE(_world.Objects()[0]->_fromWorldFile);

    // The object still exists, but its properties can be read during its precreate alone.
    // Afterwards the call fails and leaves the value as it was.
    float outside = 7.0f;
    EXPECT_EQ(_world.GetPropReal("Alpha", &outside), LT_ERROR);
    EXPECT_EQ(outside, 7.0f);
}

// BaseClass's own PRECREATE turns the world file's flag properties into flags.
TEST_F(ServerWorldTest, WorldFileFlagPropertiesSetTheFlags) {
    WorldFile world;
    world._objects.push_back({"Probe", {{"Visible", "1"}, {"Solid", "true"}, {"Chromakey", "1"}}, 1});
    world._objects.push_back({"Probe", {{"Visible", "0"}}, 2});
    std::string error;
    g_onEngineMessage = [&](BaseClass*, uint32_t id, void* data, float) {
        if (id == ENGINE_MSG_PRECREATE) {
            // Set by the hook before the base class runs, so that the properties have flags to
            // change. 0x100 belongs to none of these properties and must survive.
            static_cast<ObjectCreateRecord*>(data)->_flags = OBJFLAG_VISIBLE | 0x100;
        }
    };
    ASSERT_TRUE(_world.Begin(world, &error)) << error;
    std::vector<const EngineObject*> objects = _world.Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->_flags, OBJFLAG_VISIBLE | OBJFLAG_SOLID | 0x100);
    EXPECT_EQ(objects[0]->_flags2, OBJFLAG2_CHROMAKEY);
    // "Visible" set to 0 clears a flag that was already on; a property that is absent leaves its
    // flag alone.
    EXPECT_EQ(objects[1]->_flags, 0x100u);
}

TEST_F(ServerWorldTest, WorldFileObjectsOfUnknownClassesAreSkippedAndBadPositionsRefused) {
    WorldFile world;
    world._objects.push_back({"Unheard", {}, 3});
    world._objects.push_back({"Probe", {}, 5});
    std::string error;
    // An unknown class is no reason to refuse the world: the object is left out, a console line
    // names its class and the rest are created.
    ASSERT_TRUE(_world.Begin(world, &error));
    EXPECT_EQ(_world.ObjectCount(), 1u);
    EXPECT_EQ(_console.Lines().back(), "World object class not found: Unheard");

    // Two numbers where a position needs three. Unlike an unknown class, this fails the whole
    // world, and the error names the object's line, 9.
    world._objects.push_back({"Probe", {{"Pos", "1 2"}}, 9});
    EXPECT_FALSE(_world.Begin(world, &error));
    EXPECT_NE(error.find("line 9"), std::string::npos) << error;
    EXPECT_FALSE(_world.Running());
}

TEST_F(ServerWorldTest, SoundRequestsAreRecordedWithTheirResult) {
    // The length is passed because the literal contains zero bytes that would end it early: 4 for
    // RIFF, 4 zeros, 4 for WAVE and 4 for "fmt " make 16.
    _game.Write("Data/Data.rez/sounds/velloran/bell.wav", std::string("RIFF\0\0\0\0WAVEfmt ", 16));
    _game.Write("Data/Data.rez/sounds/broken.wav", "not a wave file");
    struct Case {
        const char* _file;
        LTRESULT _result;
    };
    for (Case c : {Case{"", LT_INVALIDPARAMS}, Case{"sounds/none.wav", LT_MISSINGFILE},
                   Case{"sounds/broken.wav", LT_ERROR}, Case{"sounds//velloran//bell.wav", LT_OK},
                   Case{"SOUNDS\\Velloran\\Bell.WAV", LT_OK},
                   Case{"../Data.rez/sounds/velloran/bell.wav", LT_MISSINGFILE}}) {
        SCOPED_TRACE(c._file);
        PlaySoundRecord record;
        ResetSoundRecord(&record);
        record._flags = 0x1240;
        std::snprintf(record._fileName, sizeof record._fileName, "%s", c._file);
        // A non-zero start value, so that a failed call must set the handle to 0 for the check
        // below to pass.
        SoundHandle sound = 99;
        EXPECT_EQ(_world.Sound()->PlaySound(&record, &sound), c._result);
        EXPECT_EQ(sound != 0, c._result == LT_OK);
        std::vector<SoundRequest> requests = _world.TakeSoundRequests();
        // Failed requests are recorded as well, with the file name exactly as the caller wrote it
        // and not in its matched form.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_STREQ(requests[0]._record._fileName, c._file);
        EXPECT_EQ(requests[0]._record._flags, 0x1240u);
        EXPECT_EQ(requests[0]._result, c._result);
    }
    EXPECT_EQ(_world.PlaySound(nullptr, nullptr), LT_INVALIDPARAMS);
}

} // namespace

} // namespace engine
