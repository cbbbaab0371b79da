/*
 * Makes scripted model objects from database records and lets messages drive them. Create looks up
 * a record by id, builds the engine object from its model and skins, attaches the record as the
 * object's definition and runs its "init" action. From then on OnObjectMessage passes named
 * actions to that definition or plays a sound at the object, while OnEngineMessage sets the object
 * on the ground and keeps its updates going. SetDatabase must come before the first Create, since
 * the database pointer is shared by the whole class.
 */
#include "object/script/CObject.h"

#include <cstdlib>
#include <cstring>

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClassRegistration.h"
#include "object/base/GameSound.h"
#include "object/script/ObjectDefinition.h"
#include "object/script/ScriptDatabase.h"

namespace {

// Not owned here: SetDatabase only stores the pointer, and while it is null Create returns null.
ScriptDatabase* g_database = nullptr;

// The properties a world file may give a CObject; the class itself reads none of them.
constinit PropertyRecord g_cObjectProperties[COBJECT_PROPERTY_COUNT + 1] = {
    SentinelProperty(),
    {"Model", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"Skin0", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"Skin1", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"Name", PT_STRING, Vector3(), 0.0f, "", 0, 0, 0},
    {"SoundFile", PT_STRING, Vector3(), 0.0f, "", PF_FILENAME, 0, 0},
    {"InnerRadius", PT_REAL, Vector3(), 0.0f, "", 0, 0, 0},
    {"OuterRadius", PT_REAL, Vector3(), 0.0f, "", 0, 0, 0},
    {"SoundLooping", PT_BOOL, Vector3(), 1.0f, "", 0, 0, 0},
    {"Visible", PT_BOOL, Vector3(), 1.0f, "", 0, 0, 0},
};

// The count leaves out the sentinel entry, which is why the array has one element more.
constinit ClassDefinition g_cObjectClass =
    ModuleClassRecord<CObject>(COBJECT_CLASS_NAME, 0, g_cObjectProperties, COBJECT_PROPERTY_COUNT);

// Copies a name into a create-record field: at most 126 characters, always terminated.
void CopyName(char* field, const std::string& name) {
    // string::copy returns the number of characters copied and adds no terminator; that number is
    // where the terminator goes.
    size_t length = name.copy(field, MAX_CS_FILENAME_LEN - 2);
    field[length] = '\0';
}

void Print(const char* text) {
    g_serverInterface->ConsolePrint(text);
}

} // namespace

void CObject::SetDatabase(ScriptDatabase* database) {
    g_database = database;
}

ScriptDatabase* CObject::GetDatabase() {
    return g_database;
}

ClassDefinition* CObject::GetClassDefinition() {
    return &g_cObjectClass;
}

CObject* CObject::Create(const std::string& id, const Vector3& position, const Rotation& rotation) {
    // A missing database and an unknown id end the same way, with null and no console text; the
    // later failures each print a line.
    ObjectDefinition* record = g_database ? g_database->FindInstance(id) : nullptr;
    if (!record) {
        return nullptr;
    }

    ObjectCreateRecord create;
    ResetCreateRecord(&create);
    create._objectType = OBJTYPE_MODEL;
    create._flags = COBJECT_CREATE_FLAGS;
    create._flags2 = 0;
    create._position = position;
    create._rotation = rotation;
    create._nameValue = 3.0f;
    CopyName(create._fileName, record->GetModel());
    CopyName(create._skinNames[0], record->GetSkin(0));
    CopyName(create._skinNames[1], record->GetSkin(1));

    // Only a CObject has room for its definition, so a record naming any other class (or a
    // name too long to be a class name) is refused as an unknown class.
    std::string className = record->GetLtClass();
    ClassHandle classHandle = 0;
    // The name must match exactly, so the cast to CObject further down is valid for whatever the
    // engine makes.
    if (className.size() <= COBJECT_MAX_CLASS_NAME && className == COBJECT_CLASS_NAME) {
        classHandle = g_serverInterface->FindClass(className.c_str());
    }
    if (!classHandle) {
        Print("Failed class find");
        return nullptr;
    }
    BaseClass* made = g_serverInterface->CreateObject(classHandle, &create);
    if (!made) {
        Print("Failed object creation");
        return nullptr;
    }
    if (g_serverInterface->ObjectToHandle(made) == 0) {
        Print("Failed handle translation");
        return nullptr;
    }
    auto* object = static_cast<CObject*>(made); // the class was checked above
    // Attached only after CreateObject has returned, so code that runs during creation cannot
    // count on a definition. The object keeps using this record, which therefore has to outlive
    // it.
    object->_definition = record;
    // Comes last, so the action finds an object that has both its handle and its definition.
    record->DoAction(object->GetHandle(), "init");
    return object;
}

uint32_t CObject::OnEngineMessage(uint32_t id, void* data, float fData) {
    if (id == ENGINE_MSG_INITIAL_UPDATE) {
        LiftOntoGround();
    } else if (id == ENGINE_MSG_UPDATE) {
        // Each update asks for the next one, which keeps the chain going.
        g_serverInterface->SetNextUpdate(_handle, COBJECT_UPDATE_DELAY);
        UpdateHook();
    }
    return BaseClass::OnEngineMessage(id, data, fData);
}

// The given position is the model's foot: raise the object by its model's half height. An
// object whose model gives no dimensions stays where it was made.
void CObject::LiftOntoGround() {
    Vector3 dims;
    if (g_serverInterface->GetModelDims(_handle, &dims, 0) != LT_OK) {
        return;
    }
    // The collision box takes the model's own size before the object is moved.
    g_serverInterface->SetObjectDims(_handle, dims, 0);
    Vector3 position;
    g_serverInterface->GetObjectPos(_handle, &position);
    // With a half height of 12, an object made at y = 100 ends at 112 and its foot stays at 100.
    // Running this twice would raise it twice, so it belongs to the initial update alone.
    position.y += dims.y;
    g_serverInterface->SetObjectPos(_handle, position);
}

uint32_t CObject::OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) {
    if (id == OBJMSG_RUN_ACTION && message) {
        char name[SCRIPT_ID_BUFFER] = {};
        message->ReadString(name, sizeof(name));
        // An object without a definition ignores the action, but its name has still been read from
        // the message.
        if (_definition) {
            _definition->DoAction(_handle, name);
        }
    } else if (id == OBJMSG_PLAY_SOUND && message) {
        PlaySoundMessage(message);
    }
    return BaseClass::OnObjectMessage(sender, id, message);
}

int CObject::UpdateHook() {
    return std::rand();
}

// Plays the sound a message describes, attached to this object. The message holds, in this order,
// the file name, a loop byte, the inner radius, the outer radius and a volume byte; the reads must
// keep the sender's order, since each one starts where the last ended.
uint32_t CObject::PlaySoundMessage(EngineMessage* message) {
    PlaySoundRecord record;
    ResetSoundRecord(&record);
    record._flags = COBJECT_SOUND_FLAGS;
    message->ReadString(record._fileName, PLAYSOUND_FILENAME_LEN - 1);
    if (message->ReadByte() != 0) {
        // Any non-zero byte means looping; the flag is added to the standard ones.
        record._flags |= PLAYSOUND_LOOP;
    }
    record._innerRadius = message->ReadFloat();
    record._outerRadius = message->ReadFloat();
    record._volume = message->ReadByte();
    record._object = _handle;
    record._priority = COBJECT_SOUND_PRIORITY;

    // Without a sound interface the request is dropped silently.
    if (!g_soundInterface) {
        return 0;
    }
    SoundHandle sound = 0;
    // A failure is only reported on the console; the caller gets 0 whatever happens.
    switch (g_soundInterface->PlaySound(&record, &sound)) {
    case LT_ERROR:
        Print("Sound returned LT_ERROR...");
        break;
    case LT_MISSINGFILE:
        Print("Sound returned LT_MISSINGFILE...");
        break;
    case LT_INVALIDPARAMS:
        Print("Sound returned LT_INVALIDPARAMS...");
        break;
    default:
        break;
    }
    return 0;
}
