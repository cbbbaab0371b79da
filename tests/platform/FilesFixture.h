// A fresh temporary folder as the current directory, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array, not a literal.
        char pattern[] = "/tmp/ferrolan-test-XXXXXX";
        _path = mkdtemp(pattern);
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(_path);
    }
    ~TempFolder() {
        // The process leaves the folder before it is deleted. The error code keeps remove_all from
        // reporting a failure by exception, which must not escape a destructor.
        std::filesystem::current_path(_previous);
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        // Parent folders are made first, so a name may contain subfolders.
        std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
        std::ofstream(*this / name, std::ios::binary) << text;
    }

private:
    std::string _path;
    std::filesystem::path _previous;
};
