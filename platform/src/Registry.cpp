// The registry: a typed key-value store in one text file (FERROLAN_REGISTRY, else
// ~/.config/ferrolan/registry.ini). Sections are key paths such as
// "[HKEY_LOCAL_MACHINE\SOFTWARE\Vantorel\Ferrolan]"; values are "name=dword:N" or "name=sz:text"
// with "\\" and "\n" escaped. Paths and names match without regard to case. A key opened without
// KEY_SET_VALUE cannot be written.
#include "platform/src/FileCache.h"
#include "platform/src/State.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/media/RegularFile.h"

using media::ReadRegularFile;

namespace platform::detail {

namespace {

// Serves registry calls from a text file that is parsed into keys and values and held in a cache.
// A query reads the cached store; a change copies it, edits the copy, writes the whole file and
// has the cache forget the old one. Handles are numbers in a process-wide table that gives their
// path and access, so they hold no pointer into a store and outlast its replacement. Lines that do
// not parse travel along as raw values and are written back in their place among the others.
struct Value {
    DWORD type = REG_NONE;
    DWORD number = 0;
    std::string text;
    bool raw = false; // a line this store does not understand, kept verbatim in text
};

// Whether an entry is the value of that (lower-case) name; kept lines are no value.
bool Names(const std::pair<std::string, Value>& entry, const std::string& lowerName) {
    return !entry.second.raw && Lower(entry.first) == lowerName;
}

constexpr const char* StoreHeader = "; Ferrolan registry store";

struct Key {
    std::string path; // as first written
    std::vector<std::pair<std::string, Value>> values;
};

struct Store {
    std::vector<std::string> preamble; // kept lines before the first key
    std::vector<Key> keys;
};

// access is what the caller asked for when opening. It is checked when a value is set or deleted;
// queries do not look at it.
struct OpenKey {
    std::string path;
    REGSAM access;
};

// FERROLAN_REGISTRY names the file itself, the other variables only a base folder: with
// HOME=/home/a the result is /home/a/.config/ferrolan/registry.ini. A variable that is set but
// empty counts as unset. The environment is read on each call, so a change to it moves the store
// at once.
std::string StorePath() {
    if (const char* setting = std::getenv("FERROLAN_REGISTRY"); setting && *setting) {
        return setting;
    }
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        base = "/tmp";
    }
    return base + "/ferrolan/registry.ini";
}

// A backslash before n or r makes a line feed or carriage return; before another character it is
// dropped and that character kept, so a doubled one gives a single backslash. A lone backslash at
// the very end stays.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char c = text[++i];
            out += c == 'n' ? '\n' : (c == 'r' ? '\r' : c);
        } else {
            out += text[i];
        }
    }
    return out;
}

// Must stay the inverse of Unescape. A bare line feed would split the value over two lines of the
// file, and a bare backslash would be read back as the start of an escape.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Value> ParseValue(const std::string& text) {
    Value v;
    if (text.rfind("dword:", 0) == 0) {
        char* end = nullptr;
        // Base 0 takes decimal, hexadecimal and octal, so 16, 0x10 and 020 all give 16. The 64-bit
        // result lets a number above 0xFFFFFFFF be refused instead of cut short.
        unsigned long long n = std::strtoull(text.c_str() + 6, &end, 0);
        if (!end || *end != '\0' || text.size() == 6 || n > 0xFFFFFFFFull) {
            return std::nullopt;
        }
        v.type = REG_DWORD;
        v.number = DWORD(n);
        return v;
    }
    if (text.rfind("sz:", 0) == 0) {
        v.type = REG_SZ;
        v.text = Unescape(text.substr(3));
        return v;
    }
    return std::nullopt;
}

std::string Normalise(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '\\' && (out.empty() || out.back() == '\\')) {
            continue;
        }
        out += c;
    }
    while (!out.empty() && out.back() == '\\') {
        out.pop_back();
    }
    return out;
}

// Fails only if the file cannot be read; damaged lines are no failure. The entries are added to
// out, in file order.
bool ParseStore(const std::string& path, Store& out) {
    std::string bytes;
    if (!ReadRegularFile(path, &bytes)) {
        return false;
    }
    std::istringstream in(bytes);
    std::string line;
    Key* current = nullptr;
    // What is not understood (comments, other kinds of value, damage) is kept as it stands, so
    // writing the store back never loses a line someone else put there.
    auto keep = [&](const std::string& text) {
        if (current) {
            current->values.emplace_back("", Value{REG_NONE, 0, text, true});
        } else {
            out.preamble.push_back(text);
        }
    };
    while (std::getline(in, line)) {
        while (!line.empty() && line.back() == '\r') { // line ends (CRLF, or damaged)
            line.pop_back();
        }
        // The header is skipped because WriteStore puts it back itself; kept here, it would double
        // with each write. Blank lines are not carried over.
        if (line.empty() || line == StoreHeader) {
            continue;
        }
        if (line[0] == ';') {
            keep(line);
            continue;
        }
        if (line[0] == '[' && line.back() == ']') {
            std::string name = Normalise(line.substr(1, line.size() - 2));
            auto found = std::find_if(out.keys.begin(), out.keys.end(),
                                      [&](const Key& k) { return Lower(k.path) == Lower(name); });
            // Growing keys can move its elements, so current is set again in the same statement
            // that adds one. A section that occurs twice is joined to its first occurrence, and
            // the next write stores it as one.
            current = found == out.keys.end() ? &out.keys.emplace_back(Key{name, {}}) : &*found;
            continue;
        }
        // The first = ends the name and later ones belong to the text: a=sz:b=c is the value a
        // with the text b=c.
        size_t eq = line.find('=');
        std::optional<Value> v;
        // A value line before the first section has no key to go to, so it ends up in the
        // preamble.
        if (current && eq != std::string::npos) {
            v = ParseValue(line.substr(eq + 1));
        }
        if (v) {
            current->values.emplace_back(line.substr(0, eq), *v);
        } else {
            keep(line);
        }
    }
    return true;
}

FileCache<Store>& Cache() {
    static FileCache<Store> cache;
    return cache;
}

// A file that is missing or cannot be read gives an empty store, so callers need no null check.
// The check in WriteStore keeps such an empty store from replacing an unreadable file.
const Store& CurrentStore() {
    static const Store empty;
    const Store* s = Cache().Get(StorePath(), ParseStore);
    return s ? *s : empty;
}

// A template so that one body serves both const and changeable stores; the pointer returned has
// the constness of S. It no longer holds once keys grows.
template <typename S> auto FindKey(S& store, const std::string& path) -> decltype(&store.keys.front()) {
    for (auto& k : store.keys) {
        if (Lower(k.path) == Lower(path)) {
            return &k;
        }
    }
    return nullptr;
}

// A key also exists if only something below it is stored: with A\B\C in the file, A\B is found.
// The added backslash keeps A\B from matching A\BC.
bool KeyExists(const Store& store, const std::string& path) {
    std::string want = Lower(path);
    return std::any_of(store.keys.begin(), store.keys.end(), [&](const Key& k) {
        std::string have = Lower(k.path);
        return have == want || have.rfind(want + "\\", 0) == 0;
    });
}

// There, but not readable as a store (no permission, a folder, a FIFO...).
bool Unreadable(const std::string& path) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link with a missing target still counts as
    // there. A path with no entry gives false, which lets the first write go ahead.
    return lstat(path.c_str(), &st) == 0 && !Cache().Get(path, ParseStore);
}

// Writes the whole store to a second file and renames that over the old one, so a failure halfway
// leaves the old store as it was. False means that nothing was replaced.
bool WriteStore(const Store& store) {
    std::string path = StorePath();
    // A store that is there but cannot be read is never replaced by what was made without it.
    if (Unreadable(path)) {
        return false;
    }
    // Make the folders of the store.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        // For /a/b/registry.ini this makes /a and then /a/b. The result is ignored because a
        // folder often exists already; if one really cannot be made, opening the temporary file
        // fails below.
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
    // In the same folder as the store, because rename cannot cross file systems.
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out << StoreHeader << '\n';
        for (const std::string& kept : store.preamble) {
            out << kept << '\n';
        }
        for (const Key& k : store.keys) {
            out << '[' << k.path << "]\n";
            for (const auto& [name, v] : k.values) {
                if (v.raw) {
                    out << v.text << '\n';
                } else if (v.type == REG_DWORD) {
                    out << name << "=dword:" << v.number << '\n';
                } else {
                    out << name << "=sz:" << Escape(v.text) << '\n';
                }
            }
        }
        // Flushing here brings out a late write error, such as a full disk, while the old file is
        // still in place. The end of the block then closes the stream before the rename.
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    // Without this, the next read could still be given the values from before the write.
    Cache().Forget(path);
    return true;
}

std::map<uintptr_t, OpenKey>& OpenKeys() {
    static std::map<uintptr_t, OpenKey> keys;
    return keys;
}

// The two roots are known by their fixed values and need no opening. They are not in OpenKeys, so
// the calls that set or delete values, which look only there, refuse them as invalid handles.
std::optional<std::string> PathOf(HKEY key) {
    auto value = reinterpret_cast<uintptr_t>(key);
    if (value == 0x80000002) {
        return std::string("HKEY_LOCAL_MACHINE");
    }
    if (value == 0x80000001) {
        return std::string("HKEY_CURRENT_USER");
    }
    auto it = OpenKeys().find(value);
    if (it == OpenKeys().end()) {
        return std::nullopt;
    }
    return it->second.path;
}

// Each opening gets its own number, even for the same path. Numbers only go up, so a closed handle
// does not come to mean another key.
HKEY AddOpenKey(const std::string& path, REGSAM access) {
    static uintptr_t next = 0x1000;
    uintptr_t id = next++;
    OpenKeys()[id] = {path, access};
    return reinterpret_cast<HKEY>(id);
}

// A null or empty sub key means the base key itself.
std::string Join(const std::string& base, LPCSTR sub) {
    return Normalise(sub && *sub ? base + "\\" + sub : base);
}

} // namespace

// The full path of a sub key, with the result handle cleared first.
LONG SubKeyPath(HKEY key, LPCSTR subKey, PHKEY result, std::string& path) {
    auto base = PathOf(key);
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    if (!base) {
        return ERROR_INVALID_HANDLE;
    }
    path = Join(*base, subKey);
    return ERROR_SUCCESS;
}

// Drops parsed stores only; open handles and the file remain.
void ResetRegistryCache() {
    Cache().Clear();
}

} // namespace platform::detail

std::string platform::RegistryStorePath() {
    return platform::detail::StorePath();
}

bool platform::RegistryStoreUnreadable() {
    return platform::detail::Unreadable(platform::detail::StorePath());
}

using namespace platform::detail;

extern "C" {

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    std::string path;
    // ERROR_SUCCESS is zero, so this branch is taken only on an error, and *result is then null if
    // result was given.
    if (LONG error = SubKeyPath(key, subKey, result, path)) {
        return error;
    }
    if (!KeyExists(CurrentStore(), path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = AddOpenKey(path, access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, SECURITY_ATTRIBUTES*,
                     PHKEY result, LPDWORD disposition) {
    std::string path;
    if (LONG error = SubKeyPath(key, subKey, result, path)) {
        return error;
    }
    Store store = CurrentStore();
    bool existed = KeyExists(store, path);
    // existed can be true while the key has no section of its own, because only a deeper key is
    // stored. The section is then added, yet the disposition still reports an existing key.
    if (!FindKey(store, path)) {
        store.keys.push_back({path, {}});
        if (!WriteStore(store)) {
            return ERROR_ACCESS_DENIED;
        }
    }
    if (disposition) {
        *disposition = existed ? 2 : 1; // REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY
    }
    *result = AddOpenKey(path, access);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    auto path = PathOf(key);
    if (!path) {
        return ERROR_INVALID_HANDLE;
    }
    if (data && !size) {
        return ERROR_INVALID_PARAMETER;
    }
    const Store& store = CurrentStore();
    const Key* k = FindKey(store, *path);
    const Value* v = nullptr;
    std::string name = Lower(valueName ? valueName : "");
    // Stops at the first match, so if the file names a value twice the earlier line counts.
    for (size_t i = 0; k && i < k->values.size() && !v; ++i) {
        if (Names(k->values[i], name)) {
            v = &k->values[i].second;
        }
    }
    if (!v) {
        return ERROR_FILE_NOT_FOUND;
    }
    std::string bytes;
    if (v->type == REG_DWORD) {
        bytes.assign(reinterpret_cast<const char*>(&v->number), 4);
    } else {
        bytes = v->text;
        // The terminator is part of the reported size: abc needs 4 bytes.
        bytes.push_back('\0');
    }
    if (type) {
        *type = v->type;
    }
    if (!size) {
        return ERROR_SUCCESS;
    }
    // The capacity must be read before *size is overwritten with the size needed. A caller can
    // pass null data to learn that size, and with too small a buffer gets it along with
    // ERROR_MORE_DATA, the buffer untouched.
    DWORD capacity = *size;
    *size = DWORD(bytes.size());
    if (!data) {
        return ERROR_SUCCESS;
    }
    if (capacity < bytes.size()) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    auto it = OpenKeys().find(reinterpret_cast<uintptr_t>(key));
    if (it == OpenKeys().end()) {
        return ERROR_INVALID_HANDLE;
    }
    if (!(it->second.access & KEY_SET_VALUE)) {
        return ERROR_ACCESS_DENIED;
    }
    std::string name = valueName ? valueName : "";
    // An = in the name would move the split between name and value when the file is read back, and
    // a line break would cut the line in two.
    if (name.find_first_of("=\n\r") != std::string::npos || (!data && size)) {
        return ERROR_INVALID_PARAMETER;
    }
    Value v;
    v.type = type;
    if (type == REG_DWORD && size == 4) {
        std::memcpy(&v.number, data, 4);
    } else if (type == REG_SZ) {
        const char* text = reinterpret_cast<const char*>(data);
        // strnlen stops at size, so text without a terminator is not read past its end; anything
        // after the first NUL is left out. Null data stores an empty string.
        v.text.assign(text, text ? strnlen(text, size) : 0);
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    Store store = CurrentStore();
    Key* k = FindKey(store, it->second.path);
    if (!k) {
        // The section can be missing although the handle is valid, for instance if the key was
        // opened only because a deeper one exists.
        k = &store.keys.emplace_back(Key{it->second.path, {}});
    }
    auto found = std::find_if(k->values.begin(), k->values.end(),
                              [&](const auto& e) { return Names(e, Lower(name)); });
    if (found == k->values.end()) {
        k->values.emplace_back(name, v);
    } else {
        // The new type and data replace the old, but the name keeps the spelling it was first
        // written with.
        found->second = v;
    }
    return WriteStore(store) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    auto it = OpenKeys().find(reinterpret_cast<uintptr_t>(key));
    if (it == OpenKeys().end()) {
        return ERROR_INVALID_HANDLE;
    }
    if (!(it->second.access & KEY_SET_VALUE)) {
        return ERROR_ACCESS_DENIED;
    }
    Store store = CurrentStore();
    Key* k = FindKey(store, it->second.path);
    std::string name = Lower(valueName ? valueName : "");
    // Removes each entry of that name, so a second line for it in the file does not come to light
    // after the delete. The section stays, even when left empty.
    if (!k || !std::erase_if(k->values, [&](const auto& e) { return Names(e, name); })) {
        return ERROR_FILE_NOT_FOUND;
    }
    return WriteStore(store) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The handle is gone after the first close, so closing it again gives ERROR_INVALID_HANDLE.
LONG RegCloseKey(HKEY key) {
    return OpenKeys().erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // extern "C"
