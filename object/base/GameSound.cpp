/*
 * Fills a sound record on the stack and passes it to the engine's sound interface, or does nothing
 * while that pointer is null.
 */
#include "object/base/GameSound.h"

#include <cstdio>

#include "engine/sdk/Records.h"
#include "engine/sdk/ServerInterface.h"

SoundInterface* g_soundInterface = nullptr;

namespace {

constexpr uint32_t GAME_SOUND_FLAGS = 0x1240;

} // namespace

void PlayGameSound(const char* file, uint8_t priority, uint8_t volume) {
    if (!g_soundInterface) {
        return;
    }
    PlaySoundRecord record;
    ResetSoundRecord(&record);
    record._flags = GAME_SOUND_FLAGS;
    // A name too long for the field is cut, still terminated.
    std::snprintf(record._fileName, sizeof record._fileName, "%s", file);
    record._priority = priority;
    record._volume = volume;
    SoundHandle sound = 0;
    g_soundInterface->PlaySound(&record, &sound);
}
