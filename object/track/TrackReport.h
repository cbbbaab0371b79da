// The track bill of materials: a one-line HTML page listing how many sections of each kind the
// layout uses, with prices and a grand total, dated, with a landscape picture.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class TrackPieceList;

constexpr const char* TRACK_REPORT_PATH = "../html/traintrack.html";

// The page for the pieces of the list at the given local time.
std::string TrackReportPage(TrackPieceList& pieces, int32_t picture, const std::tm& now);
// "hh:mm:ss AM" on a twelve-hour clock (hour 0 reads 12).
std::string TrackReportTime(const std::tm& now);
// The clock the report reads; tests fix it. Null restores the system clock.
void SetTrackReportClock(std::time_t (*clock)());
