// ShellExecuteA "open": programs are started detached (no wait, no zombie) with their arguments
// split by the Windows command-line rules and never through a shell; documents and addresses go
// to the desktop's opener.
#include "platform/src/Records.h"
#include "platform/src/State.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace platform;
using namespace platform::detail;

namespace {

// stat follows symbolic links, so a link to a regular file passes; directories and failed lookups
// give false.
bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsProgram(const std::string& path) {
    return IsFile(path) && access(path.c_str(), X_OK) == 0;
}

// An absolute name ignores dir, and an empty dir leaves name untouched. "/opt" and "/opt/" both
// join with "run" to "/opt/run".
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty() || (!name.empty() && name[0] == '/')) {
        return name;
    }
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string CurrentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

// The path is tidied as text only: "/a/b/../c" becomes "/a/c" without resolving symbolic links. An
// empty path stays empty instead of turning into the current directory.
std::string Absolute(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::filesystem::path full = path[0] == '/' ? path : Join(CurrentDirectory(), path);
    return full.lexically_normal().string();
}

// "X.exe" stands for our program "X" when only that exists.
std::string WithoutExe(const std::string& name) {
    // The length test leaves a bare ".exe" alone, since no name would remain. "Game.EXE" gives
    // "Game"; an empty result tells Locate that there is no second spelling to try.
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".exe") {
        return name.substr(0, name.size() - 4);
    }
    return "";
}

// Where a file name is found: the directory given, the current directory, then (a bare name) PATH.
std::string Locate(const std::string& name, const std::string& directory) {
    std::vector<std::string> places;
    if (name.empty()) {
        return "";
    }
    if (name[0] == '/') {
        places.push_back("");
    } else {
        if (!directory.empty()) {
            places.push_back(directory);
        }
        places.push_back(CurrentDirectory());
        if (name.find('/') == std::string::npos) {
            const char* path = std::getenv("PATH");
            std::string list = path ? path : "";
            // Empty entries are skipped, so "/a::/b" adds just "/a" and "/b".
            for (size_t start = 0; start <= list.size();) {
                size_t colon = list.find(':', start);
                std::string entry =
                    list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
                if (!entry.empty()) {
                    places.push_back(entry);
                }
                if (colon == std::string::npos) {
                    break;
                }
                start = colon + 1;
            }
        }
    }
    std::string bare = WithoutExe(name);
    // Both spellings are tried in one place before moving to the next, so "X" in the given
    // directory wins over "X.exe" on PATH. The exact name need only be a file because it may be a
    // document; the shortened one must be executable.
    for (const std::string& place : places) {
        std::string candidate = Join(place, name);
        if (IsFile(candidate)) {
            return Absolute(candidate);
        }
        if (!bare.empty() && IsProgram(Join(place, bare))) {
            return Absolute(Join(place, bare));
        }
    }
    return "";
}

bool LooksLikeAddress(const std::string& name) {
    size_t colon = name.find("://");
    return colon != std::string::npos && colon > 1;
}

// Starts argv[0] in directory, detached; true when the program was executed.
bool Spawn(const std::vector<std::string>& argv, const std::string& directory) {
    // The pipe carries the outcome of the exec back to the caller. Its ends close on a successful
    // exec, so the reader sees end of file; a failed chdir or exec writes its errno first.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        // The middle process leaves at once, so the program is nobody's child to wait for.
        setsid();
        if (fork() != 0) {
            // _exit skips the exit handlers and the buffered output that were copied from the
            // parent.
            _exit(0);
        }
        // An ignored signal stays ignored across exec, so the default is restored for the new
        // program.
        signal(SIGPIPE, SIG_DFL);
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            int error = errno;
            (void)!write(pipeFds[1], &error, sizeof error);
            _exit(127);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        // execvp needs a null-terminated array. The pointers borrow the strings of argv, which
        // must stay alive until the exec.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        int error = errno;
        (void)!write(pipeFds[1], &error, sizeof error);
        _exit(127);
    }
    // The parent's own write end must go before the read, or end of file would never arrive.
    close(pipeFds[1]);
    // This wait is short and leaves no zombie, because the middle process exits right after its
    // fork.
    waitpid(child, nullptr, 0);
    int error = 0;
    ssize_t n = read(pipeFds[0], &error, sizeof error);
    close(pipeFds[0]);
    return n == 0;
}

void AppendLog(const ShellRecord& r) {
    // The caller has checked that the variable is set; a null name must not reach the stream.
    const char* log = std::getenv("FERROLAN_SHELL_LOG");
    std::ofstream out(log, std::ios::app);
    out << "verb=" << r.verb << "\nfile=" << r.file << "\nparameters=" << r.parameters
        << "\ndirectory=" << r.directory << "\nprogram=" << r.program << "\ncwd=" << r.workingDirectory
        << '\n';
    for (const std::string& a : r.arguments) {
        out << "arg=" << a << '\n';
    }
    out << "end\n";
}

// Callers of ShellExecuteA treat results above 32 as success, and the error codes returned below
// are 31 or less.
constexpr uintptr_t STARTED = 42;

} // namespace

extern "C" HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int) {
    std::string action = Lower(verb ? verb : "open");
    if (action != "open" || !file) {
        return reinterpret_cast<HINSTANCE>(uintptr_t(31)); // SE_ERR_NOASSOC
    }
    std::string name = TranslatePath(file);
    std::string dir = TranslatePath(directory);
    std::string located = Locate(name, dir);
    ShellRecord record{action, file, parameters ? parameters : "", directory ? directory : "", "", {}, ""};
    std::vector<std::string> argv;
    // Made absolute here so that the record and the chdir in Spawn name the same directory.
    std::string workDir = dir.empty() ? CurrentDirectory() : Absolute(dir);
    if (!located.empty() && IsProgram(located)) {
        record.program = located;
        record.arguments = SplitCommandLine(record.parameters);
        argv.push_back(located);
        argv.insert(argv.end(), record.arguments.begin(), record.arguments.end());
    } else if (!located.empty() || LooksLikeAddress(record.file)) {
        std::string target = located.empty() ? record.file : located;
        std::string opener = Locate("xdg-open", "");
        if (opener.empty()) {
            opener = "xdg-open"; // not installed: the start fails like any other
        }
        record.program = opener;
        record.arguments = {target};
        argv = {opener, target};
    } else {
        return reinterpret_cast<HINSTANCE>(uintptr_t(ERROR_FILE_NOT_FOUND));
    }
    record.workingDirectory = workDir;
    // Recording or logging replaces the start: the request is reported as started, but nothing is
    // spawned. Names that could not be resolved have already returned and leave no record.
    if (TheRecords().recordShell || std::getenv("FERROLAN_SHELL_LOG")) {
        TheRecords().shell.push_back(record);
        if (std::getenv("FERROLAN_SHELL_LOG")) {
            AppendLog(record);
        }
        return reinterpret_cast<HINSTANCE>(STARTED);
    }
    if (argv[0].empty() || !Spawn(argv, workDir)) {
        return reinterpret_cast<HINSTANCE>(uintptr_t(ERROR_FILE_NOT_FOUND));
    }
    return reinterpret_cast<HINSTANCE>(STARTED);
}
