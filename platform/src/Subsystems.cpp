// Resets the parts of the layer that keep state of their own (between tests).
#include "platform/src/Records.h"

namespace platform::detail {

void ResetSubsystems() {
}

} // namespace platform::detail
