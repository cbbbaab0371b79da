/*
 * Counts the laid pieces by report row, prices them and writes the result as one HTML page.
 * TrackReportPage makes one walk over the list and then lets Head, Title and Table append to a
 * single PageWriter. They must run in that order, because each leaves tags open that a later one
 * closes. WriteTrackReport supplies the local time from a replaceable clock and saves the finished
 * text to disk.
 */
#include "object/track/TrackReport.h"

#include <cstdio>

#include "object/track/TrackLayout.h"
#include "object/track/TrackPiece.h"
#include "object/track/TrackPieceList.h"
#include "object/track/TrackReportSettings.h"

namespace {

// Has to cover every _reportRow in the track type table, which runs from 0 to 5, since that value
// indexes the rows unchecked.
constexpr int REPORT_ROWS = 6;
constexpr int DEFAULT_PICTURE = 6;
constexpr int PICTURE_WRAP = 20;
constexpr const char* FONT = "Courier New";

// Indexed by _reportRow. A curve and its flipped form share a row, so eight types fit in six
// texts.
constexpr const char* ROW_TEXTS[REPORT_ROWS] = {
    "Duravel(r) 10 inch Track Section.",     "Duravel(r) 5.5 inch Track Section.",
    "Duravel(r) 4.25 inch Track Section.",   "Duravel(r) 3.5 inch Track Section.",
    "Duravel(r) O-31 Curved Track Section.", "Duravel(r) O-31 Half Curve Track.",
};

// A row without pieces keeps price 0, which is not shown because the table skips it.
struct ReportRow {
    int32_t _count = 0;
    float _price = 0.0f;
    float _total = 0.0f;
};

std::time_t SystemClock() {
    return std::time(nullptr);
}
// Never null: the setter puts SystemClock back when it is given null, so the report can call it
// without a test.
std::time_t (*g_reportClock)() = SystemClock;

// The format must take exactly one double. Text beyond 63 characters would be cut, not overrun the
// buffer.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The page is built from pieces; one that opens a font face gets the face and the tag's end.
class PageWriter {
public:
    void Piece(const char* text) { _page += text; }
    void Piece(const std::string& text) { _page += text; }
    // The text must end inside an open face attribute, right after its quote; this adds the font
    // name, the closing quote and the bracket.
    void FontPiece(const char* text) {
        _page += text;
        _page += FONT;
        _page += "\">";
    }
    // Hands out the string itself so that the finished page can be moved out.
    std::string& Page() { return _page; }

private:
    std::string _page;
};

void LogoBlock(PageWriter& w, const char* address, const char* logo, bool breakAfter) {
    w.Piece("<img border=\"0\" src=\"./images/left.gif\" width=\"17\" height=\"98\">");
    w.Piece("<A HREF=\"");
    w.Piece(address);
    w.Piece("\">");
    w.Piece(std::string("<img border=\"0\" src=\"./images/") + logo + "\" width=\"93\" height=\"98\">");
    w.Piece("</A>");
    w.Piece("<img border=\"0\" src=\"./images/right.gif\" width=\"17\" height=\"98\"><br>");
    if (breakAfter) {
        w.Piece("<img border=\"0\" src=\"./images/break.jpg\" width=\"127\" height=\"6\"><br>");
    }
}

// Leaves the outer div, its table and the second row open. Title puts its cell into that row, and
// the last line of Table closes them all.
void Head(PageWriter& w) {
    w.Piece("<html><head><meta name=\"GENERATOR\" content=\"Microsoft FrontPage 5.0\"><meta name=\"ProgId\" "
            "content=\"FrontPage.Editor.Document\"><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=windows-1252\">");
    w.Piece("<title>");
    w.Piece("Layout Track Requirements");
    w.Piece("</title>");
    w.Piece("</head><body><div align=\"left\"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
            "style=\"border-collapse: collapse\" bordercolor=\"#111111\" width=\"1%\" id=\"AutoNumber1\" "
            "bordercolorlight=\"#FFFFFF\" bordercolordark=\"#FFFFFF\">");
    w.Piece("<tr><td width=\"0%\" align=\"left\" valign=\"top\">");
    w.Piece("<img border=\"0\" src=\"./images/head1.gif\" width=\"127\" height=\"195\"></td>");
    w.Piece("<td width=\"100%\" align=\"left\" valign=\"top\"><img border=\"0\" src=\"./images/head2.gif\" "
            "width=\"674\" height=\"195\"></td></tr><tr>");
    w.Piece("<td width=\"0%\" align=\"left\" valign=\"top\" bgcolor=\"#909090\">");
    w.Piece("<img border=\"0\" src=\"./images/top.gif\" width=\"127\" height=\"19\"><br>");
    LogoBlock(w, REPORT_PUBLISHER_ADDRESS, "pub.gif", true);
    LogoBlock(w, REPORT_DEVELOPER_ADDRESS, "vl.gif", true);
    // The last logo takes no break image, as the bottom image follows it directly.
    LogoBlock(w, REPORT_BRAND_ADDRESS, "qrb.gif", false);
    w.Piece("<img border=\"0\" src=\"./images/bottom.jpg\" width=\"127\" height=\"96\"><br><br>&nbsp;</td>");
}

void Title(PageWriter& w, int32_t picture, const std::tm& now) {
    w.Piece("<td width=\"100%\" align=\"left\" valign=\"top\"><div align=\"left\"><table border=\"0\" "
            "cellpadding=\"4\" cellspacing=\"0\" style=\"border-collapse: collapse\" bordercolor=\"#111111\" "
            "width=\"100%\" id=\"AutoNumber2\">");
    w.Piece("<tr><td width=\"100%\" align=\"left\" valign=\"top\"><div align=\"left\"><table border=\"0\" "
            "cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" bordercolor=\"#111111\" "
            "width=\"100%\" id=\"AutoNumber3\">");
    // Written out by hand because this tag still needs a size after the face, and FontPiece would
    // close it too early.
    w.Piece("<tr><td width=\"50%\"><p align=\"center\"><b><font face=\"");
    w.Piece(FONT);
    w.Piece("\" size=\"5\">");
    w.Piece("Track Requirements<br>For Layout");
    w.Piece("</font></b></td><td width=\"50%\" align=\"right\" valign=\"top\">");
    w.Piece("<img border=\"0\" src=\"");
    // 0 selects picture 6, 1 to 20 stand for themselves, and higher numbers drop by 20 once: 23
    // gives m03.jpg, while 45 gives m25.jpg.
    const int n = picture == 0 ? DEFAULT_PICTURE : picture > PICTURE_WRAP ? picture - PICTURE_WRAP : picture;
    char text[64];
    std::snprintf(text, sizeof text, "./images/m%02d.jpg\" ", n);
    w.Piece(text);
    w.Piece("width=\"300\" height=\"250\"></td>");
    w.FontPiece("</tr></table></div><p align=\"center\"><font face=\"");
    char date[32];
    // tm_mon counts from 0 and tm_year from 1900, so March 5, 2026 (2, 5, 126) prints as 03/05/26.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", now.tm_mon + 1, now.tm_mday, now.tm_year % 100);
    w.Piece(std::string("Layout Created on ") + date + " at " + TrackReportTime(now));
    w.Piece("</font></p><div align=\"left\"><table border=\"1\" cellspacing=\"0\" style=\"border-collapse: "
            "collapse\" bordercolor=\"#111111\" width=\"100%\" id=\"AutoNumber4\" cellpadding=\"2\">");
}

void Table(PageWriter& w, const ReportRow (&rows)[REPORT_ROWS]) {
    w.FontPiece("<tr><td width=\"25%\"><font face=\"");
    w.Piece("Item");
    w.FontPiece("</font></td><td width=\"25%\"><font face=\"");
    w.Piece("Quantity");
    w.FontPiece("</font></td><td width=\"25%\"><font face=\"");
    w.Piece("Price (Each)");
    w.FontPiece("</font></td><td width=\"25%\"><font face=\"");
    w.Piece("Total");
    w.Piece("</font></td></tr>");
    float grandTotal = 0.0f;
    for (int r = 0; r < REPORT_ROWS; ++r) {
        // Kinds the layout does not use get no line. Their total is 0, so the grand total loses
        // nothing.
        if (rows[r]._count <= 0) {
            continue;
        }
        w.FontPiece("<tr><td width=\"75%\"><font face=\"");
        w.Piece(ROW_TEXTS[r]);
        w.Piece("</font></td>");
        w.FontPiece("<td><p align=\"center\"><font face=\"");
        w.Piece(std::to_string(rows[r]._count));
        w.Piece("</font></td>");
        w.FontPiece("<td><p align=\"right\"><font face=\"");
        w.Piece(Format("$%.02f", rows[r]._price));
        w.Piece("</font></td>");
        w.FontPiece("<td width=\"25%\"><p align=\"right\"><font face=\"");
        w.Piece(Format("$%.02f", rows[r]._total));
        w.Piece("</font></td>");
        w.Piece("</tr>");
        // 3.5 is exact in binary, so adding it up in a float does not drift before millions of
        // pieces.
        grandTotal += rows[r]._total;
    }
    w.FontPiece("<tr><td width=\"75%\" colspan=\"3\"><p align=\"right\"><font face=\"");
    w.Piece("Grand Total");
    w.FontPiece("</font></td><td width=\"50%\"><p align=\"right\"><font face=\"");
    w.Piece(Format("$%.02f", grandTotal));
    w.FontPiece("</font></td></tr></table></div><p align=\"center\"><font face=\"");
    w.Piece(
        "Prices are in US Dollars and are to be used as a rough guide only.<br>Please contact Corvessa for "
        "actual prices.");
    w.FontPiece("</font></p><p align=\"center\"><font face=\"");
    w.Piece(REPORT_RIGHTS_NOTICE);
    // Closes, from the inside out, the cell and table opened by Title and then those opened by
    // Head. A tag added in either must be matched here.
    w.Piece("</font></td></tr></table></div></td></tr></table></div></body></html>");
}

} // namespace

std::string TrackReportTime(const std::tm& now) {
    int hour = now.tm_hour;
    // Chosen from the 24-hour value, before the hour is reduced. Hour 0 gives 12 AM, 12 stays 12
    // PM and 13 becomes 01 PM.
    const char* suffix = hour >= 12 ? "PM" : "AM";
    if (hour > 12) {
        hour -= 12;
    }
    if (hour == 0) {
        hour = 12;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %s", hour, now.tm_min, now.tm_sec, suffix);
    return text;
}

// Moves the list's shared cursor and leaves it behind the last piece, so it must not be called
// from inside another walk. Three 10 inch pieces and one flipped curve give row 0 a count of 3 and
// $10.50, row 4 a count of 1 and $3.50, and a grand total of $14.00.
std::string TrackReportPage(TrackPieceList& pieces, int32_t picture, const std::tm& now) {
    ReportRow rows[REPORT_ROWS];
    for (TrackPiece* p = pieces.First(); p; p = pieces.Next()) {
        const TrackTypeInfo* info = FindTrackType(p->_type);
        // A piece of unknown type is neither counted nor priced.
        if (!info) {
            continue;
        }
        ReportRow& row = rows[info->_reportRow];
        row._count += 1;
        row._total += TRACK_PRICE;
        row._price = TRACK_PRICE;
    }
    PageWriter w;
    Head(w);
    Title(w, picture, now);
    Table(w, rows);
    // Page() returns a reference, so without the move the whole text would be copied.
    return std::move(w.Page());
}

void SetTrackReportClock(std::time_t (*clock)()) {
    g_reportClock = clock ? clock : SystemClock;
}

void TrackLayout::WriteTrackReport(int32_t picture, int32_t) {
    // The clock is read once, so the date and the time on the page belong to the same moment.
    const std::time_t now = g_reportClock();
    std::tm local{};
    localtime_r(&now, &local);
    const std::string page = TrackReportPage(_pieces, picture, local);
    // Binary mode writes the bytes as they are, including the Windows-1252 notice. The path is
    // relative to the working directory. If the file can't be opened, the report is dropped
    // silently.
    std::FILE* file = std::fopen(TRACK_REPORT_PATH, "wb");
    if (!file) {
        return;
    }
    std::fwrite(page.data(), 1, page.size(), file);
    std::fclose(file);
}
