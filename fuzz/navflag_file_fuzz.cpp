// Any bytes as a mission's flag file: the reader ends at the end of the text, whatever it holds,
// and never gives a flag with a coordinate of 0 or one that is not finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "object/flags/NavFlagFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> text(data, data + size);
    std::FILE* file = fmemopen(size ? text.data() : nullptr, size ? size : 1, "r");
    if (!file)
        return 0;
    for (const Vector3& position : ReadNavFlagPositions(file))
        if (position.x == 0.0f || position.y == 0.0f || position.z == 0.0f || !std::isfinite(position.x) ||
            !std::isfinite(position.y) || !std::isfinite(position.z))
            std::abort();
    std::fclose(file);
    return 0;
}
