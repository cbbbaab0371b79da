/*
 * Runs RunEngineHost under the platform's WinMain wrapper, without a resource module.
 */
#include "platform/platform.h"
#include "tools/starter/Starter.h"

int main(int argc, char** argv) {
    return platform::RunWinMain(starter::RunEngineHost, nullptr, argc, argv);
}
