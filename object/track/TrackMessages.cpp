#include "object/track/TrackMessages.h"

#include <cstring>

#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"

namespace {

constexpr uint32_t TRACK_SOUND_FLAGS = 0x1240;
constexpr uint8_t TRACK_SOUND_PRIORITY = 150;
constexpr uint8_t TRACK_SOUND_VOLUME = 100;

} // namespace

void SendTrackNotice(uint16_t code) {
    EngineMessage* message = g_serverInterface->CreateMessage();
    message->WriteWord(code);
    g_serverInterface->SendToClient(message, MSG_NOTICE, 0, MESSAGE_GUARANTEED);
    message->Release();
}

void SendTrackCashDelta(float amount) {
    EngineMessage* message = g_serverInterface->CreateMessage();
    message->WriteFloat(amount);
    g_serverInterface->SendToClient(message, MSG_CASH_DELTA, 0, MESSAGE_GUARANTEED);
    message->Release();
}

void PlayTrackSound(const char* file) {
    PlaySoundRecord record;
    ResetSoundRecord(&record);
    record._flags = TRACK_SOUND_FLAGS;
    std::strncpy(record._fileName, file, PLAYSOUND_FILENAME_LEN - 1);
    record._fileName[PLAYSOUND_FILENAME_LEN - 1] = '\0';
    record._priority = TRACK_SOUND_PRIORITY;
    record._volume = TRACK_SOUND_VOLUME;
    SoundHandle sound = 0;
    g_serverInterface->Sound()->PlaySound(&record, &sound);
}
