/*
 * Turns the mission list's text into fixed-size records and writes the small hand-over file.
 * ParseMissionList walks the text line by line, puts each line into the next field of the current
 * record and collects problems for the caller. Number fields stay as text; the picture and funds
 * functions read them on request through one shared number reader.
 */
#include "viewdeck/screens/MissionList.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The five lines of a record in file order, with their fields.
struct FieldSlot {
    char* _field;
    size_t _size;
    const char* _what;
};

// The number at the start of a text: blanks skipped, an optional sign, digits and (for money) a
// point and digits. Nothing is read when no digit comes.
struct LeadingNumber {
    bool _found = false;
    bool _negative = false;
    double _value = 0.0;
};

// Builds the value digit by digit and stops at the first character that does not fit, so trailing
// text is ignored. With fraction set, "12.5" gives 1, 12, then 12 + 5 * 0.1 = 12.5; without it the
// reader stops at the point with 12.
LeadingNumber ReadLeadingNumber(const char* text, bool fraction) {
    LeadingNumber number;
    const char* at = text;
    while (*at == ' ' || *at == '\t') {
        ++at;
    }
    if (*at == '+' || *at == '-') {
        number._negative = *at == '-';
        ++at;
    }
    for (; *at >= '0' && *at <= '9'; ++at) {
        number._value = number._value * 10.0 + (*at - '0');
        number._found = true;
    }
    if (fraction && *at == '.') {
        double scale = 0.1;
        for (++at; *at >= '0' && *at <= '9'; ++at, scale *= 0.1) {
            number._value += (*at - '0') * scale;
            number._found = true;
        }
    }
    return number;
}

} // namespace

void ParseMissionList(std::string_view text, MissionRecord (&records)[MISSION_COUNT],
                      std::vector<std::string>* problems) {
    for (MissionRecord& record : records) {
        record = MissionRecord();
    }
    auto report = [problems](const std::string& line) {
        if (problems) {
            problems->push_back(line);
        }
    };
    size_t at = 0;
    int lineNumber = 0;
    for (int entry = 0; entry < MISSION_COUNT; ++entry) {
        MissionRecord& record = records[entry];
        // The order here is the file's line order, which differs from the member order in
        // MissionRecord.
        const FieldSlot slots[] = {
            {record._world, sizeof record._world, "world"},
            {record._pictureNumber, sizeof record._pictureNumber, "picture number"},
            {record._funds, sizeof record._funds, "funds"},
            {record._title, sizeof record._title, "title"},
            {record._description, sizeof record._description, "description"},
        };
        for (const FieldSlot& slot : slots) {
            // Only complete entries are counted: text that ends inside entry 3 reports 3, and the
            // fields already read are kept.
            if (at >= text.size()) {
                report(std::string(MISSION_LIST_FILE) + " ends after " + std::to_string(entry) + " of " +
                       std::to_string(MISSION_COUNT) + " entries; the rest are empty");
                return;
            }
            ++lineNumber;
            size_t end = text.find('\n', at);
            const size_t next = end == std::string_view::npos ? text.size() : end + 1;
            if (end == std::string_view::npos) {
                end = text.size();
            }
            // The end > at test keeps an empty line from looking at the character before it.
            if (end > at && text[end - 1] == '\r') {
                --end;
            }
            size_t length = end - at;
            if (length > slot._size - 1) {
                report(std::string(MISSION_LIST_FILE) + ": line " + std::to_string(lineNumber) + " (the " +
                       slot._what + " of entry " + std::to_string(entry) + ") is longer than " +
                       std::to_string(slot._size - 1) + " characters and is cut");
                length = slot._size - 1;
            }
            std::memcpy(slot._field, text.data() + at, length);
            slot._field[length] = '\0';
            // next was taken from the line feed before any cut, so the dropped tail is not read as
            // the next field.
            at = next;
        }
        if (record._funds[0] != '\0' && !MissionFundsReadable(record)) {
            report(std::string(MISSION_LIST_FILE) + ": the funds of entry " + std::to_string(entry) + " (\"" +
                   record._funds + "\") are not a sum of money; the entry starts with 0");
        }
    }
}

int MissionPictureNumber(const MissionRecord& record) {
    const LeadingNumber number = ReadLeadingNumber(record._pictureNumber, false);
    // The field holds at most two characters, so the value stays within 0 to 99 and fits the cast.
    return number._found && !number._negative ? int(number._value) : 0;
}

bool MissionFundsReadable(const MissionRecord& record) {
    const LeadingNumber number = ReadLeadingNumber(record._funds, true);
    return number._found && !number._negative && std::isfinite(number._value);
}

float MissionFunds(const MissionRecord& record) {
    return MissionFundsReadable(record) ? float(ReadLeadingNumber(record._funds, true)._value) : 0.0f;
}

bool WriteMissionLogFile(const char* path, int32_t index, bool freeBuildOrTutorial) {
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        return false;
    }
    const bool written = std::fprintf(file, "%d\n%s\n", int(index), freeBuildOrTutorial ? "1" : "0") > 0;
    // fclose runs first in the test, so the file is closed even after a failed write, and an error
    // while flushing also gives false.
    return std::fclose(file) == 0 && written;
}
