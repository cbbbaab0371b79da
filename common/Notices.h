// Notice codes: u16 indices into the client's table of message-line texts.
#pragma once

#include <cstdint>

constexpr uint16_t NOTICE_CLEAR = 0;
constexpr uint16_t NOTICE_TRACK_CONNECTED = 20;
constexpr uint16_t NOTICE_NO_ROOM_FOR_CAR = 21;
constexpr uint16_t NOTICE_NAVFLAG_REACHED = 22;
constexpr uint16_t NOTICE_MISSION_COMPLETE = 23;
constexpr uint16_t NOTICE_DATABASE_FAILED = 24;
constexpr uint16_t NOTICE_ORDER_BRENMOOR = 25;
constexpr uint16_t NOTICE_ORDER_VELLORAN = 26;
constexpr uint16_t NOTICE_ORDER_QP = 27;
constexpr uint16_t NOTICE_ORDER_TARVIC = 28;
constexpr uint16_t NOTICE_ORDER_280 = 29;
constexpr uint16_t NOTICE_NOT_ENOUGH_CASH = 30;
constexpr uint16_t NOTICE_END_CAR_LAST = 31;
// 47-50 and 54-76: the name of a clicked car (51-53 are never sent).
constexpr uint16_t NOTICE_CAR_NAME_FIRST = 47;
constexpr uint16_t NOTICE_CAR_NAME_LAST = 76;
constexpr uint16_t NOTICE_LAYOUT_SAVED = 77;
constexpr uint16_t NOTICE_TOO_STEEP = 78;
constexpr uint16_t NOTICE_NAVFLAGS_RESET = 79;

constexpr uint16_t NOTICE_COUNT = 80; // codes above 79 show an empty line
