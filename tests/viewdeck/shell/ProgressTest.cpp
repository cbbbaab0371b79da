// The mission progress file and the save and load requests.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/SaveFile.h"
#include "tests/support/FifoTrap.h"
#include "tests/viewdeck/shell/ShellFixture.h"
#include "viewdeck/shell/ProgressFile.h"

using engine::ByteMessage;

namespace {

namespace fs = std::filesystem;

// Checks the texts made for a save, the file of completed missions, and the save and load
// requests. MakeSaveTexts and the progress functions are first called directly, with fixed times
// and a temporary folder; the later tests go through a running session, where the shell's services
// fill the messages and the server writes the layout. In those, frames have to run between a
// request and the check of the file it leads to.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    // A tm counts years from 1900 and months from 0, so July 2026 is stored as 126 and 6.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

TEST(SaveTextsTest, NamesSortInTimeOrderAndDescriptionsUseTheTwelveHourClock) {
    struct Case {
        std::tm _time;
        bool _freeBuild;
        float _cash;
        const char* _path;
        const char* _description;
    };
    // Half past midnight is 003005 in the file name, which keeps the 24-hour clock, but 12:30:05
    // AM in the description. The remaining cash is added only outside free build, and also when it
    // is zero or negative.
    const Case cases[] = {
        {LocalTime(2026, 7, 4, 12, 30, 5), true, 99999, "../Saves/20260704123005.sav",
         "Layout Created on 07/04/26 at 12:30:05 PM"},
        {LocalTime(2026, 12, 19, 0, 30, 5), true, 0, "../Saves/20261219003005.sav",
         "Layout Created on 12/19/26 at 12:30:05 AM"},
        {LocalTime(2031, 1, 2, 13, 0, 0), false, 12.5f, "../Saves/20310102130000.sav",
         "Layout Created on 01/02/31 at 01:00:00 PM - $12.50 Remaining"},
        {LocalTime(2026, 3, 9, 23, 59, 59), false, 0, "../Saves/20260309235959.sav",
         "Layout Created on 03/09/26 at 11:59:59 PM - $0.00 Remaining"},
        {LocalTime(2026, 3, 9, 11, 5, 9), false, -3.5f, "../Saves/20260309110509.sav",
         "Layout Created on 03/09/26 at 11:05:09 AM - $-3.50 Remaining"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._path);
        const SaveTexts texts = MakeSaveTexts(c._time, c._freeBuild, c._cash);
        EXPECT_STREQ(texts._path, c._path);
        EXPECT_STREQ(texts._description, c._description);
    }
    // Money of any size stays inside the description.
    const SaveTexts huge = MakeSaveTexts(LocalTime(2026, 1, 1, 0, 0, 0), false, 3.0e38f);
    // With two decimals 3.0e38 takes 42 characters. The length must stay below the size to leave
    // room for the terminator, and finding the closing word shows that the end was not cut off.
    EXPECT_LT(std::strlen(huge._description), SAVE_TEXT_SIZE);
    EXPECT_NE(std::string(huge._description).find("Remaining"), std::string::npos);
}

class ProgressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/ferrolan-progress-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        _file = (_folder / "mission.usr").string();
    }
    void TearDown() override { fs::remove_all(_folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it. Binary mode keeps the line ends as given.
    void Write(const std::string& text) { std::ofstream(_file, std::ios::binary) << text; }

    fs::path _folder;
    std::string _file;
    uint8_t _flags[COMPLETED_FLAG_COUNT];
};

TEST_F(ProgressFileTest, FifoInPlaceOfTheFileReadsAsNotCompletedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
    // here.
    FifoTrap fifo(_file);
    ASSERT_TRUE(fifo.Made());
    // 7 is neither of the values a read may leave, so an entry that the read skipped shows up in
    // the check.
    std::memset(_flags, 7, sizeof _flags);
    ReadProgressFlags(_file.c_str(), _flags, COMPLETED_FLAG_COUNT);
    EXPECT_FALSE(fifo.Sprung()) << "the progress file was waited for";
    EXPECT_EQ(std::count(_flags, _flags + COMPLETED_FLAG_COUNT, 0), COMPLETED_FLAG_COUNT);
}

TEST_F(ProgressFileTest, OnlyLinesThatStartWithTheNumberOneCount) {
    // The number at the start of the line decides, not its first character: 01, a 1 after a space
    // and +1 all count, while 11 and -1 do not. Text after the number is ignored, and an empty
    // line is 0.
    Write("1\n0\n01\n1\r\n 1\n2\n11\nx1\n-1\n+1\n\n1 and more\n");
    std::memset(_flags, 7, sizeof _flags);
    ReadProgressFlags(_file.c_str(), _flags, COMPLETED_FLAG_COUNT);
    const uint8_t expected[] = {1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1};
    for (int i = 0; i < COMPLETED_FLAG_COUNT; ++i) {
        EXPECT_EQ(_flags[i], i < 12 ? expected[i] : 0) << "line " << i;
    }
}

TEST_F(ProgressFileTest, MissingShortOrDamagedFilesReadAsNotCompleted) {
    // The binary text needs its length of 6 spelled out, because it holds a zero byte that would
    // otherwise end the string.
    const std::pair<const char*, std::string> files[] = {
        {"no file", ""},
        {"five lines", "1\n1\n1\n1\n1"},
        {"binary", std::string("\x01\xff\x00\x31\n1", 6)},
        {"one long line", std::string(200, '1') + "\n1\n"},
    };
    for (const auto& [what, text] : files) {
        SCOPED_TRACE(what);
        fs::remove(_file);
        if (std::string(what) != "no file") {
            Write(text);
        }
        std::memset(_flags, 7, sizeof _flags);
        ReadProgressFlags(_file.c_str(), _flags, COMPLETED_FLAG_COUNT);
        for (int i = 0; i < COMPLETED_FLAG_COUNT; ++i) {
            // For the binary and the overlong text only this much is required: each entry was
            // overwritten and holds 0 or 1.
            ASSERT_LE(_flags[i], 1) << "line " << i;
        }
        if (std::string(what) == "five lines") {
            // The fifth line has no line end and still counts; the sixth does not exist and reads
            // as 0.
            EXPECT_EQ(_flags[4], 1);
            EXPECT_EQ(_flags[5], 0);
        }
        if (std::string(what) == "no file") {
            EXPECT_EQ(std::count(_flags, _flags + COMPLETED_FLAG_COUNT, 0), COMPLETED_FLAG_COUNT);
        }
    }
}

TEST_F(ProgressFileTest, WritingGivesFortyOneLinesThatReadBack) {
    uint8_t flags[COMPLETED_FLAG_COUNT] = {};
    flags[0] = 1;
    flags[12] = 5; // any non-zero flag is written as completed
    flags[40] = 1;
    WriteProgressFlags(_file.c_str(), flags, COMPLETED_FLAG_COUNT);
    std::ifstream in(_file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each flag takes three bytes, a digit and \r\n, which makes 123 bytes in all.
    ASSERT_EQ(text.size(), 41u * 3);
    EXPECT_EQ(text.substr(0, 6), "1\r\n0\r\n");
    ReadProgressFlags(_file.c_str(), _flags, COMPLETED_FLAG_COUNT);
    EXPECT_EQ(_flags[0], 1);
    EXPECT_EQ(_flags[12], 1);
    EXPECT_EQ(_flags[40], 1);
    EXPECT_EQ(_flags[1], 0);
    // A folder that does not exist: nothing is written and nothing fails.
    WriteProgressFlags((_folder / "none" / "mission.usr").c_str(), flags, COMPLETED_FLAG_COUNT);
}

using ProgressTest = ShellFixture;

TEST_F(ProgressTest, TheShellReadsAndWritesTheProgressOfItsLandscapes) {
    _session.Game().Write("scripts/mission.usr", "1\r\n0\r\n0\r\n1\r\n");
    _services->ReadMissionProgress();
    EXPECT_EQ(_services->IsCompleted(0), 1);
    EXPECT_EQ(_services->IsCompleted(3), 1);
    EXPECT_EQ(_services->IsCompleted(4), 0);
    // The last valid index is 40, so 41 and -1 are outside the table and read as not completed.
    EXPECT_EQ(_services->IsCompleted(41), 0);
    EXPECT_EQ(_services->IsCompleted(-1), 0);
    _services->SetCompleted(41, 1); // outside the table: not kept
    _services->SetCompleted(12, 1);

    // Leaving a world writes the file.
    Enter();
    _session.Client().LeaveGame();
    // Leaving is carried out by the frames that follow, so the file is read only after them.
    _session.Frames(2);
    const std::string text = _session.Game().Read("scripts/mission.usr").value_or("");
    ASSERT_EQ(text.size(), 41u * 3);
    EXPECT_EQ(text.substr(0, 12), "1\r\n0\r\n0\r\n1\r\n");
    // Flag 12 starts at byte 36. It was set in memory and is written along with the flags read
    // from the file earlier.
    EXPECT_EQ(text.substr(12 * 3, 3), "1\r\n");
}

TEST_F(ProgressTest, ASaveRequestCarriesItsFieldsInOrderAndTheServerWritesTheLayout) {
    Enter();
    _services->SetLandscape(2);
    // Outside free build the description ends with the cash, which the pattern below expects as
    // $250.50.
    _services->SetFreeBuild(0);
    _services->SetCash(250.5f);
    _session.ClearSent();
    _engineShell->OnCommandOn(56);
    ByteMessage save = LastSent(MSG_SAVE_LAYOUT);
    char path[256] = {}, description[256] = {};
    save.ReadString(path, sizeof path);
    save.ReadString(description, sizeof description);
    EXPECT_EQ(save.ReadDWord(), 2u);
    EXPECT_EQ(save.ReadDWord(), 0u);
    EXPECT_EQ(save.ReadFloat(), 250.5f);
    EXPECT_TRUE(save.AtEnd());
    // The path comes from the clock, so only its form can be checked: 20 and twelve more digits.
    EXPECT_TRUE(std::regex_match(path, std::regex(R"(\.\./Saves/20\d{12}\.sav)"))) << path;
    EXPECT_TRUE(std::regex_match(description, std::regex(R"(Layout Created on \d\d/\d\d/\d\d at )"
                                                         R"(\d\d:\d\d:\d\d [AP]M - \$250\.50 Remaining)")))
        << description;

    // The server writes it under Saves/ and answers with the saved notice.
    _session.Frames(3);
    // Dropping the leading ../ turns the path sent into one relative to the game folder, which
    // Read takes.
    const std::string file = std::string(path).substr(3);
    const std::optional<std::string> written = _session.Game().Read(file);
    ASSERT_TRUE(written.has_value()) << file;
    // The size has to be checked first, since the copy below reads a whole header from the text.
    ASSERT_GE(written->size(), sizeof(SaveFileHeader));
    SaveFileHeader header;
    std::memcpy(&header, written->data(), sizeof header);
    EXPECT_EQ(std::memcmp(header._magic, SAVE_MAGIC, 11), 0);
    EXPECT_EQ(header._landscapeIndex, 2);
    EXPECT_EQ(header._mode, 0);
    EXPECT_STREQ(header._description, description);
}

// The path must arrive just as it was given, with nothing after it. No world is entered first, and
// only the message is checked, not a load.
TEST_F(ProgressTest, ALoadRequestNamesTheFile) {
    _session.ClearSent();
    _services->RequestLoadLayout("../Saves/20260101000000.sav");
    char path[256] = {};
    ByteMessage load = LastSent(MSG_LOAD_LAYOUT);
    load.ReadString(path, sizeof path);
    EXPECT_STREQ(path, "../Saves/20260101000000.sav");
    EXPECT_TRUE(load.AtEnd());
}

} // namespace
