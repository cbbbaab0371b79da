// The built Viewdeck.so as the engine sees it: its exports, loading through the host's module
// loader, the window procedure put back at unload, and a headless run of the host program.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>
#include <sys/wait.h>

#include "engine/host/ClientModule.h"
#include "tests/support/TempGameFolder.h"
#include "tests/viewdeck/support/ViewdeckTestEngine.h"

using engine::ClientModule;

namespace {

// Lists the names a library defines for others to link against, leaving out those it merely
// imports. If the command cannot be started the set is empty, which fails the comparison in the
// caller.
std::set<std::string> DynamicSymbols(const std::string& library) {
    std::set<std::string> symbols;
    const std::string command = "nm -D --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return symbols;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // The line end goes first, or it would become part of the name.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        // The name is the last field of a line such as "0000000000001139 T SetInstanceHandle", so
        // whatever follows the last blank is kept. A line without a blank is taken whole.
        const size_t last = text.rfind(' ');
        symbols.insert(last == std::string::npos ? text : text.substr(last + 1));
    }
    pclose(pipe);
    return symbols;
}

// Each test starts with an empty message log and the engine's own window procedure in place. Load
// then brings in the built library, OnEngineReady makes it hook the window, and letting go of the
// module unloads it again.
class ViewdeckModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        _engine.EngineWindowLog().clear();
        SetWindowLongA(_engine.Window(), GWL_WNDPROC,
                       reinterpret_cast<LONG_PTR>(&ViewdeckTestEngine::EngineWindowProc));
    }

    std::unique_ptr<ClientModule> Load() {
        std::string error;
        std::unique_ptr<ClientModule> module = ClientModule::Load(VIEWDECK_MODULE, &_engine.Engine(), &error);
        // An ASSERT cannot be used in a function that returns a value, so this one only records
        // the failure. Callers assert on the result before they use it.
        EXPECT_TRUE(module) << error;
        return module;
    }

    LONG_PTR CurrentProcedure() { return GetWindowLongA(_engine.Window(), GWL_WNDPROC); }
    static LONG_PTR EngineProcedure() {
        return reinterpret_cast<LONG_PTR>(&ViewdeckTestEngine::EngineWindowProc);
    }

    ViewdeckTestEngine& _engine = ViewdeckTestEngine::Get();
};

TEST_F(ViewdeckModuleTest, ExportsTheThreeEntryPointsAndNothingElse) {
    EXPECT_EQ(
        DynamicSymbols(VIEWDECK_MODULE),
        (std::set<std::string>{"GetClientShellFunctions", "GetClientShellVersion", "SetInstanceHandle"}));
    // RTLD_NOW resolves all functions at load time, so one that is missing fails here and not at
    // its first call. RTLD_LOCAL keeps the names out of the rest of the test program.
    void* library = dlopen(VIEWDECK_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto version = reinterpret_cast<GetClientShellVersionFn>(dlsym(library, "GetClientShellVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 2);
    auto functions = reinterpret_cast<GetClientShellFunctionsFn>(dlsym(library, "GetClientShellFunctions"));
    ASSERT_NE(functions, nullptr);
    CreateClientShellFn create = nullptr;
    DestroyClientShellFn destroy = nullptr;
    functions(&create, &destroy);
    EXPECT_NE(create, nullptr);
    EXPECT_NE(destroy, nullptr);
    // A caller may pass null for both results, and the call must come through that.
    functions(nullptr, nullptr);
    dlclose(library);
}

// The press goes to the module's procedure, which takes the mouse capture and leaves the engine's
// log empty. No release follows, so the unload has to give up the capture as well as the window.
// If the hook stayed, the next message would jump into code that is no longer mapped.
TEST_F(ViewdeckModuleTest, UnloadingPutsTheEnginesWindowProcedureBack) {
    std::unique_ptr<ClientModule> module = Load();
    ASSERT_TRUE(module);
    RenderModeRecord mode = _engine.Engine().CurrentMode();
    EXPECT_EQ(module->Shell()->OnEngineReady(&mode, nullptr), LT_OK);
    EXPECT_NE(CurrentProcedure(), EngineProcedure());
    _engine.SendMouse(WM_LBUTTONDOWN, 3, 3); // the module's now
    EXPECT_TRUE(_engine.EngineWindowLog().empty());
    EXPECT_EQ(GetCapture(), _engine.Window());

    module.reset(); // the library is closed: its code is gone
    EXPECT_EQ(CurrentProcedure(), EngineProcedure());
    EXPECT_EQ(GetCapture(), nullptr);
    _engine.SendMouse(WM_MOUSEMOVE, 4, 4);
    _engine.SendMouse(WM_LBUTTONDOWN, 4, 4);
    // Both messages sent after the unload arrive, and the press from before it does not turn up
    // late.
    EXPECT_EQ(_engine.EngineWindowLog().size(), 2u);
}

// Here the hook is already gone when the module unloads, and the unload must leave the engine's
// procedure as it finds it. The one message sent is then logged once.
TEST_F(ViewdeckModuleTest, AnEngineThatRestoredItsOwnProcedureFirstKeepsIt) {
    std::unique_ptr<ClientModule> module = Load();
    ASSERT_TRUE(module);
    RenderModeRecord mode = _engine.Engine().CurrentMode();
    module->Shell()->OnEngineReady(&mode, nullptr);
    SetWindowLongA(_engine.Window(), GWL_WNDPROC, EngineProcedure()); // as the host does at the end
    module.reset();
    EXPECT_EQ(CurrentProcedure(), EngineProcedure());
    _engine.SendMouse(WM_MOUSEMOVE, 1, 1);
    EXPECT_EQ(_engine.EngineWindowLog().size(), 1u);
}

TEST_F(ViewdeckModuleTest, AReloadedModuleHooksAgain) {
    for (int round = 0; round < 2; ++round) {
        // The pointer lives for one round, so the module is unloaded before the next round loads
        // it. The hook has to go in afresh each time, whatever the earlier load did.
        std::unique_ptr<ClientModule> module = Load();
        ASSERT_TRUE(module);
        RenderModeRecord mode = _engine.Engine().CurrentMode();
        module->Shell()->OnEngineReady(&mode, nullptr);
        EXPECT_NE(CurrentProcedure(), EngineProcedure()) << "round " << round;
    }
    EXPECT_EQ(CurrentProcedure(), EngineProcedure());
}

// Runs in a process of its own and so does without the fixture's engine. The shell changes into
// Bin first, because the -rez paths and both output files are relative to it.
TEST(ViewdeckHostTest, TheHostProgramRunsTheModuleHeadless) {
    TempGameFolder game;
    game.Write("Bin/engine.rez/readme.txt", "engine archive\n");
    game.Write("Data/Data.rez/readme.txt", "data archive\n");
    const std::string command = "cd '" + game.Path("Bin").string() + "' && '" + FERROLAN_HOST_PROGRAM +
                                "' --headless --frames 30 --client '" + VIEWDECK_MODULE + "' --server '" +
                                TempGameFolder::BuiltObjectModule().string() +
                                "' -rez engine.rez -rez ../Data/Data.rez > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    // The exit status has a meaning only if the process ended normally, so this is asserted before
    // it is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << game.Read("Bin/err.txt").value_or("") << game.Read("Bin/out.txt").value_or("");
    // An exit status of 0 is not enough: the error output must not mention an error either.
    EXPECT_EQ(game.Read("Bin/err.txt").value_or("?").find("Error"), std::string::npos);
}

} // namespace
