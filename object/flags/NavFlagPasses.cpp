// The mission's progress: a flag turns yellow when the train first comes near it and green on a
// second visit once every flag is yellow; all green completes the mission. Taking a vehicle off a
// train that has been near a flag starts the round again.
#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/base/GameSound.h"
#include "object/flags/NavFlag.h"

namespace {

// A vehicle within this distance of a flag (over all three axes) passes it.
constexpr float NAVFLAG_REACH = 200.0f;

bool WithinReach(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return d.Dot(d) <= NAVFLAG_REACH * NAVFLAG_REACH;
}

} // namespace

void NavFlag::SetRed() {
    Recolour(NAVFLAG_SKIN_RED, 0, 0);
}
void NavFlag::SetYellow() {
    Recolour(NAVFLAG_SKIN_YELLOW, 1, 0);
}
void NavFlag::SetGreen() {
    Recolour(NAVFLAG_SKIN_GREEN, 0, 1);
}

void NavFlag::Recolour(const char* skin, uint8_t yellow, uint8_t green) {
    g_serverInterface->RemoveObject(_handle);
    _yellow = yellow;
    _green = green;
    CreateObject(NAVFLAG_RECOLOURED_CLASS, skin);
}

bool PassNavFlags(NavFlagRound& round, const Vector3& position, const char* bellSound, bool soundsOn) {
    if (!round._flags || round._flags->empty()) {
        return false;
    }
    uint32_t& passes = *round._passes;
    uint32_t flagCount = static_cast<uint32_t>(round._flags->size());
    bool touched = false;
    for (NavFlag& flag : *round._flags) {
        if (!WithinReach(flag._position, position)) {
            continue;
        }
        touched = true;
        bool recoloured = false;
        if (flag._yellow && passes >= flagCount) {
            flag.SetGreen();
            recoloured = true;
        } else if (!flag._yellow && !flag._green) {
            flag.SetYellow();
            recoloured = true;
        }
        if (recoloured) {
            ++passes;
            if (soundsOn) {
                PlayGameSound(bellSound, 200, 70);
            }
        }
        SendClientNotice(NOTICE_NAVFLAG_REACHED);
    }
    if (!*round._complete && passes >= 2 * flagCount) {
        SendToAllClients(MSG_MISSION_COMPLETE, [](EngineMessage*) {});
        SendClientNotice(NOTICE_MISSION_COMPLETE);
        *round._complete = 1;
    }
    return touched;
}

void ResetNavFlags(NavFlagRound& round) {
    if (round._flags) {
        for (NavFlag& flag : *round._flags) {
            if (!flag._yellow && !flag._green) {
                continue;
            }
            g_serverInterface->ConsolePrint("Reset a NavFlag");
            flag.SetRed();
        }
    }
    if (round._passes) {
        *round._passes = 0;
    }
    SendClientNotice(NOTICE_NAVFLAGS_RESET);
    if (round._complete) {
        *round._complete = 0;
    }
}
