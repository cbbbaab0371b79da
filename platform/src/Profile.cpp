// Reading ini files with the Windows rules: "[Section]" lines, then "key=value" lines; names match
// without regard to case; blanks around names and values are dropped, one pair of enclosing quotes
// is removed; the first of repeated sections or keys counts; lines starting with ';' are comments.
// Files saved with a UTF-8 byte-order mark or as UTF-16 (with its mark) are read too.
#include "platform/src/Profile.h"
#include "platform/src/FileCache.h"
#include "platform/src/State.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/media/RegularFile.h"

using media::ReadRegularFile;

namespace platform::detail {

namespace {

std::string Trim(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) {
        return "";
    }
    size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-16 text (after its mark) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) {
        uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
        return uint32_t(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The file's text: a UTF-8 byte-order mark is dropped, UTF-16 with its mark (as editors save
// "Unicode" text) is read as UTF-8; anything else is taken byte for byte.
std::string IniText(const std::string& bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        return bytes.substr(3);
    }
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
        return Utf16ToUtf8(bytes, false);
    }
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
        return Utf16ToUtf8(bytes, true);
    }
    return bytes;
}

bool ParseIni(const std::string& path, IniFile& out) {
    std::string bytes;
    if (!ReadRegularFile(path, &bytes)) {
        return false;
    }
    std::istringstream text(IniText(bytes));
    std::string line;
    IniSection* current = nullptr;
    while (std::getline(text, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';') {
            continue;
        }
        if (t[0] == '[') {
            size_t close = t.find(']');
            std::string name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            auto found = std::find_if(out.sections.begin(), out.sections.end(),
                                      [&](const IniSection& s) { return Lower(s.name) == Lower(name); });
            if (found == out.sections.end()) {
                out.sections.push_back({name, {}});
                current = &out.sections.back();
            } else {
                current = &*found; // a repeated section adds to the first
            }
            continue;
        }
        size_t eq = t.find('=');
        if (!current || eq == std::string::npos) {
            continue;
        }
        std::string key = Trim(t.substr(0, eq));
        std::string value = Trim(t.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                 [&](const auto& e) { return Lower(e.first) == Lower(key); });
        if (!known) {
            current->entries.emplace_back(key, value);
        }
    }
    return true;
}

FileCache<IniFile>& Cache() {
    static FileCache<IniFile> cache;
    return cache;
}

// Copies text into the buffer, cut to size - 1; returns the characters copied.
DWORD CopyCut(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) {
        return 0;
    }
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return DWORD(n);
}

// A list of names, each terminated, the whole ended by a second terminator. A list that does not
// fit is cut to size - 2 characters, the last name cut with it, and ended by two terminators; the
// result is then size - 2.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) {
        return 0;
    }
    std::string list;
    for (const std::string& n : names) {
        list.append(n.c_str(), n.size() + 1);
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty()) {
            buffer[1] = '\0';
        }
        return DWORD(list.size());
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

const IniFile* ReadIni(const char* fileName) {
    return fileName ? Cache().Get(TranslatePath(fileName), ParseIni) : nullptr;
}

const std::string* FindIniValue(const IniFile& file, const char* section, const char* key) {
    for (const IniSection& s : file.sections) {
        if (Lower(s.name) != Lower(Trim(section))) {
            continue;
        }
        for (const auto& [k, v] : s.entries) {
            if (Lower(k) == Lower(Trim(key))) {
                return &v;
            }
        }
        return nullptr;
    }
    return nullptr;
}

void ResetIniCache() {
    Cache().Clear();
}

} // namespace platform::detail

using namespace platform::detail;

extern "C" {

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    const IniFile* file = ReadIni(fileName);
    if (!section) {
        std::vector<std::string> names;
        for (const IniSection& s : file ? file->sections : std::vector<IniSection>{}) {
            names.push_back(s.name);
        }
        return CopyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string> names;
        if (file) {
            for (const IniSection& s : file->sections) {
                if (Lower(s.name) == Lower(section)) {
                    for (const auto& e : s.entries) {
                        names.push_back(e.first);
                    }
                    break;
                }
            }
        }
        return CopyList(names, buffer, size);
    }
    const std::string* value = file ? FindIniValue(*file, section, key) : nullptr;
    if (value) {
        return CopyCut(*value, buffer, size);
    }
    // The default loses trailing blanks, as the system's does.
    std::string fallback = defaultValue ? defaultValue : "";
    fallback.erase(fallback.find_last_not_of(' ') + 1);
    return CopyCut(fallback, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    const IniFile* file = ReadIni(fileName);
    const std::string* value = file && section && key ? FindIniValue(*file, section, key) : nullptr;
    if (!value || value->empty()) {
        return UINT(defaultValue);
    }
    // The value's leading decimal integer; no digits give 0.
    const char* p = value->c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    unsigned long long n = 0;
    while (*p >= '0' && *p <= '9') {
        n = std::min<unsigned long long>(n * 10 + unsigned(*p - '0'), 0xFFFFFFFFull);
        ++p;
    }
    return negative ? UINT(0u - UINT(n)) : UINT(n);
}

} // extern "C"
