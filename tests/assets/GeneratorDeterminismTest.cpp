// The generator is deterministic: two runs into fresh folders give byte-identical files, the
// contact sheet included, so a rebuild never rewrites an asset that did not change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file below root by its path relative to root.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).string()] = Contents(entry.path());
        }
    }
    return files;
}

TEST(GeneratorDeterminism, TwoRunsWriteIdenticalBytes) {
    const fs::path base = fs::temp_directory_path() / ("asset_runs_" + std::to_string(::getpid()));
    std::map<std::string, std::string> runs[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path folder = base / std::to_string(run);
        fs::create_directories(folder / "rez");
        const std::string command = std::string("\"") + FERROLAN_ASSET_GENERATOR + "\" \"" +
                                    (folder / "rez").string() + "\" \"" + (folder / "sheet.png").string() +
                                    "\" > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs[run] = Tree(folder);
    }
    fs::remove_all(base);
    ASSERT_GT(runs[0].size(), 50u);
    EXPECT_TRUE(runs[0].count("sheet.png"));
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [name, bytes] : runs[0]) {
        auto other = runs[1].find(name);
        ASSERT_NE(other, runs[1].end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
    }
}

} // namespace
