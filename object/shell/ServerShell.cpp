#include "object/shell/ServerShell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/Notices.h"
#include "common/RegularFile.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/base/GameSound.h"
#include "object/flags/NavFlagFile.h"
#include "object/script/CObject.h"
#include "object/script/ScriptDatabase.h"
#include "object/shell/Exports.h"

namespace {

constexpr Vector3 PLAYER_START(0.0f, 96.0f, 0.0f);
constexpr Vector3 ENTRY_BOX(10.0f, 10.0f, 10.0f);

// Reads one whole line and keeps its first 63 characters; the rest of the line is dropped so
// that an over-long line never spills into the next. A missing line reads as empty.
void ReadLogLine(std::FILE* file, char (&line)[SHELL_TEXT_SIZE]) {
    line[0] = '\0';
    if (!file) {
        return;
    }
    size_t length = 0;
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (length < sizeof line - 1) {
            line[length++] = static_cast<char>(c);
        }
    }
    if (length > 0 && line[length - 1] == '\r') {
        --length;
    }
    line[length] = '\0';
}

// Leading blanks, then one or more digits, then nothing: the only mission numbers that may
// become part of a file path.
bool IsMissionNumber(const char* text) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    if (*text < '0' || *text > '9') {
        return false;
    }
    while (*text >= '0' && *text <= '9') {
        ++text;
    }
    return *text == '\0';
}

} // namespace

ServerShell::ServerShell() {
    // The layout's list owns its pieces: it deletes each one it lets go.
    _trackLayout._pieces._ownsPieces = 1;
    // The train passes the mission's flags, which the shell keeps.
    _trackLayout._trainManager._navFlags = {&_navFlagList, &_navFlagPasses, &_missionComplete};
}

ServerShell::~ServerShell() {
    _navFlagList.clear();
}

BaseClass* ServerShell::OnClientEnterWorld(ClientHandle client, void*, uint32_t) {
    ServerInterface* server = g_serverInterface;
    if (_musicOn) {
        PlayThemeMusic();
    }
    ClassHandle playerClass = server->FindClass("LTClientObj");
    if (!playerClass) {
        return nullptr;
    }

    ObjectCreateRecord record;
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_PLAIN;
    record._position = PLAYER_START;
    BaseClass* player = server->CreateObject(playerClass, &record);
    if (player) {
        server->SetClientUserData(client, player);
        server->SetObjectDims(server->ObjectToHandle(player), ENTRY_BOX, 0);
    }
    _trackLayout._trainManager._navFlagTouched = 0;
    LoadScriptDatabase();
    return player;
}

void ServerShell::PlayThemeMusic() {
    if (!g_soundInterface) {
        return;
    }
    PlaySoundRecord sound;
    ResetSoundRecord(&sound);
    sound._flags = 0x1 | PLAYSOUND_LOOP;
    std::snprintf(sound._fileName, sizeof sound._fileName, "%s", THEME_MUSIC);
    sound._priority = 100;
    sound._outerRadius = 50000.0f;
    sound._innerRadius = 0.0f;
    sound._volume = 70;
    SoundHandle handle = 0;
    g_soundInterface->PlaySound(&sound, &handle);
}

void ServerShell::LoadScriptDatabase() {
    if (g_scriptDatabase.Load(SCRIPT_DATABASE_PATH) == 0) {
        CObject::SetDatabase(&g_scriptDatabase);
    } else {
        SendClientNotice(NOTICE_DATABASE_FAILED);
    }
}

void ServerShell::OnClientExitWorld(ClientHandle client) {
    ServerInterface* server = g_serverInterface;
    if (void* player = server->GetClientUserData(client)) {
        ObjectHandle handle = server->ObjectToHandle(static_cast<BaseClass*>(player));
        if (handle) {
            server->RemoveObject(handle);
        }
    }
    server->SetClientUserData(client, nullptr);
}

void ServerShell::OnWorldStarted() {
    _accessoryLayout.ForgetBaseHeight(); // the new landscape's height has yet to come
    ReadMissionLog();
    LoadNavFlags();
}

void ServerShell::ReadMissionLog() {
    std::FILE* log = OpenRegularFile(MISSION_LOG_PATH, "r");
    ReadLogLine(log, _missionLine);
    ReadLogLine(log, _freeBuildLine);
    if (log) {
        std::fclose(log);
    }

    _freeBuild = std::strtol(_freeBuildLine, nullptr, 10) != 0;
    if (_freeBuild) {
        return;
    }
    // A mission number that is not plainly a number, or too long for the path, names no file.
    int length = std::snprintf(_navFlagFile, sizeof _navFlagFile, "%s%s%s", NAVFLAG_FILE_PREFIX, _missionLine,
                               NAVFLAG_FILE_SUFFIX);
    if (!IsMissionNumber(_missionLine) || length < 0 || length >= static_cast<int>(sizeof _navFlagFile)) {
        _navFlagFile[0] = '\0';
    }
}

void ServerShell::LoadNavFlags() {
    if (_freeBuild) {
        return;
    }
    _navFlagList.clear();
    std::FILE* file = _navFlagFile[0] ? OpenRegularFile(_navFlagFile, "r") : nullptr;
    if (!file) {
        return;
    }
    for (const Vector3& position : ReadNavFlagPositions(file)) {
        _navFlagList.emplace_back(position);
    }
    std::fclose(file);
    _navFlagPasses = 0;
}
