// A fixed set of threads that run the parts of one piece of work: Run(count, job) calls job(k)
// once for every k in [0, count), on the workers and on the calling thread, and returns when all
// are done. Parts are taken in order, and part 0 always runs on the calling thread; which thread
// runs any other part is not fixed, so each part must write only its own data. A part may wait
// for an earlier part (all earlier parts have been taken by running threads by then), never for
// a later one.
//
// The caller, out of parts, watches for the last part to finish for a short while before it
// sleeps: waking it costs more than most parts' ends are apart.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool();

    // The number of threads that work, the caller's included; 0 means one per core.
    void SetThreads(int32_t threads);
    int32_t Threads() const { return int32_t(_workers.size()) + 1; }
    void Run(int32_t count, const std::function<void(int32_t)>& job);

    static int32_t Cores();

private:
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Stop();
    void Work();
    // Takes and runs parts of the current work until none is left.
    void RunParts(std::unique_lock<std::mutex>& lock);
    // Watches for every part to finish, for a short while.
    void WatchFinished() const;

    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    const std::function<void(int32_t)>* _job = nullptr;
    int32_t _count = 0, _next = 0, _finished = 0;
    uint64_t _generation = 0;
    bool _stopping = false;
    std::atomic<bool> _allFinished{true}; // for the caller to watch without the lock
};

} // namespace engine
