#include "engine/core/render/WorkerPool.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

WorkerPool::~WorkerPool() {
    Stop();
}

// The cores this process may run on: more threads than that only wait for each other.
int32_t WorkerPool::Cores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
        return int32_t(CPU_COUNT(&set));
    }
#endif
    return std::max(int32_t(std::thread::hardware_concurrency()), 1);
}

void WorkerPool::SetThreads(int32_t threads) {
    const int32_t wanted = std::clamp(threads <= 0 ? Cores() : threads, 1, 256);
    if (wanted == Threads()) {
        return;
    }
    Stop();
    _stopping = false;
    for (int32_t k = 1; k < wanted; ++k) {
        _workers.emplace_back([this] { Work(); });
    }
}

void WorkerPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) {
        worker.join();
    }
    _workers.clear();
}

namespace {

// How long the caller out of parts watches for the last one to finish before it sleeps.
constexpr auto WATCH_TIME = std::chrono::microseconds(250);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

void WorkerPool::WatchFinished() const {
    const auto until = std::chrono::steady_clock::now() + WATCH_TIME;
    for (int32_t k = 1; !_allFinished.load(std::memory_order_acquire); ++k) {
        Pause();
        // Now and then: whether the time is up, and a chance for other threads of this core.
        if (k % 64 == 0) {
            if (std::chrono::steady_clock::now() > until) {
                return;
            }
            std::this_thread::yield();
        }
    }
}

void WorkerPool::RunParts(std::unique_lock<std::mutex>& lock) {
    while (_next < _count) {
        const int32_t part = _next++;
        lock.unlock();
        (*_job)(part);
        lock.lock();
        if (++_finished == _count) {
            _allFinished.store(true, std::memory_order_release);
            _done.notify_all();
        }
    }
}

void WorkerPool::Work() {
    std::unique_lock<std::mutex> lock(_mutex);
    uint64_t seen = _generation;
    while (true) {
        _wake.wait(lock, [&] { return _stopping || _generation != seen; });
        if (_stopping) {
            return;
        }
        seen = _generation;
        RunParts(lock);
    }
}

void WorkerPool::Run(int32_t count, const std::function<void(int32_t)>& job) {
    if (count <= 0) {
        return;
    }
    if (_workers.empty() || count == 1) {
        for (int32_t k = 0; k < count; ++k) {
            job(k);
        }
        return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _job = &job;
    _count = count;
    _next = 0;
    _finished = 0;
    _allFinished.store(false, std::memory_order_relaxed);
    ++_generation;
    _wake.notify_all();
    // The lock is held from here until part 0 is taken, so it is the caller's.
    RunParts(lock);
    if (_finished != _count) {
        lock.unlock();
        WatchFinished();
        lock.lock();
        _done.wait(lock, [&] { return _finished == _count; });
    }
    _job = nullptr;
    _count = 0;
}

} // namespace engine
