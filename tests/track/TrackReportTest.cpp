// The bill of materials page: the whole page for a small layout, rows, picture numbers, the
// twelve-hour clock, and the file it is written to.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"
#include "object/track/TrackReport.h"
#include "object/track/TrackReportSettings.h"

namespace {

// Compares the track report's HTML with text written out here, first in memory and then through
// the file a layout writes. The in-memory tests turn type ids into a piece list with PageFor and
// pass a time built by At, so their output does not depend on the real clock. ExpectedRow and
// ExpectedLogo rebuild the repeated markup, and F holds the font tag they share. The file tests
// run in a temporary folder tree, mostly with the report's clock replaced by FixedClock, and read
// the page back with ReadPage.
std::tm At(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 126; // 2026
    t.tm_mon = 2;    // March
    t.tm_mday = 5;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Pieces are appended in the order of the ids given, so a caller can scramble them to show that
// the rows do not follow the laying order. The page comes back as a string of its own and does not
// depend on the local list.
std::string PageFor(std::initializer_list<int32_t> types, int32_t picture, const std::tm& when) {
    TrackPieceList list;
    list._ownsPieces = 1;
    for (int32_t type : types) {
        list.Append(MakeTrackPiece(type, {}));
    }
    return TrackReportPage(list, picture, when);
}

// The search resumes one character after the start of the last match, so overlapping matches count
// separately: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Being a std::string and not a literal lets it be joined to literals with +. The closing font tag
// is written out wherever this is used.
const std::string F = "<font face=\"Courier New\">";

// Covers the row from its opening to its closing tag, so one find checks text, count, price and
// total together. Price and total come in as finished text and are not multiplied here, which
// keeps the expected sums independent: 3 pieces at "$3.50" are stated as "$10.50".
std::string ExpectedRow(const std::string& text, int count, const std::string& price,
                        const std::string& total) {
    return "<tr><td width=\"75%\">" + F + text + "</font></td><td><p align=\"center\">" + F +
           std::to_string(count) + "</font></td><td><p align=\"right\">" + F + price +
           "</font></td><td width=\"25%\"><p align=\"right\">" + F + total + "</font></td></tr>";
}

// The linked picture sits between two edge images, and the widths 17 + 93 + 17 add up to 127, the
// width of the top, break and bottom images in the same column.
std::string ExpectedLogo(const std::string& address, const std::string& logo) {
    return "<img border=\"0\" src=\"./images/left.gif\" width=\"17\" height=\"98\"><A HREF=\"" + address +
           "\"><img border=\"0\" src=\"./images/" + logo +
           "\" width=\"93\" height=\"98\"></A><img border=\"0\" src=\"./images/right.gif\" width=\"17\" "
           "height=\"98\"><br>";
}

// The mirrored curve lies between the straights in the input, so the test also shows that equal
// pieces are gathered into one row. Three straights make 3 x 3.50 = 10.50, the curve adds 3.50,
// and the grand total is 14.00. Hour 14 must read as 02 PM, and picture 0 must give m06.
TEST(TrackReport, WholePageForThreeStraightsAndAMirroredCurve) {
    // Stands between two logos. After the last logo the bottom image follows directly, so there
    // are two breaks for three logos.
    const std::string br = "<img border=\"0\" src=\"./images/break.jpg\" width=\"127\" height=\"6\"><br>";
    // The three addresses and the rights notice are taken from the settings header, so editing
    // them there does not fail this test. The remaining markup is spelled out, and a change of a
    // single character in it does.
    const std::string expected =
        "<html><head><meta name=\"GENERATOR\" content=\"Microsoft FrontPage 5.0\"><meta name=\"ProgId\" "
        "content=\"FrontPage.Editor.Document\"><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1252\"><title>Layout Track Requirements</title></head><body><div align=\"left\">"
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
        "bordercolor=\"#111111\" width=\"1%\" id=\"AutoNumber1\" bordercolorlight=\"#FFFFFF\" "
        "bordercolordark=\"#FFFFFF\"><tr><td width=\"0%\" align=\"left\" valign=\"top\"><img border=\"0\" "
        "src=\"./images/head1.gif\" width=\"127\" height=\"195\"></td><td width=\"100%\" align=\"left\" "
        "valign=\"top\"><img border=\"0\" src=\"./images/head2.gif\" width=\"674\" "
        "height=\"195\"></td></tr><tr>"
        "<td width=\"0%\" align=\"left\" valign=\"top\" bgcolor=\"#909090\"><img border=\"0\" "
        "src=\"./images/top.gif\" width=\"127\" height=\"19\"><br>" +
        ExpectedLogo(REPORT_PUBLISHER_ADDRESS, "pub.gif") + br +
        ExpectedLogo(REPORT_DEVELOPER_ADDRESS, "vl.gif") + br +
        ExpectedLogo(REPORT_BRAND_ADDRESS, "qrb.gif") +
        "<img border=\"0\" src=\"./images/bottom.jpg\" width=\"127\" height=\"96\"><br><br>&nbsp;</td>"
        "<td width=\"100%\" align=\"left\" valign=\"top\"><div align=\"left\"><table border=\"0\" "
        "cellpadding=\"4\" cellspacing=\"0\" style=\"border-collapse: collapse\" bordercolor=\"#111111\" "
        "width=\"100%\" id=\"AutoNumber2\"><tr><td width=\"100%\" align=\"left\" valign=\"top\"><div "
        "align=\"left\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: "
        "collapse\" bordercolor=\"#111111\" width=\"100%\" id=\"AutoNumber3\"><tr><td width=\"50%\"><p "
        "align=\"center\"><b><font face=\"Courier New\" size=\"5\">Track Requirements<br>For Layout</font>"
        "</b></td><td width=\"50%\" align=\"right\" valign=\"top\"><img border=\"0\" "
        "src=\"./images/m06.jpg\" width=\"300\" height=\"250\"></td></tr></table></div><p align=\"center\">" +
        F +
        "Layout Created on 03/05/26 at 02:07:09 PM</font></p><div align=\"left\"><table border=\"1\" "
        "cellspacing=\"0\" style=\"border-collapse: collapse\" bordercolor=\"#111111\" width=\"100%\" "
        "id=\"AutoNumber4\" cellpadding=\"2\"><tr><td width=\"25%\">" +
        F + "Item</font></td><td width=\"25%\">" + F + "Quantity</font></td><td width=\"25%\">" + F +
        "Price (Each)</font></td><td width=\"25%\">" + F + "Total</font></td></tr>" +
        ExpectedRow("Duravel(r) 10 inch Track Section.", 3, "$3.50", "$10.50") +
        ExpectedRow("Duravel(r) O-31 Curved Track Section.", 1, "$3.50", "$3.50") +
        "<tr><td width=\"75%\" colspan=\"3\"><p align=\"right\">" + F +
        "Grand Total</font></td><td width=\"50%\"><p align=\"right\">" + F +
        "$14.00</font></td></tr></table></div><p align=\"center\">" + F +
        "Prices are in US Dollars and are to be used as a rough guide only.<br>Please contact Corvessa for "
        "actual prices.</font></p><p align=\"center\">" +
        F + REPORT_RIGHTS_NOTICE + "</font></td></tr></table></div></td></tr></table></div></body></html>";
    const std::string page =
        PageFor({TRACK_STRAIGHT_10, TRACK_CURVE_FLIP, TRACK_STRAIGHT_10, TRACK_STRAIGHT_10}, 0, At(14, 7, 9));
    EXPECT_EQ(page, expected);
    // The expected text contains constants from the settings header, so equality alone would
    // accept a line break inside one of them. These two checks demand a page on a single line.
    EXPECT_EQ(page.find('\n'), std::string::npos);
    EXPECT_EQ(page.find('\r'), std::string::npos);
}

TEST(TrackReport, EmptyLayoutHasOnlyTheHeadingAndAZeroTotal) {
    const std::string page = PageFor({}, 7, At(9, 0, 0));
    // The search text runs on into the font tag because the grand total row also opens with a 75%
    // cell. That cell continues with a colspan, so it is not counted as an item row.
    EXPECT_EQ(Count(page, "<tr><td width=\"75%\"><font"), 0u);
    EXPECT_NE(page.find("Grand Total</font></td><td width=\"50%\"><p align=\"right\">" + F + "$0.00</font>"),
              std::string::npos);
    EXPECT_NE(page.find(F + "Item</font>"), std::string::npos);
}

// Seven pieces of seven types give five rows, because a curve and its mirror image count as the
// same item, and so do the two half curves. The rows must come out in a fixed order whatever the
// order of laying, and 7 x 3.50 gives the total of 24.50.
TEST(TrackReport, MirroredTypesShareARowAndRowsKeepTheirOrder) {
    const std::string page = PageFor({TRACK_HALF_CURVE_FLIP, TRACK_CURVE, TRACK_STRAIGHT_35, TRACK_HALF_CURVE,
                                      TRACK_CURVE_FLIP, TRACK_STRAIGHT_55, TRACK_STRAIGHT_425},
                                     0, At(9, 0, 0));
    const std::string rows[] = {
        ExpectedRow("Duravel(r) 5.5 inch Track Section.", 1, "$3.50", "$3.50"),
        ExpectedRow("Duravel(r) 4.25 inch Track Section.", 1, "$3.50", "$3.50"),
        ExpectedRow("Duravel(r) 3.5 inch Track Section.", 1, "$3.50", "$3.50"),
        ExpectedRow("Duravel(r) O-31 Curved Track Section.", 2, "$3.50", "$7.00"),
        ExpectedRow("Duravel(r) O-31 Half Curve Track.", 2, "$3.50", "$7.00"),
    };
    // Zero works as the starting point because the page opens with its html tag, so even the first
    // row is found at a later position.
    size_t last = 0;
    for (const auto& row : rows) {
        const size_t at = page.find(row);
        // This has to stop the test: npos is the largest size_t, so a missing row would pass the
        // order check below and then spoil the comparison for the next row.
        ASSERT_NE(at, std::string::npos) << row;
        EXPECT_GT(at, last);
        last = at;
    }
    // A type with no pieces in the layout gets no row, not a row with quantity zero.
    EXPECT_EQ(page.find("10 inch"), std::string::npos);
    EXPECT_NE(page.find("$24.50</font>"), std::string::npos);
}

// Numbers from the range 1 to 20 name their own image with two digits, so 7 gives m07. Above that,
// 20 is taken off: 21 gives m01 and 23 gives m03. Zero is a case of its own and gives m06.
TEST(TrackReport, PictureNumberPicksTheLandscapeImage) {
    const struct {
        int32_t picture;
        const char* image;
    } cases[] = {{0, "m06"}, {7, "m07"}, {20, "m20"}, {21, "m01"}, {23, "m03"}, {12, "m12"}};
    for (const auto& c : cases) {
        const std::string page = PageFor({}, c.picture, At(9, 0, 0));
        // The width of 300 is part of the search text, which ties the match to the landscape
        // picture and not to some other image on the page.
        EXPECT_NE(page.find(std::string("src=\"./images/") + c.image + ".jpg\" width=\"300\""),
                  std::string::npos)
            << c.picture;
    }
}

// Midnight and noon are the cases where a plain remainder by 12 would print 00: hour 0 must read
// 12 AM and hour 12 must read 12 PM. One second before noon is still AM, and single digits are
// padded to two.
TEST(TrackReport, TimeReadsOnATwelveHourClock) {
    const struct {
        int hour, minute, second;
        const char* text;
    } cases[] = {{0, 30, 0, "12:30:00 AM"},   {12, 15, 0, "12:15:00 PM"}, {13, 5, 0, "01:05:00 PM"},
                 {11, 59, 59, "11:59:59 AM"}, {23, 0, 1, "11:00:01 PM"},  {1, 2, 3, "01:02:03 AM"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrackReportTime(At(c.hour, c.minute, c.second)), c.text);
    }
}

// Runs the report from a Bin folder beside an html folder (or none), as the game lays them out.
class TrackReportFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name go into the folder name, so tests running at the same
        // time do not write into one another's folders.
        _root = std::filesystem::temp_directory_path() /
                ("track_report_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_root / "Bin");
        // Has to be read before the change of folder below, since TearDown goes back to it.
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(_root / "Bin");
        // The report uses local time, so the zone is pinned to UTC to make the expected hours hold
        // on any machine. The call to tzset makes the C library take up the new value.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // The working folder is restored before the tree is deleted, because the process would
    // otherwise stand in a folder that no longer exists. The clock is set through a free function
    // and not held by the fixture, so it is cleared here for the tests that follow.
    void TearDown() override {
        SetTrackReportClock(nullptr);
        std::filesystem::current_path(_previous);
        std::filesystem::remove_all(_root);
    }
    // Binary mode keeps the bytes as they were written. If the file is missing the result is an
    // empty string, so a test fails on its comparison and not on an exception.
    std::string ReadPage() {
        std::ifstream in(_root / "html" / "traintrack.html", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path _root, _previous;
};

// The fixed clock of these tests.
std::time_t g_fixedTime = 0;
// Reads the global at each call, so a test can move the time by assigning g_fixedTime without
// setting the clock again.
std::time_t FixedClock() {
    return g_fixedTime;
}

TEST_F(TrackReportFile, WritesThePageWithTheClockAndReplacesAnOldOne) {
    std::filesystem::create_directories(_root / "html");
    // The stream is a temporary and closes at the end of this statement, so the old content is on
    // disk before the report is written.
    std::ofstream(_root / "html" / "traintrack.html") << std::string(20000, 'x');
    g_fixedTime = 1772670600; // 2026-03-05 00:30:00 UTC
    SetTrackReportClock(FixedClock);
    TrackLayout layout;
    layout._pieces._ownsPieces = 1;
    layout._pieces.Append(MakeTrackPiece(TRACK_STRAIGHT_10, {}));
    layout.WriteTrackReport(23, 5);
    const std::string page = ReadPage();
    // Converts the same fixed time in the same zone, so the expected page carries the creation
    // line that the file should have. Comparing with TrackReportPage leaves the markup to the
    // tests above and checks the writing itself.
    std::tm when{};
    localtime_r(&g_fixedTime, &when);
    EXPECT_EQ(page, TrackReportPage(layout._pieces, 23, when)) << "the old, longer page is replaced whole";
    EXPECT_NE(page.find("\xA9"), std::string::npos) << "the rights notice is in Windows-1252";
}

TEST_F(TrackReportFile, CreationLineReadsTheLocalClockOnATwelveHourDial) {
    std::filesystem::create_directories(_root / "html");
    SetTrackReportClock(FixedClock);
    const struct {
        std::time_t time;
        const char* line;
    } cases[] = {
        {1772670600, "Layout Created on 03/05/26 at 12:30:00 AM"}, // 00:30
        {1772712900, "Layout Created on 03/05/26 at 12:15:00 PM"}, // 12:15
        {1772715900, "Layout Created on 03/05/26 at 01:05:00 PM"}, // 13:05
    };
    // An empty layout will do, since the creation line does not depend on the pieces.
    TrackLayout layout;
    for (const auto& c : cases) {
        g_fixedTime = c.time;
        layout.WriteTrackReport(0, 0);
        EXPECT_NE(ReadPage().find(c.line), std::string::npos) << c.line;
    }
}

// SetUp creates Bin alone, so the target folder is missing here. The call must return quietly and
// must not create it.
TEST_F(TrackReportFile, NoHtmlFolderMeansNoFileAndNoFolderCreated) {
    TrackLayout layout;
    layout.WriteTrackReport(0, 0);
    EXPECT_FALSE(std::filesystem::exists(_root / "html"));
}

} // namespace
