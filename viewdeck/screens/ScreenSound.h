// The interface's own sounds (mouse-over, click): heard everywhere, only while sound_enabled is on.
#pragma once

// Plays the file unless the console variable sound_enabled is 0 (or unknown); the handle is not
// kept, the sound frees itself at its end.
void PlayInterfaceSound(const char* file);
