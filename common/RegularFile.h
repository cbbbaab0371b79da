// Opening a file the player can name or replace (saved layouts, the catalogue script, the mission
// list, log and flag files, the progress file) for reading, as both modules do. Only a regular
// file is opened: a FIFO or device in its place would block the game in the open, and a folder
// reads as nothing. Header-only, as this folder is.
#pragma once

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Like std::fopen with a reading mode ("r" or "rb"); null when the file is missing or not a
// regular file.
inline std::FILE* OpenRegularFile(const char* path, const char* mode) {
    // Opened without waiting, then switched back to blocking reads once it is known to be a file.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, mode);
    if (!file) {
        close(fd);
    }
    return file;
}
