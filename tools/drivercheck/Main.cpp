/*
 * Runs the driver check through the platform layer's WinMain adapter.
 */
#include "platform/platform.h"
#include "tools/drivercheck/DriverCheck.h"

int main(int argc, char** argv) {
    return platform::RunWinMain(drivercheck::CheckDisplayDriver, nullptr, argc, argv);
}
