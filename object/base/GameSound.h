// The gameplay sounds (track, train, accessories): unattached, with the game's sound flags, a
// priority and a volume, through the sound interface the module kept when the engine handed it over.
#pragma once

#include <cstdint>

#include "engine/sdk/ServerInterface.h"

// The SoundInterface the shell takes from the engine when it is created; null before.
extern SoundInterface* g_soundInterface;

// Plays the file; an empty name still asks the engine, which then plays nothing.
void PlayGameSound(const char* file, uint8_t priority, uint8_t volume);
