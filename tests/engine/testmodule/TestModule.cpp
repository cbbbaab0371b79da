// A tiny server module for the engine's own tests: a shell that reports every callback on the
// console, and a "Ticker" class that re-arms itself every 0.01 s. Built in variants that break
// the version checks or lack an export.
#include <cstdio>
#include <new>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/Export.h"
#include "engine/sdk/ServerInterface.h"
#include "engine/sdk/ServerShellBase.h"
#include "engine/sdk/StandardClasses.h"

#ifndef TEST_OBJECT_VERSION
// Both version numbers can be set when building, which is how a variant that reports another
// version is made from this same source.
#define TEST_OBJECT_VERSION 1
#endif
#ifndef TEST_SHELL_VERSION
#define TEST_SHELL_VERSION 2
#endif

namespace {

// Counts since the module was loaded: a fresh load starts at 0 again.
int g_worldsStarted = 0;

// Formats up to two integers; a format that uses fewer ignores the rest. Text beyond 127
// characters is cut to fit the buffer. The server interface must already be stored, so nothing may
// print before CreateShell or ObjectDLLSetup has run.
void Print(const char* format, int a = 0, int b = 0) {
    char line[128];
    std::snprintf(line, sizeof line, format, a, b);
    g_serverInterface->ConsolePrint(line);
}

class Ticker : public BaseClass {
public:
    // The initial update arms the first timer and each later update arms the next, so leaving out
    // either one would stop the ticking. Only real updates are counted: after the initial one the
    // count is still 0. The base class sees every message as well.
    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override {
        if (id == ENGINE_MSG_INITIAL_UPDATE || id == ENGINE_MSG_UPDATE) {
            g_serverInterface->SetNextUpdate(_handle, 0.01f);
        }
        if (id == ENGINE_MSG_UPDATE) {
            ++_updates;
        }
        return BaseClass::OnEngineMessage(id, data, fData);
    }
    uint32_t OnObjectMessage(ObjectHandle sender, uint32_t id, EngineMessage* message) override {
        Print("ticker message %d value %d", static_cast<int>(id), static_cast<int>(message->ReadDWord()));
        return BaseClass::OnObjectMessage(sender, id, message);
    }
    int _updates = 0;
};

// Builds the object in memory that the caller supplies, with the size taken from the class
// definition below. Null memory leaves nothing built.
void ConstructTicker(void* memory) {
    if (memory) {
        new (memory) Ticker();
    }
}

PropertyRecord g_tickerProperties[1] = {{PROPERTY_SENTINEL_NAME, 0, Vector3(), 0.0f, "", 0, 0, 0}};
ClassDefinition g_tickerClass = {"Ticker",
                                 &g_baseClassDefinition,
                                 0,
                                 ConstructTicker,
                                 DestructEngineObject,
                                 0,
                                 0,
                                 g_tickerProperties + 1,
                                 sizeof(Ticker),
                                 0,
                                 0};

// ObjectDLLSetup is the only reader of this table, so the variant built without that export would
// otherwise warn about an unused variable. The count set there has to match the number of entries
// here.
[[maybe_unused]] ClassDefinition* g_classes[] = {&g_tickerClass, &g_baseClassDefinition};

class TestShell : public ServerShellBase {
public:
    BaseClass* OnClientEnterWorld(ClientHandle client, void*, uint32_t) override {
        Print("enter client %d", static_cast<int>(client));
        ObjectCreateRecord record;
        // The record is reset first, since a reset after setting the position could wipe it.
        ResetCreateRecord(&record);
        record._position = Vector3(0.0f, 96.0f, 0.0f);
        return g_serverInterface->CreateObject(g_serverInterface->FindClass("Ticker"), &record);
    }
    void OnClientExitWorld(ClientHandle client) override {
        Print("exit client %d", static_cast<int>(client));
    }
    void OnWorldStarted() override {
        // Counted before printing, so the first world after a load reports 1.
        ++g_worldsStarted;
        Print("world started %d objects-from-file %d", g_worldsStarted, 0);
        // The path is relative to the working directory of the running process. A missing file is
        // passed over silently, and of a present one only the first line is printed, up to 63
        // characters.
        if (std::FILE* file = std::fopen("../scripts/probe.txt", "r")) {
            char text[64] = {};
            if (std::fgets(text, sizeof text, file)) {
                g_serverInterface->ConsolePrint(text);
            }
            std::fclose(file);
        }
    }
    // Prints the id and first u32, then echoes the message's bytes back under the same id.
    void OnClientMessage(ClientHandle, uint8_t id, EngineMessage* message) override {
        uint32_t value = g_serverInterface->MessageReadDWord(message);
        Print("client message %d value %d", id, static_cast<int>(value));
        EngineMessage* reply = g_serverInterface->CreateMessage();
        reply->WriteDWord(value);
        g_serverInterface->SendToClient(reply, id, 0, MESSAGE_GUARANTEED);
        // Drops this function's own hold on the reply it created, once it has been handed over for
        // sending. The incoming message is not released here.
        reply->Release();
    }
    void SeedRandom(uint32_t seed) override { Print("seed %d", static_cast<int>(seed)); }
};

// The one shell lives as long as the module, so CreateShell hands out its address and DestroyShell
// has nothing to free.
TestShell g_shell;

ServerShellBase* CreateShell(ServerInterface* server) {
    g_serverInterface = server;
    return &g_shell;
}
void DestroyShell(ServerShellBase*) {
}

} // namespace

MODULE_EXPORT void SetInstanceHandle(void*) {
}

#ifndef TEST_NO_SETUP
MODULE_EXPORT ClassDefinition** ObjectDLLSetup(int32_t* count, ServerInterface* server, int32_t* version) {
    g_serverInterface = server;
    *version = TEST_OBJECT_VERSION;
    *count = 2;
    return g_classes;
}
#endif

MODULE_EXPORT int32_t GetServerShellVersion() {
    return TEST_SHELL_VERSION;
}

MODULE_EXPORT void GetServerShellFunctions(CreateServerShellFn* create, DeleteServerShellFn* destroy) {
    *create = CreateShell;
    *destroy = DestroyShell;
}
