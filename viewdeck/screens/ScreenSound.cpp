/*
 * Fills a sound request and hands it to the engine, after checking that the client and the sound
 * interface exist and that sound is switched on.
 */
#include "viewdeck/screens/ScreenSound.h"

#include <cstring>

#include "engine/sdk/ClientInterface.h"
#include "engine/sdk/ClientRecords.h"
#include "viewdeck/hud/ModuleValues.h"

void PlayInterfaceSound(const char* file) {
    ClientInterface* client = g_client;
    SoundInterface* sound = client == nullptr ? nullptr : g_sound;
    if (sound == nullptr) {
        return;
    }
    if (client->GetConsoleVarFloat(client->GetConsoleVar("sound_enabled")) == 0.0f) {
        return;
    }
    PlaySoundRecord record{};
    record._flags = PLAYSOUND_LOCAL | PLAYSOUND_GETHANDLE;
    // The record starts zeroed, so copying one byte less than the field keeps the name terminated.
    std::strncpy(record._fileName, file, sizeof record._fileName - 1);
    record._priority = 100;
    record._outerRadius = 50000.0f;
    record._innerRadius = 0.0f;
    record._volume = 100;
    SoundHandle handle = 0;
    sound->PlaySound(&record, &handle);
}
