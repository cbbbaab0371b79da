/*
 * Starts a named sound through the server's sound interface; the callers, not this code, test
 * whether sounds are on.
 */
#include "object/trains/TrainSound.h"

#include <cstdio>

#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"

namespace {

constexpr uint32_t GAME_SOUND_FLAGS = 0x1240;

} // namespace

void PlayGameSound(const char* file, uint8_t priority, uint8_t volume) {
    PlaySoundRecord record;
    ResetSoundRecord(&record);
    record._flags = GAME_SOUND_FLAGS;
    // A name too long for the record is cut short but still terminated.
    std::snprintf(record._fileName, sizeof record._fileName, "%s", file);
    record._priority = priority;
    record._volume = volume;
    SoundHandle sound = 0;
    g_serverInterface->Sound()->PlaySound(&record, &sound);
}
