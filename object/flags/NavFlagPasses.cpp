// The mission's progress: a flag turns yellow when the train first comes near it and green on a
// second visit once every flag is yellow; all green completes the mission. Taking a vehicle off a
// train that has been near a flag starts the round again.
#include "common/Messages.h"
#include "common/Notices.h"
#include "engine/sdk/ServerInterface.h"
#include "object/flags/NavFlag.h"
#include "object/shell/ClientMessages.h"
#include "object/shell/ServerShell.h"
#include "object/trains/TrainCar.h"
#include "object/shell/GameSound.h"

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

void TrainCar::CheckNavFlags() {
    ServerShell& shell = g_serverShell;
    if (shell._navFlagList.empty())
        return;
    uint32_t flagCount = static_cast<uint32_t>(shell._navFlagList.size());
    for (NavFlag& flag : shell._navFlagList) {
        if (!WithinReach(flag._position, _position))
            continue;
        shell._trackLayout._trainManager._navFlagTouched = 1;
        bool recoloured = false;
        if (flag._yellow && shell._navFlagPasses >= flagCount) {
            flag.SetGreen();
            recoloured = true;
        } else if (!flag._yellow && !flag._green) {
            flag.SetYellow();
            recoloured = true;
        }
        if (recoloured) {
            ++shell._navFlagPasses;
            if (shell._soundsOn)
                PlayGameSound(_bellSound, 200, 70);
        }
        SendClientNotice(NOTICE_NAVFLAG_REACHED);
    }
    if (!shell._missionComplete && shell._navFlagPasses >= 2 * flagCount) {
        SendToAllClients(MSG_MISSION_COMPLETE, [](EngineMessage*) {});
        SendClientNotice(NOTICE_MISSION_COMPLETE);
        shell._missionComplete = 1;
    }
}

void ResetNavFlags() {
    ServerShell& shell = g_serverShell;
    for (NavFlag& flag : shell._navFlagList) {
        if (!flag._yellow && !flag._green)
            continue;
        g_serverInterface->ConsolePrint("Reset a NavFlag");
        flag.SetRed();
    }
    shell._navFlagPasses = 0;
    SendClientNotice(NOTICE_NAVFLAGS_RESET);
    shell._missionComplete = 0;
}
