// The server world: the class table a module registered, the engine objects, the 0.01 s update
// clock and the message queues. It implements the whole ServerInterface with its parts.
//
// Time is kept in whole ticks of 0.01 s. Each object has at most one armed update; SetNextUpdate
// replaces it. A tick delivers the queued client messages, moves objects by their velocity, then
// sends ENGINE_MSG_UPDATE to every object whose armed tick has come, in creation order, at most
// once per object and without catching up missed ticks. Objects made during a pass wait for the
// next tick. A new object is armed for the next tick before its INITIAL_UPDATE, so a SetNextUpdate
// there replaces that.
//
// RemoveObject marks an object dead at once: no further messages, its handle stops resolving and
// calls with it do nothing and return LT_ERROR. The module's destruct function runs and the memory
// is freed once the engine's outermost call into the module has returned. Handles are never
// reused within a process.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AddressSet.h"
#include "engine/core/ByteMessage.h"
#include "engine/core/ServerMath.h"
#include "engine/core/WorldFile.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"
#include "engine/sdk/ServerShellBase.h"

namespace engine {

class Console;
class Resources;

constexpr ClientHandle LOCAL_CLIENT = 1; // the one client this engine serves
constexpr double SERVER_TICK_SECONDS = 0.01;

// Everything the engine keeps about one object.
struct EngineObject {
    // What every tick looks at comes first, to share one cache line.
    BaseClass* _object = nullptr; // in engine memory, built by the class's construct function
    uint64_t _armedTick = 0;      // 0 = no update armed
    uint64_t _updateCount = 0;
    ObjectHandle _handle = 0;
    bool _alive = true;
    bool _moving = false; // on the world's list of objects with a velocity
    const ClassDefinition* _class = nullptr;
    bool _fromWorldFile = false;
    uint16_t _type = OBJTYPE_PLAIN;
    uint32_t _flags = 0;
    uint32_t _flags2 = 0;
    Vector3 _position;
    Rotation _rotation;
    Vector3 _scale{1.0f, 1.0f, 1.0f};
    Vector3 _dims;
    Vector3 _velocity;
    float _colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float _nameValue = 0.0f;
    std::string _name;
    std::string _modelFile;
    std::string _skins[CREATE_RECORD_SKINS];
    const std::optional<Vector3>* _modelDims = nullptr; // the world's entry for _modelFile
};

// A message the server sent to the client, as the bytes it will arrive with.
struct QueuedMessage {
    uint8_t _id = 0;
    ClientHandle _client = 0;
    uint32_t _flags = 0;
    std::vector<uint8_t> _bytes;
};

// A PlaySound call with the answer the engine gave.
struct SoundRequest {
    PlaySoundRecord _record{};
    LTRESULT _result = LT_OK;
    SoundHandle _sound = 0;
    uint64_t _tick = 0;
};

class ServerWorld final : public ServerInterface {
public:
    ServerWorld(Console* console, const Resources* resources);
    ~ServerWorld() override;
    ServerWorld(const ServerWorld&) = delete;
    ServerWorld& operator=(const ServerWorld&) = delete;

    // The module side: its class array and its shell (either may be null).
    void SetClasses(ClassDefinition** classes, int32_t count);
    void SetShell(ServerShellBase* shell) { _shell = shell; }
    ServerShellBase* Shell() const { return _shell; }
    const std::vector<const ClassDefinition*>& Classes() const { return _classes; }

    // Starts a world: from here CreateObject works. Creates the world file's objects (PRECREATE
    // with fData 1.0), skipping classes the module does not have (a console line says so).
    // False with a message when an object's engine properties are malformed.
    bool Begin(const WorldFile& world, std::string* error);
    // Ends the world: every object is destroyed (destruct functions run) and CreateObject fails.
    // Queued client messages stay (they belong to the next world, if one is coming).
    void End();
    void DropClientMessages() { _fromClient.clear(); }
    bool Running() const { return _running; }

    // Client to server: copied now, delivered in order at the start of the next tick (or by
    // DeliverClientMessages). Dropped when no shell is there to take them.
    void PostClientMessage(ClientHandle client, uint8_t id, std::vector<uint8_t> bytes);
    void DeliverClientMessages();
    size_t PendingClientMessages() const { return _fromClient.size(); }

    void Tick();
    uint64_t Now() const { return _now; }

    // Runs module code as one outermost call: removals inside it are collected afterwards.
    template <class F> void CallModule(F&& call) {
        ++_callDepth;
        call();
        if (--_callDepth == 0) {
            CollectRemoved();
        }
    }

    // Server to client, in send order; taking empties the queue.
    std::vector<QueuedMessage> TakeClientMessages();
    const std::vector<QueuedMessage>& PeekClientMessages() const { return _toClient; }
    std::vector<SoundRequest> TakeSoundRequests();
    const std::vector<SoundRequest>& PeekSoundRequests() const { return _sounds; }

    // Live objects only; nullptr for 0, stale or unknown handles.
    const EngineObject* Find(ObjectHandle handle) const;
    std::vector<const EngineObject*> Objects() const; // live objects in creation order
    size_t ObjectCount() const;

    // The object the engine takes as the client's (OnClientEnterWorld's answer); 0 when none.
    void SetClientObject(BaseClass* object) { _clientObject = ObjectToHandle(object); }
    ObjectHandle ClientObject() const { return _clientObject; }

    // ServerInterface.
    MathInterface* Math() override { return &_math; }
    PhysicsInterface* Physics() override { return &_physics; }
    CommonInterface* Common() override { return &_common; }
    SoundInterface* Sound() override { return &_sound; }

    ClassHandle FindClass(const char* name) override;
    BaseClass* CreateObject(ClassHandle classHandle, ObjectCreateRecord* record) override;
    ObjectHandle ObjectToHandle(BaseClass* object) override;
    LTRESULT RemoveObject(ObjectHandle object) override;

    LTRESULT GetObjectPos(ObjectHandle object, Vector3* position) override;
    LTRESULT SetObjectPos(ObjectHandle object, const Vector3& position) override;
    LTRESULT GetObjectRotation(ObjectHandle object, Rotation* rotation) override;
    LTRESULT SetObjectRotation(ObjectHandle object, const Rotation& rotation) override;
    LTRESULT SetObjectDims(ObjectHandle object, const Vector3& dims, uint32_t flags) override;
    LTRESULT GetModelDims(ObjectHandle object, Vector3* dims, uint32_t reserved) override;
    LTRESULT GetObjectColor(ObjectHandle object, float* r, float* g, float* b, float* a) override;
    LTRESULT SetObjectColor(ObjectHandle object, float r, float g, float b, float a) override;

    LTRESULT SetNextUpdate(ObjectHandle object, float delay) override;

    EngineMessage* CreateMessage() override;
    uint32_t MessageReadDWord(EngineMessage* message) override;
    float MessageReadFloat(EngineMessage* message) override;
    Vector3 MessageReadVector(EngineMessage* message) override;
    Rotation MessageReadRotation(EngineMessage* message) override;
    ObjectHandle MessageReadObject(EngineMessage* message) override;
    LTRESULT SendToClient(EngineMessage* message, uint8_t id, ClientHandle client, uint32_t flags) override;
    LTRESULT SendToObject(EngineMessage* message, uint32_t id, ObjectHandle sender, ObjectHandle target,
                          uint32_t flags) override;

    void ConsolePrint(const char* text) override;
    ConsoleVarHandle GetConsoleVar(const char* name) override;
    float GetConsoleVarFloat(ConsoleVarHandle variable) override;

    LTRESULT GetPropString(const char* name, char* buffer, int32_t size) override;
    LTRESULT GetPropReal(const char* name, float* value) override;

    LTRESULT SetClientUserData(ClientHandle client, void* data) override;
    void* GetClientUserData(ClientHandle client) override;

    // The physics, common and sound parts.
    LTRESULT GetVelocity(ObjectHandle object, Vector3* velocity);
    LTRESULT SetVelocity(ObjectHandle object, const Vector3& velocity);
    uint32_t GetObjectFlags(ObjectHandle object, uint32_t which);
    LTRESULT SetObjectFlags(ObjectHandle object, uint32_t which, uint32_t flags);
    LTRESULT PlaySound(PlaySoundRecord* record, SoundHandle* sound);

    // The unscaled half extents of a model file; false when there is no such model.
    bool FindModelDims(const std::string& fileName, Vector3* dims);

    // The whole-tick delay SetNextUpdate uses: at least one tick.
    static uint64_t DelayTicks(float delay);

private:
    class PhysicsPart final : public PhysicsInterface {
    public:
        explicit PhysicsPart(ServerWorld* world) : _world(world) {}
        LTRESULT GetVelocity(ObjectHandle o, Vector3* v) override { return _world->GetVelocity(o, v); }
        LTRESULT SetVelocity(ObjectHandle o, const Vector3& v) override { return _world->SetVelocity(o, v); }

    private:
        ServerWorld* _world;
    };
    class CommonPart final : public CommonInterface {
    public:
        explicit CommonPart(ServerWorld* world) : _world(world) {}
        LTRESULT GetModelDims(ObjectHandle o, Vector3* d, uint32_t r) override {
            return _world->GetModelDims(o, d, r);
        }
        uint32_t GetObjectFlags(ObjectHandle o, uint32_t w) override { return _world->GetObjectFlags(o, w); }
        LTRESULT SetObjectFlags(ObjectHandle o, uint32_t w, uint32_t f) override {
            return _world->SetObjectFlags(o, w, f);
        }

    private:
        ServerWorld* _world;
    };
    class SoundPart final : public SoundInterface {
    public:
        explicit SoundPart(ServerWorld* world) : _world(world) {}
        LTRESULT PlaySound(PlaySoundRecord* r, SoundHandle* s) override { return _world->PlaySound(r, s); }

    private:
        ServerWorld* _world;
    };

    struct ClientMessage {
        ClientHandle _client;
        uint8_t _id;
        std::vector<uint8_t> _bytes;
    };

    EngineObject* Live(ObjectHandle handle) const;
    BaseClass* Make(const ClassDefinition* definition, ObjectCreateRecord* record, bool fromWorldFile,
                    const std::vector<WorldProperty>* properties);
    void Destroy(EngineObject* object);
    void CollectRemoved();
    void MoveObjects();
    void RunUpdates();
    const WorldProperty* PrecreateProperty(const char* name) const;
    // The half extents of a model file as found once (empty: no such model); never null.
    const std::optional<Vector3>* ModelDimsOf(const std::string& fileName);
    LTRESULT CheckSoundFile(const char* fileName);

    Console* _console;
    const Resources* _resources;
    ServerMath _math;
    PhysicsPart _physics{this};
    CommonPart _common{this};
    SoundPart _sound{this};
    ServerShellBase* _shell = nullptr;

    std::vector<const ClassDefinition*> _classes;
    size_t _lastFound = SIZE_MAX; // the index FindClass answered last
    bool _running = false;
    uint64_t _now = 0;
    int _callDepth = 0;

    std::vector<EngineObject*> _objects;  // creation order, dead ones until collected
    std::vector<EngineObject*> _byHandle; // indexed by handle - _handleBase
    ObjectHandle _handleBase = 0;
    AddressSet _objectAddresses;         // of the module object of every record until it is destroyed
    std::vector<EngineObject*> _removed; // dead, waiting for their destructor
    std::vector<EngineObject*> _moving;  // objects given a velocity, in the order given
    bool _anyRemoved = false;

    const std::vector<WorldProperty>* _precreateProperties = nullptr;
    ObjectHandle _clientObject = 0;
    std::unordered_map<ClientHandle, void*> _clientData;

    std::vector<ClientMessage> _fromClient;
    std::vector<QueuedMessage> _toClient;
    std::vector<SoundRequest> _sounds;
    SoundHandle _nextSound = 1;
    std::unordered_map<std::string, std::optional<Vector3>> _modelDims;              // by folded name
    std::unordered_map<std::string, const std::optional<Vector3>*> _modelDimsByName; // name as given
    std::unordered_map<std::string, LTRESULT> _soundChecks; // files found: readable WAV or not
};

} // namespace engine
