/*
 * Checks the registry calls against a store that is a text file, with a section for each key and
 * typed values such as "dword:7" and "sz:abcdef". Tests either write through the calls and read
 * back, or write the file directly and query it, so both directions of the format are covered. The
 * environment variable FERROLAN_REGISTRY names the store, and the fixture must set it before the
 * first registry call.
 */
#include "FilesFixture.h"
#include "platform/platform.h"
#include "platform/win32.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("FERROLAN_REGISTRY", (_folder / "registry.ini").c_str(), 1);
        platform::ResetForTests();
    }
    // Points away from the fixture's folder, so a registry call made later in the same process
    // does not find this store.
    void TearDown() override { setenv("FERROLAN_REGISTRY", "/nonexistent/registry.ini", 1); }

    TempFolder _folder;
};

TEST_F(RegistryTest, WrittenValuesReadBackWithTheirTypes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\Game", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD one = 1;
    // Backslashes and a line break are included because the store is made of lines: written out
    // raw, the second half would be read as a line of its own.
    const char* path = "C:\\Games\\Ferrolan\nsecond line";
    ASSERT_EQ(RegSetValueExA(key, "installed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    // For REG_SZ the length includes the terminator, hence the + 1.
    ASSERT_EQ(RegSetValueExA(key, "location", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                             DWORD(strlen(path) + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // Another spelling of the path opens the same key, read-only.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\MAKER\\game\\", 0, KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD number = 0;
    // The size works both ways: it goes in as the room available and comes out as the bytes of the
    // value.
    DWORD size = 4;
    ASSERT_EQ(RegQueryValueExA(key, "INSTALLED", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 1u);
    char text[64];
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(key, "location", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, path);
    EXPECT_EQ(size, strlen(path) + 1);
    // Opened for reading only: writing is refused.
    EXPECT_EQ(RegSetValueExA(key, "installed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueriesReportTypeSizeAndShortBuffers) {
    _folder.Write("registry.ini",
                  "[HKEY_LOCAL_MACHINE\\K]\nname=sz:abcdef\nnumber=dword:7\nbroken=dword:x\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "K", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // Without a data buffer the call only reports the size: 6 characters and the terminator make
    // 7.
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    char small[4];
    size = sizeof small;
    // Four bytes cannot hold the value. The call fails but still reports the 7 bytes needed, so a
    // caller can allocate and ask again.
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(RegQueryValueExA(key, "number", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // A value the store cannot read is no value.
    EXPECT_EQ(RegQueryValueExA(key, "broken", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "absent", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MissingKeysAndStoresCannotBeOpened) {
    // Starts as a non-null value, so the null found afterwards shows that a failed open clears the
    // handle.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nothing", 0, KEY_QUERY_VALUE, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    _folder.Write("registry.ini", "[HKEY_LOCAL_MACHINE\\A\\B\\C]\nx=dword:1\n");
    // A key exists when a key below it does; a sibling root does not share it.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A\\B", 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A\\B", 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
    // The failed open has set the handle to null, and closing that is an error.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ChangesOnDiskAreSeenAtTheNextQuery) {
    _folder.Write("registry.ini", "[HKEY_LOCAL_MACHINE\\K]\ninstalled=dword:0\n");
    // Opens the key afresh for each reading. The answer 99 means that the key or the value could
    // not be read.
    auto read = [] {
        HKEY key = nullptr;
        DWORD value = 99;
        DWORD size = 4;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "K", 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            RegQueryValueExA(key, "installed", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    };
    EXPECT_EQ(read(), 0u);
    // The blank after the 1 is what spoils the number: the text after "dword:" has to be a number
    // to its very end.
    _folder.Write("registry.ini", "[HKEY_LOCAL_MACHINE\\K]\ninstalled=dword:1 \n"); // unreadable now
    EXPECT_EQ(read(), 99u);
    _folder.Write("registry.ini", "[HKEY_LOCAL_MACHINE\\K]\ninstalled=dword:0x10\n");
    // A 0x prefix is understood as hexadecimal, so 0x10 is 16.
    EXPECT_EQ(read(), 16u);
}

// Creating a key that exists simply opens it, so this also serves when the file already holds the
// section. The check is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value; on failure the caller gets whatever the call left in the handle.
HKEY CreateGameKey() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Game", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

// What the store does not understand (comments, other kinds of value, stray lines) is written
// back as it stood when a value is set; it is no value to queries.
TEST_F(RegistryTest, LinesItDoesNotUnderstandAreKeptVerbatim) {
    // Only the location line is a value the store can read. The number in the other key exceeds
    // 4294967295, the largest a dword can hold, yet its line must survive too.
    const std::string before = "; written by hand\n"
                               "stray before any key\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Game]\n"
                               "blob=hex:01,02,03\n"
                               "; a note\n"
                               "location=sz:/games\n"
                               "no equals sign here\n"
                               "[HKEY_LOCAL_MACHINE\\Other]\n"
                               "big=dword:99999999999\n";
    _folder.Write("registry.ini", before);
    HKEY key = CreateGameKey();
    DWORD one = 1;
    // Setting one value rewrites the file, which is the moment when lines could get lost.
    ASSERT_EQ(RegSetValueExA(key, "installed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "blob", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    std::ifstream in(_folder / "registry.ini");
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"; written by hand\n", "stray before any key\n", "blob=hex:01,02,03\n",
                             "; a note\n", "location=sz:/games\n", "no equals sign here\n",
                             "big=dword:99999999999\n", "installed=dword:1\n"}) {
        EXPECT_NE(after.find(line), std::string::npos) << line << "in\n" << after;
    }
    // Finding the text is not enough: behind the next section header the line would belong to
    // another key.
    EXPECT_LT(after.find("blob=hex"), after.find("[HKEY_LOCAL_MACHINE\\Other]")) << "kept in its key";
}

// A store that is there but cannot be read is never replaced by one made without it.
TEST_F(RegistryTest, UnreadableStoreIsNeverReplaced) {
    // A FIFO exists but holds no readable content, and an ordinary open for reading would wait for
    // a writer. The store has to recognise it without hanging.
    ASSERT_EQ(mkfifo((_folder / "registry.ini").c_str(), 0600), 0);
    EXPECT_TRUE(platform::RegistryStoreUnreadable());
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_NE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Game", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    struct stat st {};
    // lstat looks at the directory entry itself, so a link put in its place would be noticed.
    ASSERT_EQ(lstat((_folder / "registry.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the store was replaced";
    // A leftover file of this name would mean that a replacement had been started.
    EXPECT_FALSE(std::filesystem::exists(_folder / "registry.ini.new"));
}

} // namespace
