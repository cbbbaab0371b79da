// The few messages the track sends to every client.
#pragma once

#include <cstdint>

void SendTrackNotice(uint16_t code);
void SendTrackCashDelta(float amount);
// A gameplay sound of the track (add and remove), played unattached.
void PlayTrackSound(const char* file);
