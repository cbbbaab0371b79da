// For test programs of allocation failures: include in exactly one source file of the program.
// It replaces the nothrow allocation, which then fails for one size while g_failingNothrowSize
// holds it (0: nothing fails). Every other allocation goes on as usual.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>

inline std::atomic<std::size_t> g_failingNothrowSize{0};

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size == g_failingNothrowSize) {
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
