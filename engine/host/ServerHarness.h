// ServerHarness: drives the server side of the game from C++ (tests, the server demo) exactly as
// the engine host does, with no client module and no window.
//
// Set-up
//   HarnessOptions options;
//   options._gameFolder = folder;          // holds Bin/, scripts/, Saves/, html/, Data/Data.rez/
//   options._modulePath = ".../Object.so"; // or options._linked = exports linked into the test
//   ServerHarness harness(options);        // from here the working directory is <folder>/Bin,
//                                          // so the module's "../scripts/..." paths resolve
//   ASSERT_TRUE(harness.StartWorld("worlds/flat.dat")) << harness.LastError();
//
//   Or, as the client does it: RequestWorld(name); Send(58 ...); Send(202 ...); RunTicks(1).
//
//   The module is loaded afresh by every StartWorld (a library path) and unloaded by EndWorld or
//   the next StartWorld, so each world begins from the module's constructed state. Entry points
//   linked into the test binary (_linked) cannot be reloaded: their statics persist between
//   worlds, and the harness only calls the exports again.
//   Resource names ("worlds/flat.dat", "sounds/add.wav") are looked up in _archives, in order;
//   left empty, they are <folder>/Bin/engine.rez and <folder>/Data/Data.rez.
//
// World start (as the host does it): the old world is left (OnClientExitWorld, objects destroyed,
// module unloaded) -> the module is loaded and started -> the world file's objects are created
// (PRECREATE with fData 1.0) -> OnWorldStarted -> the client messages queued by Send before
// StartWorld are delivered in order -> OnClientEnterWorld (its object becomes ClientObject()).
//
// Talking to the server
//   harness.Send(ClientMessage(MSG_PLACE_ITEM).Vector({0, 0, 0}).DWord(1000));
//   harness.RunTicks(1);   // each tick (0.01 s): queued client messages, movement, updates
//   for (const ServerMessage& m : harness.TakeMessages()) {
//       ByteMessage reader = m.Reader();   // reads the fields in the order they were written
//       ...
//   }
//   Client messages are byte-exact as the client writes them and are delivered at the start of
//   the next tick. Sent while no world runs (and none is starting), they are dropped (Send
//   returns false). Everything the server sends is kept in order until taken.
//
// Looking at the result
//   TakeMessages / TakeConsoleLines / TakeSounds hand over what arrived since the last take.
//   Objects() lists the live engine objects in creation order as ObjectView copies (class name,
//   position, rotation, dims, flags, flags2, model file, skins, scale, colour, velocity, ...);
//   Object(handle) gives one, or nothing when the handle is 0, stale or removed.
//   World() gives the ServerWorld itself for anything else (e.g. calling the ServerInterface
//   directly as the module would).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ByteMessage.h"
#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/core/ServerWorld.h"
#include "engine/host/ServerRunner.h"

namespace engine {

struct HarnessOptions {
    std::filesystem::path _gameFolder;
    std::string _modulePath; // empty: <gameFolder>/Bin/Object.so (unless _linked is given)
    std::optional<ServerModuleExports> _linked;
    std::vector<std::filesystem::path> _archives; // empty: Bin/engine.rez, Data/Data.rez
    uint32_t _seed = 1;                           // handed to the module's SeedRandom
    bool _echoConsole = false;                    // also print console lines to stdout
};

// A client-to-server message, built field by field as the client writes it.
class ClientMessage {
public:
    explicit ClientMessage(uint8_t id) : _id(id) {}
    ClientMessage& Byte(uint8_t value);
    ClientMessage& Word(uint32_t value);
    ClientMessage& DWord(uint32_t value);
    ClientMessage& Float(float value);
    ClientMessage& String(const char* text);
    ClientMessage& Vector(const Vector3& value);
    ClientMessage& Rot(const Rotation& value);
    ClientMessage& Object(ObjectHandle value);

    uint8_t Id() const { return _id; }
    const std::vector<uint8_t>& Bytes() const { return _message.Bytes(); }

private:
    uint8_t _id;
    ByteMessage _message;
};

// A server-to-client message as the client receives it.
struct ServerMessage {
    uint8_t _id = 0;
    ClientHandle _client = 0; // 0 = every client
    uint32_t _flags = 0;
    std::vector<uint8_t> _bytes;

    // A fresh reader at the first field.
    ByteMessage Reader() const { return ByteMessage(_bytes); }
};

// A copy of an engine object's state, safe to keep after the object is gone.
struct ObjectView : EngineObject {
    std::string _className;
};

class ServerHarness {
public:
    explicit ServerHarness(HarnessOptions options);
    ~ServerHarness(); // ends the world, restores the working directory
    ServerHarness(const ServerHarness&) = delete;
    ServerHarness& operator=(const ServerHarness&) = delete;

    // False with LastError() set; the world is then not running.
    bool StartWorld(const std::string& worldName);
    // As the client does it: ask for the world, Send the settings that follow the request, and
    // the next RunTicks starts the world (delivering them between OnWorldStarted and entry)
    // before its first tick. A failed start leaves LastError() set.
    void RequestWorld(const std::string& worldName) { _runner.RequestWorld(worldName); }
    bool StartWorld(const WorldFile& world);
    void EndWorld();
    bool Running() const { return _runner.Running(); }
    const std::string& LastError() const { return _error; }

    bool Send(const ClientMessage& message);
    bool Send(uint8_t id) { return Send(ClientMessage(id)); }
    void RunTicks(int count = 1);

    std::vector<ServerMessage> TakeMessages();
    std::vector<ServerMessage> TakeMessages(uint8_t id); // only those with this id; the rest are dropped
    std::vector<std::string> TakeConsoleLines();
    std::vector<SoundRequest> TakeSounds();

    std::vector<ObjectView> Objects() const;
    std::vector<ObjectView> ObjectsOfClass(const std::string& className) const;
    std::optional<ObjectView> Object(ObjectHandle handle) const;
    ObjectHandle ClientObject() const { return _runner.World().ClientObject(); }

    ServerWorld& World() { return _runner.World(); }
    ServerRunner& Runner() { return _runner; }
    ServerModule* Module() const { return _runner.Module(); }
    Console& GetConsole() { return _console; }
    Resources& GetResources() { return _resources; }
    const std::filesystem::path& GameFolder() const { return _options._gameFolder; }

private:
    static ServerModuleSource SourceOf(const HarnessOptions& options);

    HarnessOptions _options;
    std::filesystem::path _previousDirectory;
    Console _console;
    Resources _resources;
    ServerRunner _runner;
    std::string _error;
    std::string _setupError; // the game folder could not be entered
};

} // namespace engine
