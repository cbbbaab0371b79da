// Any bytes as the head of a saved layout: the load dialog takes a head only when all of it is
// there and it begins with the magic, and the description it keeps is terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/SaveFile.h"
#include "viewdeck/screens/SaveListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveHead head;
    const bool taken = ReadSaveHead(data, size, &head);
    if (!taken) {
        return 0;
    }
    if (size < sizeof(SaveFileHeader) || std::memcmp(data, SAVE_MAGIC, SAVE_MAGIC_SIZE - 1) != 0 ||
        strnlen(head._description, sizeof head._description) >= sizeof head._description) {
        std::abort();
    }
    return 0;
}
