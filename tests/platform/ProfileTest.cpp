/*
 * Checks the reading of ini files through GetPrivateProfileStringA and GetPrivateProfileIntA. Each
 * test writes its text into a temporary folder, asks for a section and key, and compares the
 * buffer and the returned length or number. Defaults are chosen to differ from the stored values
 * where a lookup should succeed, so a silent fall back to the default fails the test.
 */
#include "FilesFixture.h"
#include "platform/platform.h"
#include "platform/win32.h"

#include <cstring>
#include <string>

namespace {

// One lookup in Sample. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct ProfileCase {
    const char* name;
    const char* section;
    const char* key;
    const char* defaultValue;
    // Buffer size as told to the call, terminator included; it must not exceed the 64 bytes the
    // test provides.
    DWORD size;
    const char* expected;
};

// Holds the awkward forms side by side: blanks around name and value, quotes, an empty value, a
// key repeated in other letter case, and a section that is opened again further down.
const char* const Sample = "; comment\n"
                           "[BaseInfo]\n"
                           "  Background = back ground.bmp  \n"
                           "quoted=\"  spaced  \"\n"
                           "long=abcdefghij\n"
                           "empty=\n"
                           "first=one\n"
                           "FIRST=two\n"
                           "[Other]\n"
                           "first=other\n"
                           "[baseinfo]\n"
                           "late=added\n";

class ProfileStringTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileStringTest, FollowsTheWindowsRules) {
    TempFolder folder;
    folder.Write("page.ini", Sample);
    const ProfileCase& c = GetParam();
    char buffer[64];
    // The path starts with "./" because Win32 looks for a bare ini name in the Windows directory.
    DWORD n = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer, c.size, "./page.ini");
    EXPECT_STREQ(buffer, c.expected);
    // The returned count leaves out the terminator. With size 5 the value "abcdefghij" is cut to
    // "abcd" and the count is 4.
    EXPECT_EQ(n, std::strlen(c.expected));
}

// An existing key with nothing after the equals sign yields an empty string, while an absent key
// yields the default. The default obeys the buffer size as well: "abcdefgh" into 4 bytes becomes
// "abc".
INSTANTIATE_TEST_SUITE_P(
    Lookups, ProfileStringTest,
    ::testing::Values(ProfileCase{"blanksDropped", "BaseInfo", "Background", "none", 64, "back ground.bmp"},
                      ProfileCase{"caseIgnored", "BASEINFO", "background", "none", 64, "back ground.bmp"},
                      ProfileCase{"quotesRemoved", "BaseInfo", "quoted", "", 64, "  spaced  "},
                      ProfileCase{"cutToSizeLessOne", "BaseInfo", "long", "", 5, "abcd"},
                      ProfileCase{"emptyValueIsEmpty", "BaseInfo", "empty", "none", 64, ""},
                      ProfileCase{"firstKeyCounts", "BaseInfo", "first", "", 64, "one"},
                      ProfileCase{"sectionsApart", "Other", "first", "", 64, "other"},
                      ProfileCase{"repeatedSectionJoinsTheFirst", "BaseInfo", "late", "", 64, "added"},
                      ProfileCase{"missingKeyGivesDefault", "BaseInfo", "absent", "none", 64, "none"},
                      ProfileCase{"missingSectionGivesDefault", "Nowhere", "first", "dflt", 64, "dflt"},
                      ProfileCase{"defaultIsCutToo", "Nowhere", "x", "abcdefgh", 4, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Profile, MissingFileGivesDefaults) {
    TempFolder folder;
    char buffer[16];
    EXPECT_EQ(
        GetPrivateProfileStringA("BaseInfo", "Background", "none", buffer, sizeof buffer, "./nothing.ini"),
        4u);
    EXPECT_STREQ(buffer, "none");
    EXPECT_EQ(GetPrivateProfileIntA("BaseInfo", "width", 640, "./nothing.ini"), 640u);
}

TEST(Profile, IntegersAreTheLeadingNumber) {
    TempFolder folder;
    folder.Write("n.ini", "[S]\nplain=480\nsigned=-3\ntrailing=12px\nword=wide\nempty=\nblank=  7  \n");
    struct Case {
        const char* key;
        int expected;
    };
    // The default is 99, which shows the difference between "empty", where the default is used,
    // and "word", where text without digits counts as 0.
    for (Case c : {Case{"plain", 480}, Case{"signed", -3}, Case{"trailing", 12}, Case{"word", 0},
                   Case{"empty", 99}, Case{"blank", 7}, Case{"absent", 99}}) {
        // The function returns an unsigned number, so -3 arrives as 4294967293 and has to be cast
        // back.
        EXPECT_EQ(int(GetPrivateProfileIntA("S", c.key, 99, "./n.ini")), c.expected) << c.key;
    }
}

TEST(Profile, ChangedFileIsSeenByTheNextRead) {
    TempFolder folder;
    folder.Write("r.ini", "[BaseInfo]\nregistry=one\n");
    char buffer[32];
    GetPrivateProfileStringA("BaseInfo", "registry", "none", buffer, sizeof buffer, "./r.ini");
    EXPECT_STREQ(buffer, "one");
    // Both writes may fall within one tick of the file's timestamp. The new value must be seen all
    // the same, so no earlier content may be served for the second read.
    folder.Write("r.ini", "[BaseInfo]\nregistry=a longer value\n");
    GetPrivateProfileStringA("BaseInfo", "registry", "none", buffer, sizeof buffer, "./r.ini");
    EXPECT_STREQ(buffer, "a longer value");
}

TEST(Profile, BackslashPathsAreTranslated) {
    TempFolder folder;
    folder.Write("pages/two.ini", "[BaseInfo]\nwidth=320\n");
    // The file is written with a forward slash and read with backslashes. Getting 320 and not the
    // default 640 proves that the right file was found.
    EXPECT_EQ(GetPrivateProfileIntA("BaseInfo", "width", 640, ".\\pages\\two.ini"), 320u);
}

// Name lists: each name terminated, a second terminator at the end; a list that does not fit is
// cut to size - 2 characters and ended by two terminators.
TEST(Profile, NameListsAreCutAsDocumented) {
    TempFolder folder;
    folder.Write("l.ini", "[alpha]\nkey1=a\nkey2=b\n[beta]\n[gamma]\n");
    struct Case {
        const char* section; // null: the section names
        DWORD size;
        std::string expected; // the bytes up to and with the final terminator
        DWORD result;
    };
    using namespace std::string_literals;
    // The three section names with their terminators take 6 + 5 + 6 = 17 characters, and the
    // closing terminator makes 18, so size 18 just fits and returns 17. Size 17 is one short: 15
    // characters are kept, which cuts "gamma" to "gamm", and two terminators follow.
    for (const Case& c :
         {Case{nullptr, 64, "alpha\0beta\0gamma\0\0"s, 17}, Case{nullptr, 18, "alpha\0beta\0gamma\0\0"s, 17},
          Case{nullptr, 17, "alpha\0beta\0gamm\0\0"s, 15}, Case{nullptr, 12, "alpha\0beta\0\0"s, 10},
          Case{nullptr, 9, "alpha\0b\0\0"s, 7}, Case{nullptr, 2, "\0\0"s, 0}, Case{"alpha", 5, "key\0\0"s, 3},
          Case{"alpha", 11, "key1\0key2\0\0"s, 10}, Case{"beta", 8, "\0\0"s, 0}}) {
        char buffer[72];
        // The filler makes stray writes visible. The buffer is longer than the largest size in the
        // table, so buffer[c.size] is a valid place to look.
        std::memset(buffer, 'x', sizeof buffer);
        DWORD n = GetPrivateProfileStringA(c.section, nullptr, "", buffer, c.size, "./l.ini");
        EXPECT_EQ(n, c.result) << (c.section ? c.section : "sections") << " into " << c.size;
        // Compared by length, because a plain string comparison would stop at the first terminator
        // inside the list.
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected)
            << (c.section ? c.section : "sections") << " into " << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
}

// Editors save ini files with a UTF-8 byte-order mark, or as UTF-16 with its mark.
TEST(Profile, ByteOrderMarksAndUtf16AreRead) {
    using namespace std::string_literals;
    const std::string text = "[BaseInfo]\r\nwidth=320\r\ntitle=Caf\xC3\xA9\r\n";
    // Builds the UTF-16 form one unit per character, which works because each character used is
    // below 256. 'C' becomes 43 00 in little-endian order and 00 43 in big-endian order.
    auto utf16 = [&](bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s;
        for (char ch : "[BaseInfo]\r\nwidth=320\r\ntitle=Caf"s + "\xE9"s + "\r\n"s) {
            char units[2] = {char(bigEndian ? 0 : ch), char(bigEndian ? ch : 0)};
            out.append(units, 2);
        }
        return out;
    };
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"bom.ini", "\xEF\xBB\xBF"s + text}, Case{"le.ini", utf16(false)},
                          Case{"be.ini", utf16(true)}}) {
        folder.Write(c.name, c.bytes);
        std::string path = std::string("./") + c.name;
        // The section header directly follows the mark, so a mark left in the text would hide the
        // section and give 640.
        EXPECT_EQ(GetPrivateProfileIntA("BaseInfo", "width", 640, path.c_str()), 320u) << c.name;
        char buffer[32];
        GetPrivateProfileStringA("BaseInfo", "title", "", buffer, sizeof buffer, path.c_str());
        // Whatever the encoding of the file, the value comes back as UTF-8: the single UTF-16 unit
        // E9 turns into the two bytes C3 A9.
        EXPECT_STREQ(buffer, "Caf\xC3\xA9") << c.name;
    }
}

} // namespace
