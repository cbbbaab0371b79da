// The set the server world tells its objects by, against a standard set over long random runs of
// additions and removals: removal shifts entries back, so every later probe must still find what
// is there and nothing that was removed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

#include "engine/core/AddressSet.h"

namespace {

using engine::AddressSet;

// Addresses as the allocator hands them out: world objects side by side, a dense run of small
// steps (many share a slot's home), and one per page (each its own group).
std::vector<const void*> Addresses() {
    std::vector<const void*> addresses;
    for (uintptr_t i = 0; i < 1400; ++i) {
        addresses.push_back(reinterpret_cast<const void*>(0x7f0000001010 + 464 * i));
        addresses.push_back(reinterpret_cast<const void*>(0x5500000000a0 + 4096 * i));
    }
    for (uintptr_t i = 0; i < 200; ++i) {
        addresses.push_back(reinterpret_cast<const void*>(0x560000000000 + 16 * i));
    }
    return addresses;
}

TEST(AddressSet, AgreesWithAStandardSetOverRandomAdditionsAndRemovals) {
    const std::vector<const void*> addresses = Addresses();
    // Sets held at up to 31 members keep their first 64 slots, where many addresses share homes
    // and probe runs wrap round the end; sets of thousands grow many times.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const size_t limit = seed <= 30 ? 1 + seed : 300 * (seed - 30);
        std::mt19937 random(seed);
        std::uniform_int_distribution<size_t> pick(0, addresses.size() - 1);
        AddressSet set;
        std::unordered_set<const void*> expected;
        std::vector<const void*> members;
        for (int step = 0; step < 6000; ++step) {
            if (members.size() >= limit || (!members.empty() && random() % 2 == 0)) {
                const size_t at = random() % members.size();
                set.Erase(members[at]);
                expected.erase(members[at]);
                members[at] = members.back();
                members.pop_back();
            } else {
                const void* address = addresses[pick(random)];
                set.Insert(address);
                if (expected.insert(address).second) {
                    members.push_back(address);
                }
            }
            ASSERT_EQ(set.Size(), expected.size()) << "step " << step;
            if (step % 16 == 0) {
                for (const void* address : members) {
                    ASSERT_TRUE(set.Contains(address)) << "step " << step;
                }
            }
        }
        for (const void* address : addresses) {
            EXPECT_EQ(set.Contains(address), expected.count(address) == 1);
        }
    }
}

TEST(AddressSet, NullIsNeverAMemberAndAnEmptySetHoldsNothing) {
    AddressSet set;
    int value = 0;
    EXPECT_FALSE(set.Contains(&value));
    set.Erase(&value);
    set.Insert(nullptr);
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(nullptr));
    set.Insert(&value);
    set.Insert(&value);
    EXPECT_EQ(set.Size(), 1u);
    set.Erase(&value);
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(&value));
}

} // namespace
