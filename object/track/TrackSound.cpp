/*
 * Plays a track sound file through the game's sound call at one fixed priority and volume.
 */
#include "object/track/TrackSound.h"

#include "object/base/GameSound.h"

namespace {

constexpr uint8_t TRACK_SOUND_PRIORITY = 150;
constexpr uint8_t TRACK_SOUND_VOLUME = 100;

} // namespace

void PlayTrackSound(const char* file) {
    PlayGameSound(file, TRACK_SOUND_PRIORITY, TRACK_SOUND_VOLUME);
}
