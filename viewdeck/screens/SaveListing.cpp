/*
 * Finds layout files by name, then opens each candidate and keeps those whose head matches the
 * requested landscape and mode. ListSaves does the cheap name and path tests first, reads one
 * header's worth of bytes and leaves the judgement to ReadSaveHead. A file that fails a step is
 * skipped without a message.
 */
#include "viewdeck/screens/SaveListing.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/RegularFile.h"
#include "common/SaveFile.h"

namespace {

// "*.sav" as the platform's directory search matches it: the extension in any case.
bool HasSaveExtension(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    const std::string tail = name.substr(name.size() - 4);
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'S' is 0x53 and becomes 0x73.
    return tail[0] == '.' && (tail[1] | 0x20) == 's' && (tail[2] | 0x20) == 'a' && (tail[3] | 0x20) == 'v';
}

} // namespace

bool ReadSaveHead(const uint8_t* bytes, size_t size, SaveHead* out) {
    if (!bytes || size < sizeof(SaveFileHeader)) {
        return false;
    }
    // The first eleven bytes carry the magic and its terminator; the twelfth is not looked at.
    if (std::memcmp(bytes, SAVE_MAGIC, SAVE_MAGIC_SIZE - 1) != 0) {
        return false;
    }
    SaveFileHeader head;
    std::memcpy(&head, bytes, sizeof head);
    out->_landscape = head._landscapeIndex;
    out->_mode = head._mode;
    // At most 255 characters are counted, which leaves room for the terminator even when the file
    // has none.
    const size_t length = strnlen(head._description, sizeof out->_description - 1);
    std::memcpy(out->_description, head._description, length);
    out->_description[length] = '\0';
    return true;
}

std::vector<SaveEntry> ListSaves(const char* folder, int32_t landscape, int32_t mode) {
    std::vector<SaveEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // A folder that cannot be opened gives an empty list; an error part way ends the loop with the
    // entries found so far.
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string path = std::string(folder) + name;
        if (!HasSaveExtension(name) || path.size() > SAVE_PATH_MAX) {
            continue;
        }
        // A separate code keeps one unreadable entry from ending the whole loop.
        std::error_code kind;
        if (!it->is_regular_file(kind)) {
            continue;
        }
        std::FILE* file = OpenRegularFile(path.c_str(), "rb");
        if (!file) {
            continue;
        }
        uint8_t bytes[sizeof(SaveFileHeader)];
        const size_t got = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        SaveHead head;
        if (!ReadSaveHead(bytes, got, &head) || head._landscape != landscape || head._mode != mode) {
            continue;
        }
        SaveEntry& entry = entries.emplace_back();
        std::memcpy(entry._description, head._description, sizeof entry._description);
        std::memcpy(entry._path, path.c_str(), path.size() + 1);
    }
    return entries;
}
