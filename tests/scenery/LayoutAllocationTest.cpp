// Saving, loading and placing when memory runs out: no exception leaves the module, a refused
// load changes nothing, and a failed save says nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "common/Messages.h"
#include "object/shell/LayoutFile.h"
#include "object/shell/ServerShell.h"
#include "tests/trains/TrainFixture.h"

namespace {
bool g_failAllocations = false;
} // namespace

// Every allocation fails while the flag is up; otherwise memory comes from malloc as usual.
void* operator new(std::size_t size) {
    if (g_failAllocations) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return g_failAllocations ? nullptr : std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

class LayoutAllocationTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        g_serverShell._accessoryLayout.Clear();
        Call([] {
            g_serverShell._accessoryLayout.OnBaseHeight();
            g_serverShell._accessoryLayout.AddAccessory(2023, Vector3(100, 0, 0), 0.0f, false);
        });
        LayChain({TRACK_STRAIGHT_10, TRACK_STRAIGHT_10});
        LayoutFileData data;
        SetLayoutHeader(&data._header, "other", 0, 0, 8.0f);
        data._tracks.resize(1);
        data._tracks[0]._type = TRACK_STRAIGHT_10;
        data._accessories.push_back({0, Vector3(0, 10, 300), 0.0f, 2000});
        ASSERT_TRUE(WriteLayoutFile(_game.Path("Saves/other.sav").c_str(), data));
        Tick(10);
        DropMessages();
    }
    void TearDown() override {
        Call([] { g_serverShell.ClearLayout(); });
        TrainFixture::TearDown();
    }

    // Runs module code with every allocation failing.
    template <class F> void WithoutMemory(F&& call) {
        Call([&] {
            g_failAllocations = true;
            call();
            g_failAllocations = false;
        });
    }

    size_t PieceCount() {
        size_t count = 0;
        TrackPieceList& list = g_serverShell._trackLayout._pieces;
        for (TrackPiece* piece = list.First(); piece; piece = list.Next()) {
            ++count;
        }
        return count;
    }
};

TEST_F(LayoutAllocationTest, LoadWithoutMemoryChangesNothing) {
    WithoutMemory([] { g_serverShell.LoadLayout("../Saves/other.sav"); });
    EXPECT_EQ(PieceCount(), 2u);
    EXPECT_EQ(g_serverShell._accessoryLayout._accessories.size(), 1u);
    EXPECT_TRUE(TakeMessages(MSG_SET_CASH).empty());
}

TEST_F(LayoutAllocationTest, SaveWithoutMemorySaysNothingAndWritesNothing) {
    WithoutMemory([] { g_serverShell.SaveLayout("../Saves/none.sav", "none", 0, 0, 1.0f); });
    EXPECT_FALSE(_game.Exists("Saves/none.sav"));
    EXPECT_FALSE(_game.Exists("Saves/none.sav.tmp"));
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(LayoutAllocationTest, PlacingWithoutMemoryAddsNothing) {
    bool added = true;
    WithoutMemory(
        [&] { added = g_serverShell._accessoryLayout.AddAccessory(2000, Vector3(-300, 0, 0), 0.0f, false); });
    EXPECT_FALSE(added);
    EXPECT_EQ(g_serverShell._accessoryLayout._accessories.size(), 1u);
}

} // namespace
