/*
 * Sends money changes to all clients and plays track sounds by filling an engine sound record with
 * fixed flags, priority and volume.
 */
#include "object/track/TrackMessages.h"

#include <cstring>

#include "common/Messages.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"
#include "object/shell/ClientMessages.h"

namespace {

constexpr uint32_t GAMEPLAY_SOUND_FLAGS = 0x1240;
constexpr uint8_t GAMEPLAY_SOUND_PRIORITY = 150;
constexpr uint8_t GAMEPLAY_SOUND_VOLUME = 100;

} // namespace

void SendCashDelta(float amount) {
    SendToAllClients(MSG_CASH_DELTA, [amount](EngineMessage* message) { message->WriteFloat(amount); });
}

void PlayTrackSound(const char* file) {
    PlaySoundRecord record;
    ResetSoundRecord(&record);
    record._flags = GAMEPLAY_SOUND_FLAGS;
    // strncpy writes no terminator when the name fills the space, so the last byte is set
    // separately; longer names are cut.
    std::strncpy(record._fileName, file, PLAYSOUND_FILENAME_LEN - 1);
    record._fileName[PLAYSOUND_FILENAME_LEN - 1] = '\0';
    record._priority = GAMEPLAY_SOUND_PRIORITY;
    record._volume = GAMEPLAY_SOUND_VOLUME;
    SoundHandle sound = 0;
    g_serverInterface->Sound()->PlaySound(&record, &sound);
}
