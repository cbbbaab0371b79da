/*
 * Runs the server side of a world: it makes the module's objects, keeps an engine record for each,
 * answers calls on them by handle and moves everything on by ticks. SetClasses comes before Begin,
 * which builds the objects of a world file; the host then calls Tick and collects queued client
 * messages and sound requests. Calls into module code go through CallModule or raise _callDepth.
 * Removal has two steps, since module code may still be running on the object: it is marked dead
 * at once, and CollectRemoved frees it later.
 */
#include "engine/core/ServerWorld.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/Console.h"
#include "engine/core/ModelFile.h"
#include "engine/core/Resources.h"
#include "engine/core/TextTokens.h"
#include "engine/media/Wav.h"

namespace engine {

using media::IsWavFile;

namespace {

// Handles are never reused within a process, across worlds and engines alike.
ObjectHandle g_nextHandle = 1;

// An object's engine record and the module's object share one allocation: the record first, the
// object behind it at the alignment any class may need (one allocation fewer per object, and a
// layout of thousands of pieces makes thousands).
constexpr size_t OBJECT_ALIGNMENT = alignof(std::max_align_t);
static_assert(OBJECT_ALIGNMENT <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "plain new aligns the block enough");
// Rounds the record's size up to a multiple of the alignment: 100 bytes at an alignment of 16
// would give 115 / 16 * 16 = 112.
constexpr size_t OBJECT_OFFSET =
    (sizeof(EngineObject) + OBJECT_ALIGNMENT - 1) / OBJECT_ALIGNMENT * OBJECT_ALIGNMENT;

// The record in front of an object the world made.
EngineObject* RecordOf(BaseClass* object) {
    // Holds only for an object that Make placed behind its record. For any other pointer the bytes
    // in front are not a record, so callers check the address first.
    return reinterpret_cast<EngineObject*>(reinterpret_cast<char*>(object) - OBJECT_OFFSET);
}

// Into a new record's empty string; most names of a record are empty.
void CopyName(std::string* to, const char* from) {
    // The read stops after MAX_CS_FILENAME_LEN characters, so a name with no terminator in that
    // span is cut there.
    if (*from) {
        *to = std::string(from, strnlen(from, MAX_CS_FILENAME_LEN));
    }
}

// The value must be one line of exactly count words: "1 2 3" passes for 3, while "1 2" fails. On
// failure some of values may already be written.
bool ParseVectorProperty(const WorldProperty& property, int count, float* values) {
    std::vector<TextLine> lines;
    std::string ignored;
    if (!SplitTextLines(property._value, &lines, &ignored) || lines.size() != 1 ||
        lines[0]._words.size() != static_cast<size_t>(count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!ParseFloatWord(lines[0]._words[i], &values[i])) {
            return false;
        }
    }
    return true;
}

// The shape of every plain state call: dead or unknown objects give LT_ERROR and zeroed outputs.
template <class T> LTRESULT ReadField(const EngineObject* object, T EngineObject::*member, T* out) {
    // A null out is allowed; the result alone then tells whether the object is alive.
    if (out) {
        *out = object ? object->*member : T();
    }
    return object ? LT_OK : LT_ERROR;
}

template <class T> LTRESULT WriteField(EngineObject* object, T EngineObject::*member, const T& value) {
    if (!object) {
        return LT_ERROR;
    }
    object->*member = value;
    return LT_OK;
}

} // namespace

// _handleBase is the first handle this world could give out, and _byHandle is indexed by handle
// minus base. Another world may draw from the same counter meanwhile, which leaves null gaps in
// this one's table.
ServerWorld::ServerWorld(Console* console, const Resources* resources)
    : _console(console), _resources(resources), _handleBase(g_nextHandle) {
}

ServerWorld::~ServerWorld() {
    End();
}

// Null entries are dropped, so handles number the kept classes: {A, null, B} gives A 1 and B 2.
// Only the pointers are kept, and each object record points at its definition too, so the
// definitions must outlive the objects made from them.
void ServerWorld::SetClasses(ClassDefinition** classes, int32_t count) {
    _classes.clear();
    // Out of range for any list, so FindClass does not try a position that belonged to the old
    // classes.
    _lastFound = SIZE_MAX;
    for (int32_t i = 0; classes && i < count; ++i) {
        if (classes[i]) {
            _classes.push_back(classes[i]);
        }
    }
}

// ---- world lifetime -------------------------------------------------------------------------

bool ServerWorld::Begin(const WorldFile& world, std::string* error) {
    // Begin starts from nothing: a world still running is ended first. A spec with an unknown
    // class is reported and skipped, whereas a malformed Pos, Scale or Rotation ends the whole
    // world and returns false.
    End();
    // Set before any object is made, because module code run by Make may call CreateObject, which
    // refuses while this is false.
    _running = true;
    for (const WorldObjectSpec& spec : world._objects) {
        ClassHandle classHandle = FindClass(spec._className.c_str());
        if (!classHandle) {
            ConsolePrint(("World object class not found: " + spec._className).c_str());
            continue;
        }
        ObjectCreateRecord record;
        ResetCreateRecord(&record);
        float v[3];
        struct VectorField {
            const char* _name;
            Vector3* _field;
        };
        for (VectorField field :
             {VectorField{"Pos", &record._position}, VectorField{"Scale", &record._scale}}) {
            const WorldProperty* property = spec.Find(field._name);
            // A property the spec does not have leaves the value that ResetCreateRecord put in the
            // record.
            if (!property) {
                continue;
            }
            if (!ParseVectorProperty(*property, 3, v)) {
                *error = "line " + std::to_string(spec._line) + ": " + field._name + " takes three numbers";
                // Takes down the objects already made from earlier specs, so a failed Begin leaves
                // no half-built world.
                End();
                return false;
            }
            *field._field = {v[0], v[1], v[2]};
        }
        if (const WorldProperty* property = spec.Find("Rotation")) {
            if (!ParseVectorProperty(*property, 3, v)) {
                *error = "line " + std::to_string(spec._line) + ": Rotation takes pitch, yaw and roll";
                End();
                return false;
            }
            // The three numbers go in as radians, in the order pitch, yaw, roll.
            record._rotation = _math.EulerToRotation(v[0], v[1], v[2]);
        }
        // The spec's properties are passed along so that the module can read them by name while it
        // handles PRECREATE.
        CallModule([&] { Make(_classes[classHandle - 1], &record, true, &spec._properties); });
    }
    return true;
}

void ServerWorld::End() {
    _running = false;
    for (EngineObject* object : _objects) {
        // An object already dead was queued by RemoveObject; queuing it again would destroy it
        // twice.
        if (object->_alive) {
            object->_alive = false;
            _removed.push_back(object);
        }
    }
    _clientObject = 0;
    _clientData.clear();
    // When the world is ended from inside a module call, the objects stay queued, since one of
    // them may be the very object whose code is running.
    if (_callDepth == 0) {
        CollectRemoved();
    }
}

// ---- objects ----------------------------------------------------------------------------------

EngineObject* ServerWorld::Live(ObjectHandle handle) const {
    // Handle 0 and handles from before this world fall below the base. With a base of 501, handle
    // 503 is slot 2. A slot is null once its object is destroyed or if another world took the
    // number, and an object that is dead but not yet freed is refused as well.
    if (handle < _handleBase || handle - _handleBase >= _byHandle.size()) {
        return nullptr;
    }
    EngineObject* object = _byHandle[handle - _handleBase];
    return object && object->_alive ? object : nullptr;
}

const EngineObject* ServerWorld::Find(ObjectHandle handle) const {
    return Live(handle);
}

// Dead objects stay in _objects until CollectRemoved, so they are filtered out here. The result is
// in the order in which Make added them.
std::vector<const EngineObject*> ServerWorld::Objects() const {
    std::vector<const EngineObject*> live;
    for (const EngineObject* object : _objects) {
        if (object->_alive) {
            live.push_back(object);
        }
    }
    return live;
}

size_t ServerWorld::ObjectCount() const {
    size_t count = 0;
    for (const EngineObject* object : _objects) {
        count += object->_alive ? 1 : 0;
    }
    return count;
}

ClassHandle ServerWorld::FindClass(const char* name) {
    if (!name || !*name) {
        return 0;
    }
    // A module asks for one class over and over (a layout load: once per piece), so the class
    // found last is tried first. It is the first class of its name, so the answer is the same.
    if (_lastFound < _classes.size() && std::strcmp(_classes[_lastFound]->_name, name) == 0) {
        return static_cast<ClassHandle>(_lastFound + 1);
    }
    for (size_t i = 0; i < _classes.size(); ++i) {
        // Classes without a name can't be found. Since _lastFound is set only past this test, the
        // shortcut above never hands strcmp a null name.
        if (_classes[i]->_name && std::strcmp(_classes[i]->_name, name) == 0) {
            _lastFound = i;
            return static_cast<ClassHandle>(i + 1);
        }
    }
    return 0;
}

// Gives null outside a running world, for a bad class handle and without a record, and also
// whenever Make gives null. No properties are passed, so property reads during this object's
// PRECREATE fail.
BaseClass* ServerWorld::CreateObject(ClassHandle classHandle, ObjectCreateRecord* record) {
    if (!_running || classHandle == 0 || classHandle > _classes.size() || !record) {
        return nullptr;
    }
    BaseClass* made = nullptr;
    CallModule([&] { made = Make(_classes[classHandle - 1], record, false, nullptr); });
    return made;
}

// Construct -> PRECREATE -> the object made from the record -> INITIAL_UPDATE.
BaseClass* ServerWorld::Make(const ClassDefinition* definition, ObjectCreateRecord* record,
                             bool fromWorldFile, const std::vector<WorldProperty>* properties) {
    if (!definition->_construct) {
        return nullptr;
    }
    // Never less than BaseClass, since _handle and _engineType are written into the object below,
    // whatever size the definition states.
    size_t size = std::max<size_t>(definition->_objectSize, sizeof(BaseClass));
    void* block = ::operator new(OBJECT_OFFSET + size, std::nothrow);
    if (!block) {
        return nullptr;
    }
    void* memory = static_cast<char*>(block) + OBJECT_OFFSET;
    // Only the object's part is cleared; the record in front is built by its own constructor
    // further down.
    std::memset(memory, 0, size);
    definition->_construct(memory);
    auto* object = static_cast<BaseClass*>(memory);

    // PRECREATE code may create further objects, which come through here with properties of their
    // own or none. Saving and restoring the pointer lets the outer handler go on reading its own
    // properties afterwards.
    const std::vector<WorldProperty>* outerProperties = _precreateProperties;
    _precreateProperties = properties;
    // The handler may change the record, so the record's fields are read only after it returns.
    // The object has no handle and is in no table yet, so ObjectToHandle gives 0 for it here.
    object->OnEngineMessage(ENGINE_MSG_PRECREATE, record, fromWorldFile ? 1.0f : 0.0f);
    _precreateProperties = outerProperties;

    auto* entry = new (block) EngineObject();
    // Drawn after PRECREATE: an object made inside that handler already has its number, lower than
    // this one's.
    entry->_handle = g_nextHandle++;
    entry->_object = object;
    entry->_class = definition;
    entry->_fromWorldFile = fromWorldFile;
    entry->_type = record->_objectType;
    entry->_flags = record->_flags;
    entry->_flags2 = record->_flags2;
    entry->_position = record->_position;
    entry->_rotation = record->_rotation;
    entry->_scale = record->_scale;
    entry->_nameValue = record->_nameValue;
    CopyName(&entry->_name, record->_name);
    CopyName(&entry->_modelFile, record->_fileName);
    for (int i = 0; i < CREATE_RECORD_SKINS; ++i) {
        CopyName(&entry->_skins[i], record->_skinNames[i]);
    }
    // Points into the shared results of ModelDimsOf, so the file is not read again for each
    // object. The box of a known model becomes the starting dims, with _scale not applied.
    entry->_modelDims = ModelDimsOf(entry->_modelFile);
    if (*entry->_modelDims) {
        entry->_dims = **entry->_modelDims;
    }
    // A new object is due at the next tick by default. This is set before INITIAL_UPDATE so that a
    // SetNextUpdate call in that handler replaces it.
    entry->_armedTick = _now + 1;

    // Growing fills with null any slots whose handles went to objects of other worlds.
    if (entry->_handle - _handleBase >= _byHandle.size()) {
        _byHandle.resize(entry->_handle - _handleBase + 1, nullptr);
    }
    _byHandle[entry->_handle - _handleBase] = entry;
    _objectAddresses.Insert(object);
    _objects.push_back(entry);

    // The tables and the object's own handle are filled before INITIAL_UPDATE, so that the handler
    // can already make calls on itself.
    object->_handle = entry->_handle;
    object->_engineType = static_cast<uint8_t>(entry->_type);
    object->OnEngineMessage(ENGINE_MSG_INITIAL_UPDATE, nullptr, 0.0f);
    // Reading entry here relies on RemoveObject having only queued the object, which it does while
    // _callDepth is not 0.
    return entry->_alive ? object : nullptr; // removed in its own INITIAL_UPDATE: no object to hand out
}

ObjectHandle ServerWorld::ObjectToHandle(BaseClass* object) {
    if (!object) {
        return 0;
    }
    // The address is looked up before RecordOf is used, because a pointer this world did not make
    // has no record in front of it to read.
    if (!_objectAddresses.Contains(object)) {
        return 0;
    }
    const EngineObject* found = RecordOf(object);
    return found->_alive ? found->_handle : 0;
}

LTRESULT ServerWorld::RemoveObject(ObjectHandle handle) {
    EngineObject* object = Live(handle);
    if (!object) {
        return LT_ERROR;
    }
    // From here Live refuses the handle, so a second removal gives LT_ERROR and the object is
    // queued only once.
    object->_alive = false;
    object->_armedTick = 0;
    if (_clientObject == handle) {
        _clientObject = 0;
    }
    _removed.push_back(object);
    // Inside a module call the object may be the one now running, or one that a loop further out
    // still points at, so freeing it has to wait.
    if (_callDepth == 0) {
        CollectRemoved();
    }
    return LT_OK;
}

// The tables are cleared first, so a destruct function that asks for its own object's handle gets
// 0. The rest must keep this order: the record's _class is needed for the destruct call, and the
// record lives in the block that is released last.
void ServerWorld::Destroy(EngineObject* object) {
    _objectAddresses.Erase(object->_object);
    _byHandle[object->_handle - _handleBase] = nullptr;
    if (object->_class->_destruct) {
        object->_class->_destruct(object->_object);
    }
    object->~EngineObject();
    ::operator delete(static_cast<void*>(object)); // the block the object shares with its record
}

// Destruct functions are module code, so they count as one more call into the module.
void ServerWorld::CollectRemoved() {
    if (_removed.empty()) {
        return;
    }
    // With the depth raised, a RemoveObject call from a destruct function only adds to _removed
    // and does not start a second collection. The loop takes such objects as its next batch.
    ++_callDepth;
    while (!_removed.empty()) {
        std::vector<EngineObject*> batch;
        batch.swap(_removed);
        // Both lists must drop their pointers before Destroy frees what they point at.
        std::erase_if(_objects, [](const EngineObject* object) { return !object->_alive; });
        std::erase_if(_moving, [](const EngineObject* object) { return !object->_alive; });
        for (EngineObject* object : batch) {
            Destroy(object);
        }
    }
    --_callDepth;
}

LTRESULT ServerWorld::GetObjectPos(ObjectHandle handle, Vector3* position) {
    return ReadField(Live(handle), &EngineObject::_position, position);
}

LTRESULT ServerWorld::SetObjectPos(ObjectHandle handle, const Vector3& position) {
    return WriteField(Live(handle), &EngineObject::_position, position);
}

LTRESULT ServerWorld::GetObjectRotation(ObjectHandle handle, Rotation* rotation) {
    return ReadField(Live(handle), &EngineObject::_rotation, rotation);
}

LTRESULT ServerWorld::SetObjectRotation(ObjectHandle handle, const Rotation& rotation) {
    return WriteField(Live(handle), &EngineObject::_rotation, rotation);
}

LTRESULT ServerWorld::SetObjectDims(ObjectHandle handle, const Vector3& dims, uint32_t) {
    // Changes only the object's own dims; GetModelDims goes on answering with the model's.
    return WriteField(Live(handle), &EngineObject::_dims, dims);
}

// Two maps serve one answer: the exact name leads to a result pointer, and the normalised name
// owns the result, so "Props\Crate.ltb" and "props/crate.ltb" share one reading of the file. The
// pointer returned is never null; an empty optional stands for no model.
const std::optional<Vector3>* ServerWorld::ModelDimsOf(const std::string& fileName) {
    static const std::optional<Vector3> NO_MODEL;
    if (!_resources) {
        return &NO_MODEL;
    }
    // Names as given are looked up once each: a layout of thousands of pieces names a few models.
    auto given = _modelDimsByName.find(fileName);
    if (given != _modelDimsByName.end()) {
        return given->second;
    }
    const std::string key = Resources::Normalise(fileName);
    const std::optional<Vector3>* dims = &NO_MODEL;
    if (!key.empty()) {
        auto cached = _modelDims.find(key);
        if (cached == _modelDims.end()) {
            std::optional<Vector3> found;
            std::string text;
            std::string error;
            ModelFile model;
            if (_resources->Read(key, &text)) {
                if (ParseModelFile(text, &model, &error)) {
                    found = model._halfExtents;
                } else {
                    ConsolePrint(("Bad model file " + fileName + ": " + error).c_str());
                }
            }
            // Failures are stored too, so a missing file is not searched for again for every
            // object, and a bad one is reported once.
            cached = _modelDims.emplace(key, found).first;
        }
        dims = &cached->second; // the map's values stay where they are
    }
    _modelDimsByName.emplace(fileName, dims);
    return dims;
}

// Leaves dims untouched when the model is unknown, unlike GetModelDims, which then writes a
// default Vector3.
bool ServerWorld::FindModelDims(const std::string& fileName, Vector3* dims) {
    const std::optional<Vector3>& found = *ModelDimsOf(fileName);
    if (found) {
        *dims = *found;
    }
    return found.has_value();
}

LTRESULT ServerWorld::GetModelDims(ObjectHandle handle, Vector3* dims, uint32_t) {
    EngineObject* object = Live(handle);
    const bool known = object && object->_modelDims && object->_modelDims->has_value();
    if (dims) {
        *dims = known ? **object->_modelDims : Vector3();
    }
    return known ? LT_OK : LT_ERROR;
}

LTRESULT ServerWorld::GetObjectColor(ObjectHandle handle, float* r, float* g, float* b, float* a) {
    EngineObject* object = Live(handle);
    float* outputs[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) {
        if (outputs[i]) {
            *outputs[i] = object ? object->_colour[i] : 0.0f;
        }
    }
    return object ? LT_OK : LT_ERROR;
}

LTRESULT ServerWorld::SetObjectColor(ObjectHandle handle, float r, float g, float b, float a) {
    EngineObject* object = Live(handle);
    if (!object) {
        return LT_ERROR;
    }
    object->_colour[0] = r;
    object->_colour[1] = g;
    object->_colour[2] = b;
    object->_colour[3] = a;
    return LT_OK;
}

uint32_t ServerWorld::GetObjectFlags(ObjectHandle handle, uint32_t which) {
    EngineObject* object = Live(handle);
    if (!object) {
        return 0;
    }
    // An unknown selector gives 0, as a dead object does, so 0 does not prove that the object has
    // no flags set.
    return which == OFT_FLAGS2 ? object->_flags2 : which == OFT_FLAGS ? object->_flags : 0;
}

LTRESULT ServerWorld::SetObjectFlags(ObjectHandle handle, uint32_t which, uint32_t flags) {
    EngineObject* object = Live(handle);
    // A dead object is reported before the selector is looked at; a bad selector on a live one
    // gives LT_INVALIDPARAMS and changes nothing.
    if (!object) {
        return LT_ERROR;
    }
    if (which == OFT_FLAGS) {
        object->_flags = flags;
    } else if (which == OFT_FLAGS2) {
        object->_flags2 = flags;
    } else {
        return LT_INVALIDPARAMS;
    }
    return LT_OK;
}

LTRESULT ServerWorld::GetVelocity(ObjectHandle handle, Vector3* velocity) {
    return ReadField(Live(handle), &EngineObject::_velocity, velocity);
}

LTRESULT ServerWorld::SetVelocity(ObjectHandle handle, const Vector3& velocity) {
    EngineObject* object = Live(handle);
    // The _moving flag keeps an object in the list once; a second entry would move it twice per
    // tick. Setting the velocity to zero does not take it out, as MoveObjects does that, so
    // stopping and starting again between ticks adds nothing.
    if (object && !object->_moving && !(velocity == Vector3())) {
        object->_moving = true;
        _moving.push_back(object);
    }
    return WriteField(object, &EngineObject::_velocity, velocity);
}

// ---- the clock ----------------------------------------------------------------------------------

uint64_t ServerWorld::DelayTicks(float delay) {
    // Written as a negation so that NaN also counts as no delay.
    if (!(delay > 0.0f)) {
        return 0;
    }
    // Rounds up to whole ticks with a slack of a thousandth, so that rounding error in the
    // division does not cost an extra tick: 2.0005 ticks become 2, and 2.5 become 3.
    double ticks = std::ceil(static_cast<double>(delay) / SERVER_TICK_SECONDS - 1e-3);
    // Keeps an infinite or huge delay within what the cast to uint64_t can hold, with room left to
    // add _now.
    if (ticks > 1e15) {
        ticks = 1e15;
    }
    // A delay shorter than the slack would round to 0, which means disarmed, so any positive delay
    // gives at least 1.
    return ticks < 1.0 ? 1 : static_cast<uint64_t>(ticks);
}

// A delay of 0 or less disarms the object.
LTRESULT ServerWorld::SetNextUpdate(ObjectHandle handle, float delay) {
    EngineObject* object = Live(handle);
    if (!object) {
        return LT_ERROR;
    }
    uint64_t ticks = DelayTicks(delay);
    // Stored as an absolute tick: 3 ticks from tick 100 gives 103. The value 0 is kept for "not
    // armed".
    object->_armedTick = ticks ? _now + ticks : 0;
    return LT_OK;
}

// The clock moves first, so whatever was armed for _now + 1 is due in this tick. Client messages
// come before movement and movement before updates, so a velocity set by a message acts at once
// and update handlers see the new positions.
void ServerWorld::Tick() {
    ++_now;
    DeliverClientMessages();
    MoveObjects();
    RunUpdates();
}

// Only objects that were given a velocity are looked at; those come to rest leave the list.
void ServerWorld::MoveObjects() {
    const float step = static_cast<float>(SERVER_TICK_SECONDS);
    // Pruning comes before the step, so dead objects are not moved. Clearing _moving as an object
    // leaves is what lets SetVelocity add it again later.
    std::erase_if(_moving, [](EngineObject* object) {
        bool keep = object->_alive && !(object->_velocity == Vector3());
        object->_moving = keep;
        return !keep;
    });
    for (EngineObject* object : _moving) {
        object->_position += object->_velocity * step;
    }
}

void ServerWorld::RunUpdates() {
    CallModule([&] {
        size_t count = _objects.size(); // objects made during the pass wait for the next tick
        for (size_t i = 0; i < count; ++i) {
            // Fetched by index each time, since a handler that creates objects may make the vector
            // move its storage.
            EngineObject* object = _objects[i];
            if (!object->_alive || object->_armedTick == 0 || object->_armedTick > _now) {
                continue;
            }
            // Cleared before the call, so each arming gives one update and a SetNextUpdate made
            // inside the handler survives. Clearing it afterwards would wipe that out.
            object->_armedTick = 0;
            ++object->_updateCount;
            object->_object->OnEngineMessage(ENGINE_MSG_UPDATE, nullptr, 0.0f);
        }
    });
}

// ---- messages -----------------------------------------------------------------------------------

void ServerWorld::PostClientMessage(ClientHandle client, uint8_t id, std::vector<uint8_t> bytes) {
    _fromClient.push_back({client, id, std::move(bytes)});
}

// Messages posted while these are handled wait for the next delivery.
void ServerWorld::DeliverClientMessages() {
    if (_fromClient.empty()) {
        return;
    }
    std::vector<ClientMessage> batch;
    batch.swap(_fromClient);
    if (!_shell) {
        return; // no module to take them
    }
    for (ClientMessage& queued : batch) {
        ByteMessage message(queued._bytes);
        CallModule([&] { _shell->OnClientMessage(queued._client, queued._id, &message); });
    }
}

EngineMessage* ServerWorld::CreateMessage() {
    return ByteMessage::CreateOwned();
}

uint32_t ServerWorld::MessageReadDWord(EngineMessage* message) {
    return message ? message->ReadDWord() : 0;
}
float ServerWorld::MessageReadFloat(EngineMessage* message) {
    return message ? message->ReadFloat() : 0.0f;
}
Vector3 ServerWorld::MessageReadVector(EngineMessage* message) {
    return message ? message->ReadVector() : Vector3();
}
Rotation ServerWorld::MessageReadRotation(EngineMessage* message) {
    return message ? message->ReadRotation() : Rotation();
}
ObjectHandle ServerWorld::MessageReadObject(EngineMessage* message) {
    return message ? message->ReadObject() : 0;
}

// Every EngineMessage a module holds was made by this engine, so it is a ByteMessage.
LTRESULT ServerWorld::SendToClient(EngineMessage* message, uint8_t id, ClientHandle client, uint32_t flags) {
    if (!message) {
        return LT_INVALIDPARAMS;
    }
    // Client 0 is accepted besides LOCAL_CLIENT and is queued as 0, leaving its meaning to whoever
    // takes the messages.
    if (client != 0 && client != LOCAL_CLIENT) {
        return LT_ERROR;
    }
    _toClient.push_back({id, client, flags, static_cast<ByteMessage*>(message)->Bytes()});
    return LT_OK;
}

// Delivers at once, with no queue: the target's handler has returned before this does. The
// sender's handle is passed on unchecked, so the handler may get one that is no longer alive.
LTRESULT ServerWorld::SendToObject(EngineMessage* message, uint32_t id, ObjectHandle sender,
                                   ObjectHandle target, uint32_t) {
    EngineObject* object = Live(target);
    if (!message) {
        return LT_INVALIDPARAMS;
    }
    if (!object) {
        return LT_ERROR;
    }
    // The handler gets a message object of its own, built from the sender's bytes, and not the one
    // the sender holds.
    ByteMessage copy(static_cast<ByteMessage*>(message)->Bytes());
    CallModule([&] { object->_object->OnObjectMessage(sender, id, &copy); });
    return LT_OK;
}

std::vector<QueuedMessage> ServerWorld::TakeClientMessages() {
    std::vector<QueuedMessage> taken;
    // The swap hands over the whole queue and leaves it empty, so each message is taken once.
    taken.swap(_toClient);
    return taken;
}

// ---- console, properties, client data ---------------------------------------------------------

void ServerWorld::ConsolePrint(const char* text) {
    if (_console) {
        _console->Print(text);
    }
}

ConsoleVarHandle ServerWorld::GetConsoleVar(const char* name) {
    return _console ? _console->Find(name) : 0;
}

float ServerWorld::GetConsoleVarFloat(ConsoleVarHandle variable) {
    return _console ? _console->GetFloat(variable) : 0.0f;
}

// Finds something only while an object from a world file handles PRECREATE; otherwise
// _precreateProperties is null. Names must match exactly, letter case included, and the first of
// two equal names wins.
const WorldProperty* ServerWorld::PrecreateProperty(const char* name) const {
    if (!_precreateProperties || !name) {
        return nullptr;
    }
    for (const WorldProperty& property : *_precreateProperties) {
        if (property._name == name) {
            return &property;
        }
    }
    return nullptr;
}

LTRESULT ServerWorld::GetPropString(const char* name, char* buffer, int32_t size) {
    const WorldProperty* property = PrecreateProperty(name);
    if (!property || !buffer || size <= 0) {
        return LT_ERROR;
    }
    // One byte is held back for the terminator: "hello" into a buffer of 4 gives "hel", and the
    // cut is not reported.
    size_t count = std::min<size_t>(property->_value.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, property->_value.data(), count);
    buffer[count] = '\0';
    return LT_OK;
}

// Reals are numbers; "true" and "false" stand for 1 and 0.
LTRESULT ServerWorld::GetPropReal(const char* name, float* value) {
    const WorldProperty* property = PrecreateProperty(name);
    if (!property || !value) {
        return LT_ERROR;
    }
    // Parsed into a local first, so value stays as it was when the text is not a number.
    float parsed = 0.0f;
    if (property->_value == "true") {
        parsed = 1.0f;
    } else if (property->_value == "false") {
        parsed = 0.0f;
    } else if (!ParseFloatWord(property->_value, &parsed)) {
        return LT_ERROR;
    }
    *value = parsed;
    return LT_OK;
}

LTRESULT ServerWorld::SetClientUserData(ClientHandle client, void* data) {
    if (client == 0) {
        return LT_INVALIDPARAMS;
    }
    // Only the pointer is kept. The module owns the data behind it, and End clears the map without
    // freeing anything.
    _clientData[client] = data;
    return LT_OK;
}

void* ServerWorld::GetClientUserData(ClientHandle client) {
    auto found = _clientData.find(client);
    return found != _clientData.end() ? found->second : nullptr;
}

// ---- sound --------------------------------------------------------------------------------------

LTRESULT ServerWorld::CheckSoundFile(const char* fileName) {
    size_t length = strnlen(fileName, PLAYSOUND_FILENAME_LEN);
    // A length equal to the limit means that no terminator was found in the buffer, so the name is
    // refused and not cut short.
    if (length == 0 || length == PLAYSOUND_FILENAME_LEN) {
        return LT_INVALIDPARAMS;
    }
    std::string name(fileName, length);
    // Asked before the stored results are used, so a missing file is never remembered and can
    // still turn up later.
    if (!_resources || !_resources->Find(name)) {
        return LT_MISSINGFILE;
    }
    std::string key = Resources::Normalise(name);
    if (auto known = _soundChecks.find(key); known != _soundChecks.end()) {
        return known->second;
    }
    std::string text;
    LTRESULT result = LT_OK;
    if (!_resources->Read(name, &text) ||
        !IsWavFile(reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        result = LT_ERROR;
    }
    // The verdict is kept for the normalised name whether good or bad, so the whole file is read
    // and checked once, not at each play.
    _soundChecks.emplace(key, result);
    return result;
}

LTRESULT ServerWorld::PlaySound(PlaySoundRecord* record, SoundHandle* sound) {
    // Cleared first, so each failing path leaves the caller with handle 0.
    if (sound) {
        *sound = 0;
    }
    if (!record) {
        return LT_INVALIDPARAMS;
    }
    SoundRequest request;
    request._record = *record;
    request._tick = _now;
    request._result = CheckSoundFile(record->_fileName);
    if (request._result == LT_OK) {
        request._sound = _nextSound++;
        if (sound) {
            *sound = request._sound;
        }
    }
    // A request that failed its check is queued as well, with its result and no new sound number,
    // so the host sees every attempt that came with a record.
    _sounds.push_back(request);
    return request._result;
}

std::vector<SoundRequest> ServerWorld::TakeSoundRequests() {
    std::vector<SoundRequest> taken;
    taken.swap(_sounds);
    return taken;
}

} // namespace engine
