// The engine's hot paths: writing and reading a message, and one server tick.
#include <benchmark/benchmark.h>

#include <new>

#include "engine/core/ByteMessage.h"
#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/core/ServerWorld.h"
#include "engine/sdk/BaseClass.h"
#include "engine/sdk/StandardClasses.h"

using engine::ByteMessage;
using engine::Console;
using engine::Resources;
using engine::ServerWorld;
using engine::WorldFile;

namespace {

// The fields of a smoke puff, the message the server sends most often.
void BM_MessageWriteRead(benchmark::State& state) {
    for (auto _ : state) {
        // A new message is built on every pass, so its construction and destruction are part of
        // the measured time.
        ByteMessage message;
        message.WriteVector({1.0f, 2.0f, 3.0f});
        message.WriteRotation({0.0f, 0.38f, 0.0f, 0.92f});
        message.WriteFloat(1.5f);
        message.WriteVector({0.0f, 10.0f, -15.0f});
        message.WriteFloat(42.0f);
        message.WriteString("textures/smoke.dtx");
        // The reads repeat the types and order of the writes above; a field added or moved there
        // needs the same change here.
        Vector3 position = message.ReadVector();
        Rotation rotation = message.ReadRotation();
        float speed = message.ReadFloat();
        Vector3 offset = message.ReadVector();
        float count = message.ReadFloat();
        char texture[64];
        message.ReadString(texture, sizeof texture);
        // Without these uses the compiler could see that the values go nowhere and drop reads from
        // the timed loop.
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(rotation);
        benchmark::DoNotOptimize(speed + count + offset.y);
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_MessageWriteRead);

// ConstructRearming takes nothing but memory, so the objects find their world through this
// pointer. It is set only while BM_TickArmedObjects runs, and Rearming uses it without a null
// check.
ServerWorld* g_world = nullptr;

// An object that re-arms its update every tick, as train cars and accessories do.
class Rearming : public BaseClass {
public:
    uint32_t OnEngineMessage(uint32_t id, void* data, float fData) override {
        // The initial update starts the chain and each later update arms the next, so the objects
        // keep asking for work however many ticks are run.
        if (id == ENGINE_MSG_UPDATE || id == ENGINE_MSG_INITIAL_UPDATE) {
            g_world->SetNextUpdate(_handle, 0.01f);
        }
        return BaseClass::OnEngineMessage(id, data, fData);
    }
};

void ConstructRearming(void* memory) {
    if (memory) {
        new (memory) Rearming();
    }
}

PropertyRecord g_properties[1] = {{PROPERTY_SENTINEL_NAME, 0, Vector3(), 0.0f, "", 0, 0, 0}};
// The size and the constructor must name the same type: ConstructRearming places a Rearming in the
// memory it is given and cannot check how large that is.
ClassDefinition g_class = {"Rearming",
                           &g_baseClassDefinition,
                           0,
                           ConstructRearming,
                           DestructEngineObject,
                           0,
                           0,
                           g_properties + 1,
                           sizeof(Rearming),
                           0,
                           0};
ClassDefinition* g_classes[] = {&g_class};

void BM_TickArmedObjects(benchmark::State& state) {
    Console console;
    Resources resources;
    ServerWorld world(&console, &resources);
    // Set before any object exists, because an object's first update already goes through g_world.
    g_world = &world;
    world.SetClasses(g_classes, 1);
    std::string error;
    world.Begin(WorldFile{}, &error);
    for (int64_t i = 0; i < state.range(0); ++i) {
        ObjectCreateRecord record;
        ResetCreateRecord(&record);
        record._position = {static_cast<float>(i), 0.0f, 0.0f};
        world.CreateObject(1, &record);
    }
    for (auto _ : state) {
        world.Tick();
    }
    // Counts every object once a tick: 50 ticks of 10000 objects give 500000 items, so the rate
    // reads per object.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The world ends while g_world still points to it; the pointer is then cleared because the
    // world is a local.
    world.End();
    g_world = nullptr;
}
BENCHMARK(BM_TickArmedObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
