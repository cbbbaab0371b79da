// Any bytes as ../scripts/mission.log: the shell reads its two lines, decides free build or a
// mission, and names a flag file only when the first line is a plain mission number that fits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "object/shell/ServerShell.h"

namespace {

bool EnterBin() {
    const std::string root = "/tmp/mission_log_fuzz_" + std::to_string(getpid());
    mkdir(root.c_str(), 0700);
    mkdir((root + "/Bin").c_str(), 0700);
    mkdir((root + "/scripts").c_str(), 0700);
    return chdir((root + "/Bin").c_str()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = EnterBin();
    if (!ready) {
        return 0;
    }
    if (std::FILE* f = std::fopen(MISSION_LOG_PATH, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    static ServerShell shell;
    shell._navFlagFile[0] = '\0';
    shell.ReadMissionLog();
    const size_t flagLength = strnlen(shell._navFlagFile, sizeof shell._navFlagFile);
    if (flagLength == sizeof shell._navFlagFile ||
        strnlen(shell._missionLine, sizeof shell._missionLine) == sizeof shell._missionLine) {
        std::abort(); // every text stays terminated
    }
    if (flagLength > 0) {
        // A flag file is named only for a mission, and only by a plain number: blanks, then digits.
        const char* line = shell._missionLine;
        if (shell._freeBuild ||
            std::strncmp(shell._navFlagFile, NAVFLAG_FILE_PREFIX, std::strlen(NAVFLAG_FILE_PREFIX)) != 0 ||
            line[std::strspn(line, " \t")] == '\0' ||
            line[std::strspn(line, " \t") + std::strspn(line + std::strspn(line, " \t"), "0123456789")] !=
                '\0') {
            std::abort();
        }
    }
    shell.LoadNavFlags();
    return 0;
}
