/*
 * Wraps a ServerRunner so that C++ code can start worlds, send client messages, advance ticks and
 * collect the results. The constructor makes its paths absolute and enters the game folder's Bin,
 * and the destructor ends the world before going back. A failure to enter Bin is kept for the
 * harness's whole life and blocks every world start. Output is handed over by the Take methods,
 * while object queries return copies.
 */
#include "engine/host/ServerHarness.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

// Each writer appends one field and returns the message itself, so calls chain in the order the
// fields must be read.
ClientMessage& ClientMessage::Byte(uint8_t value) {
    _message.WriteByte(value);
    return *this;
}
ClientMessage& ClientMessage::Word(uint32_t value) {
    _message.WriteWord(value);
    return *this;
}
ClientMessage& ClientMessage::DWord(uint32_t value) {
    _message.WriteDWord(value);
    return *this;
}
ClientMessage& ClientMessage::Float(float value) {
    _message.WriteFloat(value);
    return *this;
}
ClientMessage& ClientMessage::String(const char* text) {
    _message.WriteString(text);
    return *this;
}
ClientMessage& ClientMessage::Vector(const Vector3& value) {
    _message.WriteVector(value);
    return *this;
}
ClientMessage& ClientMessage::Rot(const Rotation& value) {
    _message.WriteRotation(value);
    return *this;
}
ClientMessage& ClientMessage::Object(ObjectHandle value) {
    _message.WriteObject(value);
    return *this;
}

ServerModuleSource ServerHarness::SourceOf(const HarnessOptions& options) {
    ServerModuleSource source;
    source._linked = options._linked;
    source._path = options._modulePath.empty()
                       ? (fs::absolute(options._gameFolder) / "Bin" / "Object.so").string()
                       : fs::absolute(options._modulePath).string();
    return source;
}

// The runner is given pointers to the console and resources, which are declared before it and
// therefore are built earlier and destroyed later.
ServerHarness::ServerHarness(HarnessOptions options)
    : _options(std::move(options)), _runner(&_console, &_resources, SourceOf(_options), _options._seed) {
    // Relative paths are resolved before the directory changes below; afterwards they would be
    // taken from Bin.
    _options._gameFolder = fs::absolute(_options._gameFolder);
    if (_options._archives.empty()) {
        _options._archives = {_options._gameFolder / "Bin" / "engine.rez",
                              _options._gameFolder / "Data" / "Data.rez"};
    }
    for (const fs::path& archive : _options._archives) {
        _resources.AddArchive(fs::absolute(archive));
    }
    _console.SetEcho(_options._echoConsole);
    std::error_code error;
    _previousDirectory = fs::current_path(error);
    fs::current_path(_options._gameFolder / "Bin", error);
    // The second current_path call overwrites error, so this tests only the entry into Bin. If the
    // first call failed, the previous directory is empty and the destructor restores nothing.
    if (error) {
        _setupError = "cannot enter " + (_options._gameFolder / "Bin").string() + ": " + error.message();
    }
    _error = _setupError;
}

ServerHarness::~ServerHarness() {
    // The world ends while Bin is still the working directory, so relative paths used during
    // shutdown still resolve.
    _runner.EndWorld();
    std::error_code error;
    if (!_previousDirectory.empty()) {
        fs::current_path(_previousDirectory, error);
    }
}

// Without the game folder's Bin as the working directory the module's paths would go astray.
bool ServerHarness::StartWorld(const std::string& worldName) {
    // Starting from the setup error drops the message of an earlier failed start but keeps a
    // lasting one.
    _error = _setupError;
    return _error.empty() && _runner.StartWorld(worldName, &_error);
}

bool ServerHarness::StartWorld(const WorldFile& world) {
    _error = _setupError;
    return _error.empty() && _runner.StartWorld(world, &_error);
}

void ServerHarness::EndWorld() {
    _runner.EndWorld();
}

bool ServerHarness::Send(const ClientMessage& message) {
    return _runner.PostClientMessage(message.Id(), message.Bytes());
}

void ServerHarness::RunTicks(int count) {
    for (int i = 0; i < count; ++i) {
        // Checked before each tick, so a requested world starts before it is ticked. If the start
        // fails, the world is ended and the remaining ticks are not run: with count 5 and a
        // failure at i = 0, none run.
        if (_runner.HasPendingWorld()) {
            _error = _setupError;
            if (!_error.empty() || !_runner.ProcessPendingWorld(&_error)) {
                _runner.EndWorld();
                return;
            }
        }
        _runner.Tick();
    }
}

std::vector<ServerMessage> ServerHarness::TakeMessages() {
    std::vector<ServerMessage> messages;
    // The byte buffers are moved out of the queued messages rather than copied.
    for (QueuedMessage& queued : _runner.World().TakeClientMessages()) {
        messages.push_back({queued._id, queued._client, queued._flags, std::move(queued._bytes)});
    }
    return messages;
}

std::vector<ServerMessage> ServerHarness::TakeMessages(uint8_t id) {
    std::vector<ServerMessage> messages = TakeMessages();
    std::erase_if(messages, [id](const ServerMessage& message) { return message._id != id; });
    return messages;
}

std::vector<std::string> ServerHarness::TakeConsoleLines() {
    // The lines are copied before the console is cleared, so the next call returns only newer
    // ones.
    std::vector<std::string> taken = _console.Lines();
    _console.ClearLines();
    return taken;
}

std::vector<SoundRequest> ServerHarness::TakeSounds() {
    return _runner.World().TakeSoundRequests();
}

namespace {
ObjectView ViewOf(const EngineObject& object) {
    ObjectView view;
    // Assigns only the EngineObject part of the view; the class name is set separately, as text
    // owned by the view. An object with no class, or a class with no name, gets "".
    static_cast<EngineObject&>(view) = object;
    view._className = object._class && object._class->_name ? object._class->_name : "";
    return view;
}
} // namespace

std::vector<ObjectView> ServerHarness::Objects() const {
    std::vector<ObjectView> views;
    for (const EngineObject* object : _runner.World().Objects()) {
        views.push_back(ViewOf(*object));
    }
    return views;
}

std::vector<ObjectView> ServerHarness::ObjectsOfClass(const std::string& className) const {
    // Copies every object and then filters, so the order of Objects() is kept and an unknown class
    // gives an empty list.
    std::vector<ObjectView> views = Objects();
    std::erase_if(views, [&](const ObjectView& view) { return view._className != className; });
    return views;
}

std::optional<ObjectView> ServerHarness::Object(ObjectHandle handle) const {
    const EngineObject* object = _runner.World().Find(handle);
    if (!object) {
        return std::nullopt;
    }
    return ViewOf(*object);
}

} // namespace engine
