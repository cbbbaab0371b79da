// The media tests run under an allocation ceiling: no reader may allocate more than 64 MB at once
// for a file, so a small damaged file that claims a huge picture or sound fails its test (with
// std::bad_alloc) instead of passing after taking the memory.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
constexpr std::size_t CEILING = std::size_t(64) << 20;
}

void* operator new(std::size_t size) {
    if (size > CEILING) {
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
