// A running headless server world for the scenery suites: the module's own engine classes, a
// resource archive of small models written by the test, and the module pointed at the world.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/core/ServerWorld.h"
#include "engine/sdk/ServerInterface.h"
#include "tests/support/LinkedObjectModule.h"

class SceneryWorld : public ::testing::Test {
protected:
    void SetUp() override {
        _archive = std::filesystem::temp_directory_path() /
                   ("ferrolan-scenery-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_archive);
        std::filesystem::create_directories(_archive);
        _resources.AddArchive(_archive);
        _world = std::make_unique<engine::ServerWorld>(&_console, &_resources);
        // The module's own class records, as the engine gets them; this also points the module
        // at the world.
        int32_t version = 0;
        ClassDefinition** classes = ObjectDLLSetup(&_classCount, _world.get(), &version);
        _world->SetClasses(classes, _classCount);
        // The shell keeps the sound interface it is created with, as it is when the engine starts it.
        CreateServerShellFn create = nullptr;
        DeleteServerShellFn destroy = nullptr;
        GetServerShellFunctions(&create, &destroy);
        create(_world.get());
        std::string error;
        ASSERT_TRUE(_world->Begin(engine::WorldFile{}, &error)) << error;
    }

    void TearDown() override {
        _world->End();
        g_serverInterface = nullptr;
        _world.reset();
        std::filesystem::remove_all(_archive);
    }

    // Writes a model of the given unscaled half extents into the archive.
    void WriteModel(const std::string& name, Vector3 halfExtents) {
        std::filesystem::path path = _archive / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "ferrolan-model 1\ndims " << halfExtents.x << ' ' << halfExtents.y << ' '
                            << halfExtents.z << '\n';
    }

    // Runs module code as the engine does: removals inside it are collected afterwards.
    template <class F> void Call(F&& call) { _world->CallModule(std::forward<F>(call)); }

    Vector3 PositionOf(ObjectHandle object) const { return _world->Find(object)->_position; }

    std::filesystem::path _archive;
    engine::Console _console;
    engine::Resources _resources;
    std::unique_ptr<engine::ServerWorld> _world;
    int32_t _classCount = 0;
};
