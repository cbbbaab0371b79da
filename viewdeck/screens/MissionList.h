// The level menu's two files: the mission list "../scripts/missions.txt" (thirteen records of five
// lines: world, picture number, funds, title, description) and the hand-over file
// "../scripts/mission.log" that tells the server what is being played. The list is a file a person
// may edit, so the reader takes what it can and says on the console what it could not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int MISSION_COUNT = 13;

struct MissionRecord {
    char _world[64] = {};
    char _pictureNumber[3] = {};
    char _title[64] = {};
    char _description[1024] = {};
    char _funds[10] = {};
};

constexpr const char* MISSION_LIST_FILE = "../scripts/missions.txt";
constexpr const char* MISSION_LOG_FILE = "../scripts/mission.log";

// Fills the records from the file's text, in entry order. A line longer than its field keeps the
// field size less one characters and the rest of that line is dropped; a carriage return before the
// line feed is not part of the line. Fields the text does not reach stay empty. Each problem found
// is added to problems as one line for the console.
void ParseMissionList(std::string_view text, MissionRecord (&records)[MISSION_COUNT],
                      std::vector<std::string>* problems);

// The picture number of a record: the decimal integer at the start of its text, 0 when there is
// none or it is negative.
int MissionPictureNumber(const MissionRecord& record);
// The starting money of a record: the decimal number at the start of its funds text (sign, digits,
// a point and digits), 0 when there is none, when it is negative or when it is not finite.
float MissionFunds(const MissionRecord& record);
// Whether the funds text starts with a usable number (MissionFunds above would not fall back to 0).
bool MissionFundsReadable(const MissionRecord& record);

// The two lines of the hand-over file: the entry index and "1" for the tutorial or a free build,
// "0" for a mission. False when the file cannot be written.
bool WriteMissionLogFile(const char* path, int32_t index, bool freeBuildOrTutorial);
