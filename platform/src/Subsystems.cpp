// Resets the parts of the layer that keep state of their own (between tests).
#include "platform/src/Records.h"

namespace platform {
void ClearCreationTimeOverrides();
}

namespace platform::detail {

void ResetIniCache();
void ResetRegistryCache();
void ResetSounds();

void ResetSubsystems() {
    ResetIniCache();
    ResetRegistryCache();
    ResetSounds();
    ClearCreationTimeOverrides();
}

} // namespace platform::detail
