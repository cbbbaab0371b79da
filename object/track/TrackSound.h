// The gameplay sounds of the track (add and remove), also used by the accessory layout.
#pragma once

// Plays the file unattached with the game's sound flags, priority 150 and volume 100.
void PlayTrackSound(const char* file);
