// Opening the files a player can name or replace (saved layouts, the catalogue script, the
// mission log and flag files) for reading. Only a regular file is opened: a FIFO or device in its
// place would block the server in the open, and a folder reads as nothing.
#pragma once

#include <cstdio>

// Like std::fopen with a reading mode ("r" or "rb"); null when the file is missing or not a
// regular file.
std::FILE* OpenRegularFile(const char* path, const char* mode);
