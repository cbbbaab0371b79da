// A running world for the script suites: a temporary game folder with a catalogue, a model and
// sounds of its own, and the harness that runs the module in it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "engine/core/ModelFile.h"
#include "engine/host/ServerHarness.h"
#include "tests/script/ScriptTestUtil.h"
#include "tests/support/TempGameFolder.h"

inline constexpr const char* WAVE_FILE = "RIFF\x24\0\0\0WAVEfmt ";

// A scene-object catalogue: one class STATIC with a sound list, and instances to build from it.
inline const char* const SCENE_SCRIPT = R"(<SCRIPT>
<CLASS ID="STATIC">
<SOUNDLIST VOLUME="80" INNER="10" OUTER="500">
<SOUND ONACTION="init" FILE="sounds/rock.wav" />
</SOUNDLIST>
</CLASS>
<STATIC ID="rock" LTCLASS="CObject">
<MODEL FILE="models/rock.ltb" />
<SKIN1 FILE="textures/rock_a.dtx" />
<SKIN2 FILE="textures/rock_b.dtx" />
<SOUND ONACTION="hum" FILE="sounds/rock.wav" TYPE="looping" VOLUME="300" INNER="1.5" OUTER="20" />
<SOUND ONACTION="missing" FILE="sounds/none.wav" />
<SOUND ONACTION="broken" FILE="sounds/broken.wav" />
<SOUND ONACTION="nameless" />
<DESCRIPTION VALUE="A rock." />
</STATIC>
<STATIC ID="pebble" LTCLASS="CObject">
<MODEL FILE="models/unknown.ltb" />
</STATIC>
<STATIC ID="noclass" />
<STATIC ID="trackclass" LTCLASS="LTTrackObj">
<MODEL FILE="models/rock.ltb" />
</STATIC>
<STATIC ID="longclass" LTCLASS="CObjectCObjectCObjectCObjectCObject" />
<CLASS ID="PLAIN" />
<PLAIN ID="quiet" LTCLASS="CObject">
<MODEL FILE="models/rock.ltb" />
</PLAIN>
<PLAIN ID="blank" />
</SCRIPT>
)";

inline engine::WorldFile FlatWorld() {
    engine::WorldFile world;
    world._version = engine::WORLD_FILE_VERSION;
    world._terrain._sizeX = 2;
    world._terrain._sizeZ = 2;
    world._terrain._spacing = 100.0f;
    world._terrain._heights = {0.0f, 0.0f, 0.0f, 0.0f};
    return world;
}

inline std::string ShippedScript() {
    std::ifstream file(ShippedScriptPath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text of a catalogue or description reply: u16 length, then the string.
inline std::string ReplyText(const engine::ServerMessage& message, uint16_t* length = nullptr) {
    engine::ByteMessage reader = message.Reader();
    uint16_t n = reader.ReadWord();
    std::vector<char> text(n + 2u, '\0');
    reader.ReadString(text.data(), n + 1u);
    if (length) {
        *length = n;
    }
    return std::string(text.data());
}

class ScriptWorld : public testing::Test {
protected:
    // Writes the catalogue (none when empty) and starts a world.
    void Start(const std::string& script) { Start(script, _game.Options()); }
    void Start(const std::string& script, const engine::HarnessOptions& options) {
        if (!script.empty()) {
            _game.Write("scripts/script.txt", script);
        }
        engine::ModelFile model;
        model._version = engine::MODEL_FILE_VERSION;
        model._halfExtents = Vector3(2.0f, 3.0f, 4.0f);
        _game.Write("Data/Data.rez/models/rock.ltb", engine::FormatModelFile(model));
        _game.Write("Data/Data.rez/sounds/rock.wav", std::string(WAVE_FILE, 16));
        _game.Write("Data/Data.rez/sounds/broken.wav", "not a wave file");
        _harness = std::make_unique<engine::ServerHarness>(options);
        ASSERT_TRUE(_harness->StartWorld(FlatWorld())) << _harness->LastError();
        _harness->RunTicks(1);
    }

    std::vector<engine::ServerMessage> Ask(const engine::ClientMessage& message, uint8_t replyId) {
        _harness->TakeMessages();
        EXPECT_TRUE(_harness->Send(message));
        _harness->RunTicks(1);
        return _harness->TakeMessages(replyId);
    }

    // Sends message 99 and returns the object it made, or 0.
    ObjectHandle CreateObject(const char* id, const Vector3& position,
                              const Rotation& rotation = Rotation()) {
        size_t before = _harness->ObjectsOfClass("CObject").size();
        _harness->TakeSounds();
        _harness->TakeConsoleLines();
        _harness->Send(
            engine::ClientMessage(MSG_CREATE_SCRIPT_OBJECT).String(id).Vector(position).Rot(rotation));
        _harness->RunTicks(1);
        std::vector<engine::ObjectView> objects = _harness->ObjectsOfClass("CObject");
        return objects.size() > before ? objects.back()._handle : 0;
    }

    // Runs an action on the object as another part of the server would.
    std::vector<engine::SoundRequest> RunAction(ObjectHandle object, const char* name) {
        _harness->TakeSounds();
        EngineMessage* message = _harness->World().CreateMessage();
        message->WriteString(name);
        _harness->World().SendToObject(message, OBJMSG_RUN_ACTION, 0, object, MESSAGE_GUARANTEED);
        message->Release();
        return _harness->TakeSounds();
    }

    TempGameFolder _game;
    std::unique_ptr<engine::ServerHarness> _harness;
};
