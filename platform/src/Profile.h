// Parsed ini files, shared by the profile functions and the registry store.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::detail {

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

struct IniFile {
    std::vector<IniSection> sections;
};

const IniFile* ReadIni(const char* fileName);
const std::string* FindIniValue(const IniFile& file, const char* section, const char* key);
void ResetIniCache();

} // namespace platform::detail
