/*
 * Runs the display driver check against a temporary system folder and compares the message boxes
 * and program launches that the headless platform records. The fixture points FERROLAN_SYSTEM_DIR
 * at that folder and puts an installer in place; a test then decides whether a driver file exists
 * and how old it is, queues the answer to the coming box and calls Check. The answer has to be
 * queued first, because the box is shown and answered inside that call. The records are shared by
 * the whole process, so they are reset before and after a test.
 */
#include "tools/drivercheck/DriverCheck.h"
#include "FilesFixture.h"
#include "platform/platform.h"

#include <sys/stat.h>

namespace {

using namespace drivercheck;

class DriverCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseBackend(platform::BackendKind::Headless);
        platform::ResetForTests();
        platform::RecordShellInsteadOfRunning(true);
        std::filesystem::create_directory(_folder / "system");
        setenv("FERROLAN_SYSTEM_DIR", (_folder / "system").c_str(), 1);
        // The installer sits in the current folder.
        _folder.Write(InstallerFile, "#!/bin/sh\n");
        chmod((_folder / InstallerFile).c_str(), 0755);
    }
    void TearDown() override {
        unsetenv("FERROLAN_SYSTEM_DIR");
        platform::ResetForTests();
    }
    // Puts a driver file in the system folder and gives it a creation time in Unix seconds. A test
    // that does not call this has no driver file and gets the missing verdict.
    void Driver(int64_t createdUnix) {
        _folder.Write("system/nv4_disp.dll", "driver");
        platform::OverrideCreationTime(_folder / "system/nv4_disp.dll", createdUnix);
    }
    int Check() { return CheckDisplayDriver(nullptr, nullptr, const_cast<char*>(""), SW_SHOW); }

    TempFolder _folder;
};

struct VerdictCase {
    const char* name;
    int64_t created; // 0: no driver file
    int answer;
    const char* text;
    UINT style;
    bool installerOpened;
};

class DriverVerdicts : public DriverCheckTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(DriverVerdicts, ShowTheirBoxAndOpenTheInstallerOnYes) {
    const VerdictCase& c = GetParam();
    if (c.created) {
        Driver(c.created);
    }
    platform::QueueMessageBoxAnswer(c.answer);
    EXPECT_EQ(Check(), 0);
    const auto& boxes = platform::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "Ferrolan");
    EXPECT_EQ(boxes[0].type, c.style);
    const auto& shell = platform::ShellRequests();
    // Ends the test when the count is wrong, so shell[0] below is read only when a launch was
    // recorded.
    ASSERT_EQ(shell.size(), c.installerOpened ? 1u : 0u);
    if (c.installerOpened) {
        EXPECT_EQ(shell[0].file, "29.42_winxp.exe");
        EXPECT_EQ(shell[0].parameters, "");
        EXPECT_EQ(shell[0].directory, "");
        EXPECT_EQ(shell[0].program, _folder / "29.42_winxp.exe");
    }
}

constexpr UINT WARNING = MB_YESNO | MB_ICONWARNING;
// Sixty seconds before the next constant, so the pair pins the change of verdict to that one
// minute: 1020211140 is still out of date, 1020211200 is sufficient.
constexpr int64_t LAST_SECOND_OF_APRIL_2002 = 1020211140; // 2002-04-30 23:59 UTC
constexpr int64_t FIRST_OF_MAY_2002 = 1020211200;         // 2002-05-01 00:00 UTC

INSTANTIATE_TEST_SUITE_P(
    Verdicts, DriverVerdicts,
    ::testing::Values(
        VerdictCase{"missingYes", 0, IDYES, MissingDriverText, WARNING | MB_DEFBUTTON2, true},
        VerdictCase{"missingNo", 0, IDNO, MissingDriverText, WARNING | MB_DEFBUTTON2, false},
        VerdictCase{"lastMinuteOfAprilYes", LAST_SECOND_OF_APRIL_2002, IDYES, OutOfDateText, WARNING, true},
        VerdictCase{"lastMinuteOfAprilNo", LAST_SECOND_OF_APRIL_2002, IDNO, OutOfDateText, WARNING, false},
        VerdictCase{"december2001", 1007164800, IDNO, OutOfDateText, WARNING, false},
        VerdictCase{"firstOfMay", FIRST_OF_MAY_2002, IDOK, SufficientText, MB_OK, false},
        VerdictCase{"someMonthOf2003", 1055000000, IDOK, SufficientText, MB_OK, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverCheckTest, SufficientTextNamesTheDriverMakersAddress) {
    std::string text = SufficientText;
    // With position 0, rfind can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(
        text.rfind("Your nVidia Drivers appear to be sufficient to run Ferrolan.\n\nIf you experience any "
                   "difficulties please download the Latest Detonator\nDrivers from the nVidia website (",
                   0),
        0u);
    EXPECT_NE(text.find(") for your Operating\nSystem."), std::string::npos);
}

TEST_F(DriverCheckTest, SystemFolderThatDoesNotFitGivesTheErrorBoxOnly) {
    // Too long by itself, and long enough that the file name no longer fits.
    for (size_t length : {300u, 250u}) {
        // Drops the box of the round before, which would otherwise make the count below 2.
        platform::ClearRecords();
        // The path has exactly length characters, slash included. At 250, a separator and the 12
        // characters of nv4_disp.dll bring it to 263.
        std::string dir = "/" + std::string(length - 1, 'd');
        setenv("FERROLAN_SYSTEM_DIR", dir.c_str(), 1);
        EXPECT_EQ(Check(), 0);
        const auto& boxes = platform::MessageBoxesShown();
        ASSERT_EQ(boxes.size(), 1u) << length;
        EXPECT_EQ(boxes[0].text, "Driver Verification");
        EXPECT_EQ(boxes[0].caption, "An Unknown Error has Occurred");
        EXPECT_EQ(boxes[0].type, MB_ICONERROR);
        EXPECT_TRUE(platform::ShellRequests().empty());
    }
}

// The path exists here, so existence alone must not count as a driver.
TEST_F(DriverCheckTest, ADriverFolderInPlaceOfTheFileCountsAsMissing) {
    std::filesystem::create_directory(_folder / "system/nv4_disp.dll");
    platform::QueueMessageBoxAnswer(IDNO);
    Check();
    ASSERT_EQ(platform::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxesShown()[0].text, MissingDriverText);
}

} // namespace
