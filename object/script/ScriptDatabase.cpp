/*
 * Loads the catalogue and serves client messages from it. Load parses the file into a tree, and
 * ReadTree sorts the root's children into class and instance records, each filed by ID.
 * HandleMessage is the way in for clients: it answers list and description requests from the
 * instance records, and creates, removes or changes scene objects. Removals and changes work only
 * on handles listed in the object map, which AddObject fills after a successful creation.
 */
#include "object/script/ScriptDatabase.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/Messages.h"
#include "common/RegularFile.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/script/CObject.h"
#include "object/script/ObjectDefinition.h"
#include "object/script/TagNode.h"

namespace {

// The catalogue text's room is reserved up front for this many characters per instance.
constexpr size_t CATALOG_TOKEN_RESERVE = 40;

// Compares the first five letters in any case, so "Class2" passes and "CLAS" does not. ReadTree
// asks this first, so a class whose own ID begins with CLASS cannot have instances: their tags
// would be taken for class records.
bool IsClassTag(const std::string& tag) {
    static const char prefix[] = "CLASS";
    if (tag.size() < 5) {
        return false;
    }
    for (size_t i = 0; i < 5; ++i) {
        char c = tag[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

void SendText(uint8_t id, const std::string& text) {
    EngineMessage* message = g_serverInterface->CreateMessage();
    if (!message) {
        return;
    }
    // The length of what travels: WriteString stops at the first zero byte.
    message->WriteWord(static_cast<uint32_t>(std::strlen(text.c_str())));
    message->WriteString(text.c_str());
    g_serverInterface->SendToClient(message, id, 0, MESSAGE_GUARANTEED);
    message->Release();
}

} // namespace

// Defined here because the header only declares ObjectDefinition, and destroying the record maps
// needs the complete type. The scene objects are not deleted.
ScriptDatabase::~ScriptDatabase() = default;

int ScriptDatabase::Load(const std::string& path) {
    // Opened before the catalogue, so the output file is emptied even when the load then fails.
    std::ofstream output(SCRIPT_OUTPUT_FILE, std::ios::out | std::ios::trunc);
    std::FILE* file = OpenRegularFile(path.c_str(), "r");
    if (!file) {
        return 1;
    }
    std::string text;
    char buffer[4096];
    // Appends exactly the count read, so zero bytes in the file are kept. A read error ends the
    // loop as the end of the file does, and the text read so far is parsed.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, got);
    }
    std::fclose(file);
    std::istringstream input(text);
    std::unique_ptr<TagNode> root = ParseTagTree(input);
    // An empty or damaged file with no element at all is a failed load: the player is told
    // (the caller's notice) instead of finding an empty catalogue.
    if (!root) {
        return 1;
    }
    ReadTree(root.get());
    return 0;
}

// The root itself makes no record. A class must stand before its instances, because the lookup
// sees only classes already filed, including those of earlier loads. For example, a class element
// with ID Lamp lets a later element tagged Lamp with ID L1 become an instance; a tag that matches
// no class ID exactly is skipped.
void ScriptDatabase::ReadTree(const TagNode* root) {
    if (!root) {
        return;
    }
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const TagNode* child = root->GetChild(i);
        if (IsClassTag(child->GetTag())) {
            AddDefinition(std::make_unique<ObjectDefinition>(child), true);
            continue;
        }
        ObjectDefinition* classRecord = FindClass(child->GetTag());
        if (!classRecord) {
            continue;
        }
        // The copy comes before ReadNode because the instance's sounds fall back on the inherited
        // volume and radii while they are read.
        std::unique_ptr<ObjectDefinition> instance = ObjectDefinition::CopyFromClass(*classRecord);
        instance->ReadNode(child);
        AddDefinition(std::move(instance), false);
    }
}

void ScriptDatabase::AddDefinition(std::unique_ptr<ObjectDefinition> record, bool isClass) {
    if (!record) {
        return;
    }
    auto& records = isClass ? _classes : _instances;
    std::string id = record->GetID();
    // When the ID is taken, try_emplace leaves the record unmoved and it is freed on return. An
    // empty ID counts as an ID, so of several records without one only the first is kept.
    records.try_emplace(id, std::move(record));
}

// The map keeps ownership; the caller must not delete the record.
ObjectDefinition* ScriptDatabase::FindInstance(const std::string& id) const {
    auto found = _instances.find(id);
    return found == _instances.end() ? nullptr : found->second.get();
}

ObjectDefinition* ScriptDatabase::FindClass(const std::string& id) const {
    auto found = _classes.find(id);
    return found == _classes.end() ? nullptr : found->second.get();
}

// Frees the records, so pointers obtained earlier from FindInstance are no longer valid. Classes
// and the list of scene objects are untouched.
void ScriptDatabase::DeleteInstances() {
    _instances.clear();
}

// Accepts the null that a refused creation returns. A handle already listed keeps its first
// object, and the result is then 0.
int ScriptDatabase::AddObject(CObject* object) {
    if (!object) {
        return 0;
    }
    return _objects.emplace(object->GetHandle(), object).second ? 1 : 0;
}

// The erase doubles as the check: a handle that is not listed never reaches the engine's removal
// call.
int ScriptDatabase::RemoveObject(ObjectHandle handle) {
    if (_objects.erase(handle) == 0) {
        return 0;
    }
    g_serverInterface->RemoveObject(handle);
    return 1;
}

CObject* ScriptDatabase::FindObject(ObjectHandle handle) const {
    auto found = _objects.find(handle);
    return found == _objects.end() ? nullptr : found->second;
}

bool ScriptDatabase::MatchesTypeFilter(ObjectHandle handle, const std::string& filter) const {
    // An object the engine no longer holds (one of a world that has ended) is not looked at.
    CObject* object = FindObject(handle);
    // The order of these tests matters: GetDefinition reads through the stored pointer, so it
    // comes last, after the engine has confirmed the handle.
    if (!object || g_serverInterface->ObjectToHandle(object) != handle || !object->GetDefinition()) {
        return false;
    }
    size_t equals = filter.find('=');
    if (equals == std::string::npos || filter.compare(0, equals, "TYPE") != 0) {
        return false;
    }
    // The type need only occur somewhere after the '=', so "TYPE=Lamp,Tree" matches both Lamp and
    // Tree, and "TYPE=StreetLamp" also matches Lamp. Letter case counts, in the word TYPE as well.
    return filter.find(object->GetDefinition()->GetType(), equals + 1) != std::string::npos;
}

// Both fields are read whether or not the object matches, which leaves the message at the field
// that follows them.
ObjectHandle ScriptDatabase::ReadFilteredObject(EngineMessage* message) const {
    ObjectHandle object = message->ReadObject();
    char filter[SCRIPT_FILTER_BUFFER] = {};
    message->ReadString(filter, sizeof(filter));
    return MatchesTypeFilter(object, filter) ? object : 0;
}

// Creation and removal return whether they succeeded. Rotation, move and alpha return 0 even when
// they were applied, so the caller sees those messages as not consumed.
int ScriptDatabase::HandleMessage(uint8_t id, EngineMessage* message) {
    char text[SCRIPT_ID_BUFFER] = {};
    switch (id) {
    case MSG_CATALOGUE_REQUEST:
        SendInstanceList();
        return 1;
    case MSG_DESCRIPTION_REQUEST:
        message->ReadString(text, sizeof(text));
        SendDescription(text);
        return 1;
    case MSG_REMOVE_SCRIPT_OBJECT:
        return RemoveObject(message->ReadObject());
    case MSG_CREATE_SCRIPT_OBJECT: {
        message->ReadString(text, sizeof(text));
        // Each read moves on through the message, so the fields go into locals in sequence; C++
        // does not fix the order in which call arguments are evaluated.
        Vector3 position = message->ReadVector();
        Rotation rotation = message->ReadRotation();
        return AddObject(CObject::Create(text, position, rotation));
    }
    case MSG_ROTATE_SCRIPT_OBJECT: {
        ObjectHandle object = ReadFilteredObject(message);
        Rotation rotation = message->ReadRotation();
        if (object) {
            g_serverInterface->SetObjectRotation(object, rotation);
        }
        return 0;
    }
    case MSG_MOVE_SCRIPT_OBJECT: {
        ObjectHandle object = ReadFilteredObject(message);
        Vector3 position = message->ReadVector();
        if (object) {
            g_serverInterface->SetObjectPos(object, position);
        }
        return 0;
    }
    case MSG_SET_SCRIPT_OBJECT_ALPHA: {
        ObjectHandle object = ReadFilteredObject(message);
        float alpha = message->ReadFloat();
        if (object) {
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            // SetObjectColor takes all four values, so the present colour is fetched first; the
            // old alpha in a is not used.
            g_serverInterface->GetObjectColor(object, &r, &g, &b, &a);
            g_serverInterface->SetObjectColor(object, r, g, b, alpha); // the colour stays
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The type is the instance's own tag, which equals its class's ID. Instances L1 and L2 of Lamp
// give "Lamp?L1:Lamp?L2:", with the ':' closing the last token too. The reserve only saves
// reallocations; longer text still fits.
std::string ScriptDatabase::BuildInstanceList() const {
    std::string text;
    text.reserve(_instances.size() * CATALOG_TOKEN_RESERVE);
    for (const auto& [id, record] : _instances) {
        text += record->GetType();
        text += '?';
        text += id;
        text += ':';
    }
    return text;
}

// Always answered, with length 0 and no tokens when there is no instance record, so the client
// never waits for a reply that does not come.
void ScriptDatabase::SendInstanceList() {
    SendText(MSG_CATALOGUE, BuildInstanceList());
}

// An unknown ID gets no reply, while a record without a description is answered with length 0.
void ScriptDatabase::SendDescription(const std::string& id) {
    if (const ObjectDefinition* record = FindInstance(id)) {
        SendText(MSG_DESCRIPTION, record->GetDescription());
    }
}
