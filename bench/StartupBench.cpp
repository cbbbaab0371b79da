// How long a player waits: the host program from its start to its first drawn frame (the whole
// process, as the Starter runs it, headless, one frame, then its exit), and a mission world's load
// through the real client module (StartLandscape until the world is entered).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "tests/support/GameSession.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/shell/ClientShell.h"

extern char** environ;

namespace {

void HostStartToFirstFrame(benchmark::State& state) {
    const std::string bin = std::string(FERROLAN_BUILT_GAME_DIR) + "/Bin";
    const std::string program = bin + "/LTFerrolan";
    const char* argv[] = {program.c_str(), "--headless", "--frames", "1",
                          "-rez",          "engine.rez", "-rez",     "../Data/Data.rez",
                          "-windowtitle",  "Ferrolan",   nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, bin.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("the host program could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the host program failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(HostStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void MissionWorldLoad(benchmark::State& state) {
    GameSession session(640, 480);
    if (!session.Start()) {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    ShellServices* services = static_cast<ClientShell*>(session.Shell());
    session.Frames(1);
    services->SetMainMenuState(MAINMENU_IDLE);
    for (auto _ : state) {
        services->StartLandscape("worlds/mission_01.dat");
        if (!session.FramesUntilInWorld()) {
            state.SkipWithError("mission 1's world was not entered");
            break;
        }
        state.PauseTiming();
        session.Client().LeaveGame(); // back to the menus, as the run-time menu's Quit does
        for (int i = 0; i < 20 && session.Host().InWorld(); ++i) {
            session.Frames(1);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(MissionWorldLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
