// The server's store of the object catalogue "../scripts/script.txt": class and instance
// records, and the scene objects made from instance records. It is offered every client
// message first: it answers the catalogue (50) and description (51) requests and handles the
// scene-object messages 98, 99 and 103 to 105.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/sdk/EngineMessage.h"
#include "engine/sdk/Types.h"

class CObject;
class ObjectDefinition;
class TagNode;

// Where the shell loads the catalogue from, relative to the host's working directory.
constexpr const char* SCRIPT_DATABASE_PATH = "../scripts/script.txt";
// Created empty in the working directory on every load.
constexpr const char* SCRIPT_OUTPUT_FILE = "output.txt";

// Receive buffers of the request fields.
constexpr uint32_t SCRIPT_ID_BUFFER = 30;
constexpr uint32_t SCRIPT_FILTER_BUFFER = 50;

class ScriptDatabase {
public:
    ScriptDatabase() = default;
    virtual ~ScriptDatabase();

    ScriptDatabase(const ScriptDatabase&) = delete;
    ScriptDatabase& operator=(const ScriptDatabase&) = delete;

    // 0 when the file was opened and read, 1 when it cannot be opened or holds no element at all
    // (empty or damaged). Records already held stay; a later load adds only the IDs not yet held.
    int Load(const std::string& path);
    void ReadTree(const TagNode* root);
    // Files the record under its ID; a record whose ID is already held is discarded.
    void AddDefinition(std::unique_ptr<ObjectDefinition> record, bool isClass);
    ObjectDefinition* FindInstance(const std::string& id) const;
    ObjectDefinition* FindClass(const std::string& id) const;
    void DeleteInstances();
    size_t GetInstanceCount() const { return _instances.size(); }
    size_t GetClassCount() const { return _classes.size(); }

    int AddObject(CObject* object);
    int RemoveObject(ObjectHandle handle);
    bool MatchesTypeFilter(ObjectHandle handle, const std::string& filter) const;
    CObject* FindObject(ObjectHandle handle) const;

    // Non-zero when the message was consumed.
    int HandleMessage(uint8_t id, EngineMessage* message);
    // The catalogue text: one "TYPE?ID:" token per instance, in byte order of the IDs.
    std::string BuildInstanceList() const;
    void SendInstanceList();
    void SendDescription(const std::string& id);

private:
    // Reads the object and type filter that lead messages 103 to 105: the object when it
    // matches, else 0.
    ObjectHandle ReadFilteredObject(EngineMessage* message) const;

    std::map<std::string, std::unique_ptr<ObjectDefinition>> _instances;
    std::map<std::string, std::unique_ptr<ObjectDefinition>> _classes;
    std::map<ObjectHandle, CObject*> _objects; // the engine owns the objects
};

// The module's one database, constructed at load right after the server shell (the definition
// sits with the module's other load-time steps, whose order it must keep).
extern ScriptDatabase g_scriptDatabase;
