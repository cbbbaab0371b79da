// Set-up when the class array cannot be allocated: no records, a count of 0, and no exception.
#include <atomic>
#include <new>

#include <gtest/gtest.h>

#include "object/base/ClassRegistration.h"
#include "object/shell/Exports.h"

namespace {
std::atomic<bool> g_failArrays{false};
}

// Only the non-throwing array form is replaced; it takes its memory from the ordinary one, so the
// ordinary delete[] still matches.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failArrays) {
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

TEST(ClassArrayAllocation, FailureGivesNullAndCountZero) {
    g_failArrays = true;
    int32_t count = -1;
    ClassDefinition** array = CopyClassList(EngineClassList, &count);
    g_failArrays = false;
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(ClassArrayAllocation, TheNextSetUpAfterAFailureSucceeds) {
    g_failArrays = true;
    int32_t count = -1;
    EXPECT_EQ(EngineClassArray(&count), nullptr);
    EXPECT_EQ(count, 0);
    g_failArrays = false;
    ClassDefinition** array = EngineClassArray(&count);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(count, 24);
}

} // namespace
