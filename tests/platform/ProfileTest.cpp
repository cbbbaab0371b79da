#include "FilesFixture.h"
#include "platform/platform.h"
#include "platform/win32.h"

#include <cstring>

namespace {

struct ProfileCase {
    const char* name;
    const char* section;
    const char* key;
    const char* defaultValue;
    DWORD size;
    const char* expected;
};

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
    DWORD n = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer, c.size, "./page.ini");
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(n, std::strlen(c.expected));
}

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
    for (Case c : {Case{"plain", 480}, Case{"signed", -3}, Case{"trailing", 12}, Case{"word", 0},
                   Case{"empty", 99}, Case{"blank", 7}, Case{"absent", 99}}) {
        EXPECT_EQ(int(GetPrivateProfileIntA("S", c.key, 99, "./n.ini")), c.expected) << c.key;
    }
}

TEST(Profile, ChangedFileIsSeenByTheNextRead) {
    TempFolder folder;
    folder.Write("r.ini", "[BaseInfo]\nregistry=one\n");
    char buffer[32];
    GetPrivateProfileStringA("BaseInfo", "registry", "none", buffer, sizeof buffer, "./r.ini");
    EXPECT_STREQ(buffer, "one");
    folder.Write("r.ini", "[BaseInfo]\nregistry=a longer value\n");
    GetPrivateProfileStringA("BaseInfo", "registry", "none", buffer, sizeof buffer, "./r.ini");
    EXPECT_STREQ(buffer, "a longer value");
}

TEST(Profile, BackslashPathsAreTranslated) {
    TempFolder folder;
    folder.Write("pages/two.ini", "[BaseInfo]\nwidth=320\n");
    EXPECT_EQ(GetPrivateProfileIntA("BaseInfo", "width", 640, ".\\pages\\two.ini"), 320u);
}

} // namespace
