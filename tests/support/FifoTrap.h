// A FIFO in place of a file a program reads. A reader that opens it the ordinary way waits for a
// writer for ever; the trap's watchdog lets such a reader go after two seconds (it opens the
// writing end and closes it, so the reader sees an empty file) and remembers that it had to, so a
// test that falls into the trap fails instead of hanging.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoTrap {
public:
    explicit FifoTrap(std::filesystem::path path) : _path(std::move(path)) {
        _made = mkfifo(_path.c_str(), 0600) == 0;
        _watch = std::thread([this] { Watch(); });
    }
    ~FifoTrap() {
        _stop = true;
        _watch.join();
        unlink(_path.c_str());
    }
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    bool Made() const { return _made; }
    // A reader was still waiting in its open after two seconds.
    bool Sprung() const { return _sprung; }
    const std::filesystem::path& Path() const { return _path; }

private:
    void Watch() {
        const auto start = std::chrono::steady_clock::now();
        while (!_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
                continue;
            }
            // Succeeds only while a reader has the FIFO open, i.e. is stuck in its open.
            const int fd = open(_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                _sprung = true;
                close(fd);
            }
        }
    }

    std::filesystem::path _path;
    bool _made = false;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _sprung{false};
    std::thread _watch;
};
