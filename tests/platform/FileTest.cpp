/*
 * Checks the Win32 file calls on a POSIX system: file time conversion, opening files, creation
 * times, and the system and current directories. Tests that need files start with a TempFolder,
 * which makes a fresh folder the current directory, so bare names such as "page.ini" resolve
 * inside it. Its destructor puts the previous directory back, even after a failed assertion.
 * Environment variables and creation time overrides belong to the whole process, so a test that
 * sets them has to undo or redirect them itself.
 */
#include "FilesFixture.h"
#include "platform/platform.h"
#include "platform/win32.h"

#include "tests/support/FifoTrap.h"

#include <functional>
#include <sys/stat.h>

namespace {

TEST(FileTime, ConvertsToUtcCalendarFields) {
    struct Case {
        int64_t unixSeconds;
        WORD year, month, day, hour, minute, second, weekday;
    };
    // The table has the Unix epoch, the last second of April 2002 and the second after it, a leap
    // day in a century year, and a time before the epoch. Weekdays count from Sunday as 0, so
    // Thursday 1 January 1970 is 4.
    const Case cases[] = {
        {0, 1970, 1, 1, 0, 0, 0, 4},          {1020211199, 2002, 4, 30, 23, 59, 59, 2},
        {1020211200, 2002, 5, 1, 0, 0, 0, 3}, {951782400, 2000, 2, 29, 0, 0, 0, 2},
        {-1, 1969, 12, 31, 23, 59, 59, 3},
    };
    for (const Case& c : cases) {
        // A FILETIME counts 100 ns steps from 1601, so seconds are scaled by ten million and
        // shifted by the distance to 1970. For -1 this gives 116444735990000000, still positive,
        // so the cast to unsigned is exact.
        uint64_t ticks = uint64_t(c.unixSeconds * 10000000LL + 116444736000000000LL);
        FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
        SYSTEMTIME st{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &st)) << c.unixSeconds;
        EXPECT_EQ(st.wYear, c.year) << c.unixSeconds;
        EXPECT_EQ(st.wMonth, c.month) << c.unixSeconds;
        EXPECT_EQ(st.wDay, c.day) << c.unixSeconds;
        EXPECT_EQ(st.wHour, c.hour) << c.unixSeconds;
        EXPECT_EQ(st.wMinute, c.minute) << c.unixSeconds;
        EXPECT_EQ(st.wSecond, c.second) << c.unixSeconds;
        EXPECT_EQ(st.wDayOfWeek, c.weekday) << c.unixSeconds;
        // Each case is a whole number of seconds, so the way back through SYSTEMTIME, which stops
        // at milliseconds, must restore every tick.
        FILETIME back{};
        ASSERT_TRUE(SystemTimeToFileTime(&st, &back));
        EXPECT_EQ(back.dwLowDateTime, ft.dwLowDateTime);
        EXPECT_EQ(back.dwHighDateTime, ft.dwHighDateTime);
    }
}

TEST(FileTime, CreationTimeOfAFileIsRecentAndCanBeOverridden) {
    TempFolder folder;
    folder.Write("driver.dll", "x");
    HANDLE file = CreateFileA(".\\driver.dll", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created{};
    SYSTEMTIME st{};
    ASSERT_TRUE(GetFileTime(file, &created, nullptr, nullptr));
    ASSERT_TRUE(FileTimeToSystemTime(&created, &st));
    EXPECT_GE(st.wYear, 2020); // birth time, or the modification time where there is none
    // The file is already open and was opened by a relative name, yet the override, set by full
    // path, must show through the same handle. The time is one second before May 2002 in UTC, so a
    // shift to a zone east of it would give month 5.
    platform::OverrideCreationTime(folder / "driver.dll", 1020211199);
    ASSERT_TRUE(GetFileTime(file, &created, nullptr, nullptr));
    ASSERT_TRUE(FileTimeToSystemTime(&created, &st));
    EXPECT_EQ(st.wYear, 2002);
    EXPECT_EQ(st.wMonth, 4);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_FALSE(GetFileTime(file, &created, nullptr, nullptr));
    platform::ClearCreationTimeOverrides();
}

TEST(Files, OpeningFailsAlikeForMissingFilesFoldersAndPipes) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "dir");
    // Opening a FIFO for reading normally blocks until a writer comes, so this path must be
    // refused without such an open.
    ASSERT_EQ(mkfifo((folder / "pipe.dll").c_str(), 0644), 0);
    for (const char* path : {"missing.dll", "dir", "dir\\missing.dll", "pipe.dll"}) {
        EXPECT_EQ(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE)
            << path;
    }
}

// Settings pages, the registry store, pictures and sounds: a FIFO in place of one is read as a
// missing file, at once, instead of blocking the program in the open.
TEST(Files, FifosInPlaceOfReadFilesAreNotWaitedFor) {
    TempFolder folder;
    platform::UseBackend(platform::BackendKind::Headless);
    struct Case {
        const char* name;
        std::function<void()> read;
    };
    // Each name must be the one its function reads, because the loop puts the FIFO there under
    // that name.
    const Case cases[] = {
        {"page.ini", [] { EXPECT_EQ(GetPrivateProfileIntA("BaseInfo", "width", 7, "page.ini"), 7u); }},
        {"registry.ini",
         [&folder] {
             setenv("FERROLAN_REGISTRY", (folder / "registry.ini").c_str(), 1);
             HKEY key = nullptr;
             EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Game", 0, KEY_QUERY_VALUE, &key),
                       ERROR_SUCCESS);
             // The variable outlives this test, so it is pointed at a path that does not exist
             // instead of into the folder about to be removed.
             setenv("FERROLAN_REGISTRY", "/nonexistent/registry.ini", 1);
         }},
        {"picture.bmp",
         [] { EXPECT_EQ(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr); }},
        {"sound.wav",
         [] {
             MCI_OPEN_PARMSA open{};
             open.lpstrDeviceType = "waveaudio";
             open.lpstrElementName = "sound.wav";
             EXPECT_NE(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                                       reinterpret_cast<DWORD_PTR>(&open)),
                       0u);
         }},
    };
    for (const Case& c : cases) {
        FifoTrap fifo(folder / c.name);
        ASSERT_TRUE(fifo.Made()) << c.name;
        c.read();
        EXPECT_FALSE(fifo.Sprung()) << c.name << " was waited for";
    }
    platform::ResetForTests();
}

TEST(Files, SystemDirectoryIsASettingAndReportsShortBuffers) {
    setenv("FERROLAN_SYSTEM_DIR", "/opt/system/", 1);
    char buffer[64];
    // The trailing slash is dropped, which leaves 11 characters; on success the terminator is not
    // counted.
    EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 11u);
    EXPECT_STREQ(buffer, "/opt/system");
    char small[5];
    EXPECT_EQ(GetSystemDirectoryA(small, sizeof small), 12u); // what it needs, terminator included
    // Unset, it is "System" beside the program, however deep the program's folder lies: the size
    // is asked for first, as a caller with a long path must.
    unsetenv("FERROLAN_SYSTEM_DIR");
    // With no buffer the call returns the size including the terminator, so the second call must
    // return one less, and the string is then cut by that one.
    const UINT needed = GetSystemDirectoryA(nullptr, 0);
    ASSERT_GT(needed, 1u);
    std::string dir(needed, '\0');
    EXPECT_EQ(GetSystemDirectoryA(dir.data(), needed), needed - 1);
    dir.resize(needed - 1);
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(dir, program + "/System");
}

TEST(Files, CurrentDirectoryTakesBackslashes) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "Bin");
    EXPECT_TRUE(SetCurrentDirectoryA(".\\Bin\\"));
    char buffer[512];
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), folder / "Bin");
    // This path is resolved from Bin, the current directory by now, and has no match there.
    EXPECT_FALSE(SetCurrentDirectoryA(".\\Nowhere\\"));
}

} // namespace
