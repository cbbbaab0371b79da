// The frame's thread pool: every part of a piece of work runs once, whatever the thread count and
// however fast pieces follow each other; part 0 runs on the caller; a part may wait for an earlier
// one (the frame's object runs wait for the model hook, its bands for the whole set-up).
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "engine/core/render/WorkerPool.h"

namespace {

using engine::WorkerPool;

TEST(WorkerPoolTest, EveryPartRunsOnceInEveryPieceOfWork) {
    for (int32_t threads : {1, 2, 3, 8}) {
        WorkerPool pool;
        pool.SetThreads(threads);
        ASSERT_EQ(pool.Threads(), threads);
        for (int32_t count : {1, 2, 7, 100}) {
            // Many pieces back to back: a part of one must never be taken again in the next.
            for (int repeat = 0; repeat < 50; ++repeat) {
                std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count));
                pool.Run(count, [&](int32_t part) { runs[size_t(part)].fetch_add(1); });
                for (int32_t k = 0; k < count; ++k) {
                    ASSERT_EQ(runs[size_t(k)].load(), 1)
                        << threads << " threads, " << count << " parts, part " << k;
                }
            }
        }
    }
}

TEST(WorkerPoolTest, PartZeroRunsOnTheCallerAndLaterPartsMayWaitForEarlierOnes) {
    for (int32_t threads : {1, 2, 3, 8}) {
        WorkerPool pool;
        pool.SetThreads(threads);
        for (int repeat = 0; repeat < 20; ++repeat) {
            // Part 0 first, then parts 1-4 on their own, then 5-9 after part 0, then 10-29 after
            // every part before them: the shape of a frame.
            std::latch first(1), setup(10);
            std::atomic<int32_t> done{0}, early{0};
            std::thread::id ranPartZero;
            pool.Run(30, [&](int32_t part) {
                if (part == 0) {
                    ranPartZero = std::this_thread::get_id();
                } else if (part >= 5 && part < 10) {
                    first.wait();
                } else if (part >= 10) {
                    setup.wait();
                    early.fetch_add(done.load() < 10 ? 1 : 0);
                }
                done.fetch_add(1);
                if (part == 0) {
                    first.count_down();
                }
                if (part < 10) {
                    setup.count_down();
                }
            });
            EXPECT_EQ(ranPartZero, std::this_thread::get_id()) << threads << " threads";
            EXPECT_EQ(done.load(), 30);
            EXPECT_EQ(early.load(), 0);
        }
    }
}

} // namespace
