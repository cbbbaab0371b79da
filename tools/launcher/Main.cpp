/*
 * Runs LauncherMain under the platform's WinMain wrapper, with the built-in resource module as its
 * instance.
 */
#include "platform/platform.h"
#include "tools/launcher/Launcher.h"

int main(int argc, char** argv) {
    return platform::RunWinMain(launcher::LauncherMain, launcher::LauncherResources(), argc, argv);
}
