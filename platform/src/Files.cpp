// Files and the system: the current and system directories, file handles and their times.
#include "platform/src/Backend.h"
#include "platform/src/State.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

using namespace platform::detail;

namespace {

// 100-ns ticks between 1601-01-01 and 1970-01-01.
constexpr int64_t EPOCH_DIFFERENCE = 116444736000000000LL;

// One open handle. The path is kept in canonical form because GetFileTime uses it as the key into
// CreationOverrides.
struct OpenFile {
    int fd;
    std::string path;
};

// Open files by handle value. The program holds only the number, so a closed or made-up handle is
// simply not found here.
std::map<uintptr_t, OpenFile>& Files() {
    static std::map<uintptr_t, OpenFile> files;
    return files;
}

// Creation times set by the program, in Unix seconds, by canonical path.
std::map<std::string, int64_t>& CreationOverrides() {
    static std::map<std::string, int64_t> overrides;
    return overrides;
}

// Turns Unix time into 100-ns ticks since 1601, split into two 32-bit halves. Unix time 0 gives
// 0x019DB1DED53E8000: high 0x019DB1DE, low 0xD53E8000. Nanoseconds below a full 100 are dropped.
FILETIME ToFileTime(int64_t seconds, int64_t nanoseconds) {
    int64_t ticks = seconds * 10000000LL + nanoseconds / 100 + EPOCH_DIFFERENCE;
    return {DWORD(uint64_t(ticks) & 0xFFFFFFFF), DWORD(uint64_t(ticks) >> 32)};
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    // readlink does not terminate the string. One byte is held back so the terminator below always
    // has room.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return ".";
    }
    buffer[n] = '\0';
    std::string path = buffer;
    return path.substr(0, path.find_last_of('/'));
}

// Brings relative spellings and symbolic links to one absolute path, so the same file gets the
// same key. When realpath fails, the path is kept as given.
std::string Canonical(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// Must run straight after the failing call, before anything else can change errno.
void SetErrorFromErrno() {
    switch (errno) {
    case ENOENT:
        SetLastError(ERROR_FILE_NOT_FOUND);
        break;
    case ENOTDIR:
        SetLastError(ERROR_PATH_NOT_FOUND);
        break;
    case EACCES:
    case EPERM:
        SetLastError(ERROR_ACCESS_DENIED);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
    }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, and the
    // month lengths before it follow one formula.
    z += 719468;
    // An era is 400 years or 146097 days. The adjustment for negative z makes the division round
    // down, so the day within the era is never negative.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01 the day of the era is 135080,
    // which gives year 369 of era 4, that is 1969 counted from March.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = int64_t(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. Day 306 of such a year gives month 10, which becomes January,
    // day 1.
    unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March year before, so they add one: 1969 becomes 1970.
    year = int(y + (month <= 2));
}

// The inverse of CivilFromDays, with the same eras and March years. 1970-01-01 becomes March year
// 1969, day 306, and comes out as 0.
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = unsigned(y - era * 400);
    unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

} // namespace

namespace platform {

void OverrideCreationTime(const std::string& path, int64_t unixSeconds) {
    // The path goes through the same two steps as in CreateFileA, otherwise the keys would not
    // meet. GetFileTime looks here on each call, so files already open are affected too.
    CreationOverrides()[Canonical(TranslatePath(path.c_str()))] = unixSeconds;
}

void ClearCreationTimeOverrides() {
    CreationOverrides().clear();
}

} // namespace platform

// Milliseconds since 1970 from the system clock, which can jump when the clock is set.
// GetSystemTimeAsFileTime takes its time from here.
int64_t platform::detail::Backend::CalendarMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

extern "C" {

// Changes the directory of the whole process, so relative paths used afterwards start from the new
// one.
BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (!path) {
        return FALSE;
    }
    std::string p = TranslatePath(path);
    if (chdir(p.c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        return 0;
    }
    size_t n = std::strlen(cwd);
    // With the directory "/tmp", a buffer of 5 is filled and 4 is returned. A buffer of 4 is left
    // alone and 5, the size needed, is returned. A result not below size therefore means nothing
    // was copied.
    if (!buffer || n + 1 > size) {
        return DWORD(n + 1);
    }
    std::memcpy(buffer, cwd, n + 1);
    return DWORD(n);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    std::string dir;
    // The environment variable wins. Without it, the directory is the System folder beside the
    // program.
    if (const char* setting = std::getenv("FERROLAN_SYSTEM_DIR")) {
        dir = setting;
    } else {
        dir = ProgramFolder() + "/System";
    }
    dir = TranslatePath(dir.c_str());
    // Callers append their own separator, so trailing slashes go. A lone "/" is kept, as removing
    // it would leave no path.
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    if (dir.empty()) {
        return 0;
    }
    // Too small a buffer: the size it needs, terminator included, and nothing copied.
    if (!buffer || dir.size() + 1 > size) {
        return UINT(dir.size() + 1);
    }
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return UINT(dir.size());
}

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD, HANDLE) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // O_CLOEXEC keeps the descriptor out of programs started later.
    int flags = O_CLOEXEC;
    bool read = access & GENERIC_READ;
    bool write = access & GENERIC_WRITE;
    flags |= read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    // Only two dispositions are supported: CREATE_ALWAYS makes the file or empties it, and
    // OPEN_EXISTING needs it to be there. Others are refused before the disk is touched.
    if (disposition == CREATE_ALWAYS) {
        flags |= O_CREAT | O_TRUNC;
    } else if (disposition != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string p = TranslatePath(path);
    // Without waiting: a pipe or device in place of a file must not hang the caller.
    int fd = open(p.c_str(), flags | O_NONBLOCK, 0644);
    if (fd < 0) {
        SetErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // Checked on the open descriptor, not the path, so the file cannot be swapped in between.
    // Non-blocking mode was wanted for the opening only and is switched off again here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Starting above 0 keeps a valid handle from being null. Numbers are not used again, so a
    // stale handle cannot reach a newer file.
    static uintptr_t next = 0x100;
    uintptr_t id = next++;
    Files()[id] = {fd, Canonical(p)};
    return reinterpret_cast<HANDLE>(id);
}

BOOL CloseHandle(HANDLE handle) {
    auto it = Files().find(reinterpret_cast<uintptr_t>(handle));
    if (it == Files().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    close(it->second.fd);
    // Removing the entry makes a second CloseHandle fail with ERROR_INVALID_HANDLE, instead of
    // closing a descriptor the system may have given out again.
    Files().erase(it);
    return TRUE;
}

BOOL GetFileTime(HANDLE handle, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    auto it = Files().find(reinterpret_cast<uintptr_t>(handle));
    if (it == Files().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    struct statx sx {};
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself, so a file renamed since
    // it was opened still answers.
    if (statx(it->second.fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    if (creation) {
        // An override comes first, then the birth time. Not every file system records one, which
        // stx_mask tells, and the last write time stands in for it.
        auto found = CreationOverrides().find(it->second.path);
        if (found != CreationOverrides().end()) {
            *creation = ToFileTime(found->second, 0);
        } else if (sx.stx_mask & STATX_BTIME) {
            *creation = ToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
        } else {
            *creation = ToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
        }
    }
    if (lastAccess) {
        *lastAccess = ToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    }
    if (lastWrite) {
        *lastWrite = ToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    }
    return TRUE;
}

void GetSystemTimeAsFileTime(FILETIME* systemTime) {
    if (!systemTime) {
        return;
    }
    // Split into whole seconds and nanoseconds for ToFileTime: 1500 ms becomes 1 s and 500000000
    // ns.
    const int64_t milliseconds = TheBackend().CalendarMilliseconds();
    *systemTime = ToFileTime(milliseconds / 1000, milliseconds % 1000 * 1000000);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* out) {
    if (!fileTime || !out) {
        return FALSE;
    }
    uint64_t ticks = uint64_t(fileTime->dwHighDateTime) << 32 | fileTime->dwLowDateTime;
    // Larger values would turn negative in the signed arithmetic below.
    if (ticks > 0x7FFFFFFFFFFFFFFFull) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t unixTicks = int64_t(ticks) - EPOCH_DIFFERENCE;
    // Rounds down for times before 1970 too, so the rest is never negative: -1 tick gives second
    // -1 and a rest of 9999999, which is 999 ms.
    int64_t seconds = unixTicks >= 0 ? unixTicks / 10000000 : -((-unixTicks + 9999999) / 10000000);
    int64_t rest = unixTicks - seconds * 10000000;
    // The same rounding for days: second -1 is day -1 at second 86399, or 23:59:59 on 1969-12-31.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t secondOfDay = seconds - days * 86400;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    out->wYear = WORD(year);
    out->wMonth = WORD(month);
    out->wDay = WORD(day);
    // days % 7 can be as low as -6, and adding 11 (4 + 7) keeps the sum positive. Day -1 gives 10
    // % 7 = 3, a Wednesday.
    out->wDayOfWeek = WORD(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday (4)
    out->wHour = WORD(secondOfDay / 3600);
    out->wMinute = WORD(secondOfDay / 60 % 60);
    out->wSecond = WORD(secondOfDay % 60);
    out->wMilliseconds = WORD(rest / 10000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* out) {
    // Years before 1601 would give negative ticks. The day of the week in the input is not looked
    // at.
    if (!st || !out || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 || st->wHour > 23 ||
        st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999 || st->wYear < 1601) {
        return FALSE;
    }
    int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
    int64_t seconds = days * 86400 + st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
    *out = ToFileTime(seconds, int64_t(st->wMilliseconds) * 1000000);
    return TRUE;
}

// Blocks the calling thread, which handles no messages meanwhile.
void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // extern "C"
