// The completed missions and the save and load requests.
#include <ctime>

#include "common/Messages.h"
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/shell/ClientShell.h"
#include "viewdeck/shell/ProgressFile.h"

// Overwrites every flag, so without a progress file all missions become not completed.
void ClientShell::ReadMissionProgress() {
    ReadProgressFlags(MISSION_PROGRESS_FILE, _completed, COMPLETED_FLAG_COUNT);
}

void ClientShell::WriteMissionProgress() {
    WriteProgressFlags(MISSION_PROGRESS_FILE, _completed, COMPLETED_FLAG_COUNT);
}

void ClientShell::RequestSaveLayout() {
    // The time is taken once and used for both texts, so the file name and the description name
    // the same second.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const SaveTexts texts = MakeSaveTexts(local, _freeBuild != 0, _cash);

    EngineMessage* message = g_client->CreateMessage();
    // The receiver must read path, description, landscape, free build and cash in this order.
    message->WriteString(texts._path);
    message->WriteString(texts._description);
    message->WriteDWord(uint32_t(_landscape));
    message->WriteDWord(_freeBuild);
    message->WriteFloat(_cash);
    g_client->SendToServer(message, MSG_SAVE_LAYOUT, 1);
    message->Release();
}

void ClientShell::RequestLoadLayout(const char* path) {
    EngineMessage* message = g_client->CreateMessage();
    // A null path goes out as an empty string, so the message still has its one field.
    message->WriteString(path ? path : "");
    g_client->SendToServer(message, MSG_LOAD_LAYOUT, 1);
    message->Release();
}
