// Any bytes as the level menu's mission list: every field stays terminated within its size, and
// the numbers read from it are usable (a picture number of two digits, money that is finite and
// not negative).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "viewdeck/screens/MissionList.h"

namespace {

void CheckField(const char* field, size_t size) {
    if (strnlen(field, size) >= size) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MissionRecord records[MISSION_COUNT];
    std::vector<std::string> problems;
    ParseMissionList(std::string_view(reinterpret_cast<const char*>(data), size), records, &problems);
    for (const MissionRecord& record : records) {
        CheckField(record._world, sizeof record._world);
        CheckField(record._pictureNumber, sizeof record._pictureNumber);
        CheckField(record._title, sizeof record._title);
        CheckField(record._description, sizeof record._description);
        CheckField(record._funds, sizeof record._funds);
        const int picture = MissionPictureNumber(record);
        const float funds = MissionFunds(record);
        if (picture < 0 || picture > 99 || !std::isfinite(funds) || funds < 0.0f) {
            std::abort();
        }
    }
    return 0;
}
