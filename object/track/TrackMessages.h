// Money messages and the gameplay sounds of the track (also used by the other layouts).
#pragma once

// MSG_CASH_DELTA to every client: positive charges, negative refunds.
void SendCashDelta(float amount);
// A gameplay sound (add and remove), played unattached with the usual flags, priority and volume.
void PlayTrackSound(const char* file);
