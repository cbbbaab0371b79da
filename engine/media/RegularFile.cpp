/*
 * Both overloads share one template, which opens the path, checks the descriptor it got rather
 * than the name, and gathers the bytes in a local container. The caller's container is replaced
 * only after a read that reached the end, so a failure leaves it as it was.
 */
#include "engine/media/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {

template <typename Bytes> bool ReadAll(const std::string& path, Bytes* bytes) {
    // Opened without waiting, so a FIFO with no writer is refused at once.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    Bytes contents;
    if (ok) {
        // Only a first guess at the size: the loop runs until read returns 0, however long the
        // file proves.
        contents.reserve(size_t(status.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            contents.insert(contents.end(), buffer, buffer + got);
        }
    }
    close(fd);
    if (ok) {
        *bytes = std::move(contents);
    }
    return ok;
}

} // namespace

bool ReadRegularFile(const std::string& path, std::string* bytes) {
    return ReadAll(path, bytes);
}

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>* bytes) {
    return ReadAll(path, bytes);
}

} // namespace media
