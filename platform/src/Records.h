// Records of message boxes, shell requests, sounds and dialogs, kept for tests.
#pragma once

#include "platform/platform.h"

#include <deque>
#include <vector>

namespace platform::detail {

struct Records {
    std::vector<MessageBoxRecord> boxes;
    std::deque<int> answers;
    bool recordShell = false;
    std::vector<ShellRecord> shell;
    std::vector<SoundRecord> sounds;
    std::vector<int> dialogs;
};

Records& TheRecords();

// Puts the other parts of the layer (registry cache, sounds, ...) back to their start.
void ResetSubsystems();

} // namespace platform::detail
