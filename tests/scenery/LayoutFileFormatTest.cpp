// The layout file's bytes, its checks on reading, its safe writing, and the paths the server takes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "object/shell/LayoutFile.h"

namespace {

namespace fs = std::filesystem;

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

float F32At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t bits = U32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

LayoutFileData TwoPiecesOneAccessory() {
    LayoutFileData data;
    SetLayoutHeader(&data._header, "two pieces", 3, SAVE_MODE_MISSION, 512.5f);
    TrackRecord first;
    first._index = 0;
    first._position = Vector3(1.0f, 1.4f, -2.0f);
    first._yaw = 0.5f;
    first._type = 1000;
    first._ends[0] = {TRACK_END_FREE, Vector3(0, 0, 1), Vector3(0, 0, 25)};
    first._ends[1] = {1, Vector3(0, 0, -1), Vector3(0, 0, -25)};
    TrackRecord second = first;
    second._index = 1;
    second._type = 1004;
    second._ends[0] = {0, Vector3(0.25f, 0, 0.75f), Vector3(5.654f, 0, 27.969f)};
    second._ends[1] = {TRACK_END_FREE, Vector3(-0.7071f, 0, -0.7071f), Vector3(-15.401f, 0, -22.868f)};
    data._tracks = {first, second};
    AccessoryRecord tree;
    tree._index = 0;
    tree._position = Vector3(10.0f, 20.0f, 30.0f);
    tree._yaw = 0.3926991f;
    tree._type = 2008;
    data._accessories = {tree};
    return data;
}

TEST(LayoutFileBytes, EmptyLayoutIs288BytesOfHeadAndTwoZeroCounts) {
    LayoutFileData data;
    SetLayoutHeader(&data._header, "empty", 2, SAVE_MODE_FREE_BUILD, 99999.0f);
    std::vector<uint8_t> bytes = EncodeLayoutFile(data);
    ASSERT_EQ(bytes.size(), 288u);
    EXPECT_EQ(std::memcmp(bytes.data(), "ZQ5SAVE200\0\0", 12), 0);
    EXPECT_EQ(U32At(bytes, 12), 2u);
    EXPECT_EQ(U32At(bytes, 16), 1u);
    EXPECT_EQ(F32At(bytes, 20), 99999.0f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[24])), "empty");
    for (size_t i = 24 + 5; i < 280; ++i) {
        ASSERT_EQ(bytes[i], 0) << "description padding at byte " << i;
    }
    EXPECT_EQ(U32At(bytes, 280), 0u);
    EXPECT_EQ(U32At(bytes, 284), 0u);
}

TEST(LayoutFileBytes, LongestDescriptionFillsBytes24To277) {
    LayoutFileData data;
    std::string description(254, 'd');
    SetLayoutHeader(&data._header, description.c_str(), 0, 0, 0.0f);
    std::vector<uint8_t> bytes = EncodeLayoutFile(data);
    for (size_t i = 24; i < 278; ++i) {
        ASSERT_EQ(bytes[i], 'd') << "byte " << i;
    }
    EXPECT_EQ(bytes[278], 0);
    EXPECT_EQ(bytes[279], 0);
}

TEST(LayoutFileBytes, OverlongDescriptionKeepsItsTerminator) {
    LayoutFileData data;
    std::string description(400, 'x');
    SetLayoutHeader(&data._header, description.c_str(), 0, 0, 0.0f);
    std::vector<uint8_t> bytes = EncodeLayoutFile(data);
    EXPECT_EQ(bytes[24 + 254], 'x');
    EXPECT_EQ(bytes[279], 0);
    EXPECT_EQ(U32At(bytes, 280), 0u) << "the description must not run into the counts";
}

TEST(LayoutFileBytes, RecordsSitAtTheirOffsets) {
    std::vector<uint8_t> bytes = EncodeLayoutFile(TwoPiecesOneAccessory());
    ASSERT_EQ(bytes.size(), 288u + 2 * 80 + 36);
    EXPECT_EQ(U32At(bytes, 280), 2u);
    EXPECT_EQ(U32At(bytes, 284), 1u);

    const size_t first = 288;
    EXPECT_EQ(U32At(bytes, first + 0), 0u);
    EXPECT_EQ(F32At(bytes, first + 4), 1.0f);
    EXPECT_EQ(F32At(bytes, first + 8), 1.4f);
    EXPECT_EQ(F32At(bytes, first + 12), -2.0f);
    EXPECT_EQ(F32At(bytes, first + 16), 0.5f);
    EXPECT_EQ(U32At(bytes, first + 20), 1000u);
    EXPECT_EQ(U32At(bytes, first + 24), 0xffffffffu) << "end 0 free";
    EXPECT_EQ(F32At(bytes, first + 24 + 12), 1.0f) << "end 0 direction z";
    EXPECT_EQ(F32At(bytes, first + 24 + 24), 25.0f) << "end 0 position z";
    EXPECT_EQ(U32At(bytes, first + 52), 1u) << "end 1 joined to record 1";
    EXPECT_EQ(F32At(bytes, first + 52 + 12), -1.0f);
    EXPECT_EQ(F32At(bytes, first + 52 + 24), -25.0f);

    const size_t second = 288 + 80;
    EXPECT_EQ(U32At(bytes, second + 0), 1u);
    EXPECT_EQ(U32At(bytes, second + 20), 1004u);
    EXPECT_EQ(U32At(bytes, second + 24), 0u) << "end 0 joined to record 0";
    EXPECT_EQ(F32At(bytes, second + 24 + 4), 0.25f);
    EXPECT_EQ(F32At(bytes, second + 24 + 16), 5.654f);
    EXPECT_EQ(U32At(bytes, second + 52), 0xffffffffu);

    const size_t tree = 288 + 160;
    EXPECT_EQ(U32At(bytes, tree + 0), 0u);
    EXPECT_EQ(F32At(bytes, tree + 4), 10.0f);
    EXPECT_EQ(F32At(bytes, tree + 8), 20.0f);
    EXPECT_EQ(F32At(bytes, tree + 12), 30.0f);
    for (size_t reserved = 16; reserved < 28; ++reserved) {
        EXPECT_EQ(bytes[tree + reserved], 0) << "reserved byte " << reserved;
    }
    EXPECT_EQ(F32At(bytes, tree + 28), 0.3926991f);
    EXPECT_EQ(U32At(bytes, tree + 32), 2008u);
}

TEST(LayoutFileBytes, DecodeGivesBackWhatWasEncoded) {
    LayoutFileData original = TwoPiecesOneAccessory();
    std::vector<uint8_t> bytes = EncodeLayoutFile(original);
    bytes.resize(bytes.size() + 7, 0xAB); // bytes beyond the records are not read
    LayoutFileData decoded;
    ASSERT_TRUE(DecodeLayoutFile(bytes.data(), bytes.size(), &decoded));
    EXPECT_EQ(decoded._header._cash, 512.5f);
    EXPECT_EQ(decoded._header._landscapeIndex, 3);
    EXPECT_STREQ(decoded._header._description, "two pieces");
    ASSERT_EQ(decoded._tracks.size(), 2u);
    EXPECT_EQ(decoded._tracks[1]._type, 1004u);
    EXPECT_EQ(decoded._tracks[1]._ends[0]._link, 0);
    EXPECT_EQ(decoded._tracks[1]._ends[1]._direction, Vector3(-0.7071f, 0, -0.7071f));
    EXPECT_EQ(decoded._tracks[0]._position, Vector3(1.0f, 1.4f, -2.0f));
    ASSERT_EQ(decoded._accessories.size(), 1u);
    EXPECT_EQ(decoded._accessories[0]._position, Vector3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(decoded._accessories[0]._yaw, 0.3926991f);
    EXPECT_EQ(decoded._accessories[0]._type, 2008u);
}

// Files the reader must refuse, leaving what it was given untouched.
TEST(LayoutFileBytes, RefusedFilesLeaveTheDataAlone) {
    std::vector<uint8_t> good = EncodeLayoutFile(TwoPiecesOneAccessory());
    auto withCounts = [&](uint32_t tracks, uint32_t accessories) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[280 + i] = static_cast<uint8_t>(tracks >> (8 * i));
            bytes[284 + i] = static_cast<uint8_t>(accessories >> (8 * i));
        }
        return bytes;
    };
    std::vector<uint8_t> foreign = good;
    foreign[3] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"ends inside the head", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"ends before the counts", std::vector<uint8_t>(good.begin(), good.begin() + 284)},
        {"ends inside a record", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"foreign magic", foreign},
        {"one track too many", withCounts(3, 1)},
        {"one accessory too many", withCounts(2, 2)},
        // 288 + 80 * T wraps to 288 + 64 in 32 bits.
        {"count that wraps in 32 bits", withCounts(0x03333334u, 0)},
        {"largest counts", withCounts(0xffffffffu, 0xffffffffu)},
    };
    for (const Case& c : cases) {
        LayoutFileData data = TwoPiecesOneAccessory();
        data._header._cash = -1.0f;
        EXPECT_FALSE(DecodeLayoutFile(c.bytes.data(), c.bytes.size(), &data)) << c.name;
        EXPECT_EQ(data._header._cash, -1.0f) << c.name;
        EXPECT_EQ(data._tracks.size(), 2u) << c.name;
    }
}

TEST(LayoutPaths, OnlyPlainSaveNamesInTheSavesFolder) {
    std::string longest = "../Saves/" + std::string(254 - 9 - 4, 'a') + ".sav";
    ASSERT_EQ(longest.size(), 254u);
    struct Case {
        std::string path;
        bool accepted;
    } cases[] = {
        {"../Saves/20261218231005.sav", true},
        {"../Saves/my layout.sav", true},
        {longest, true},
        {"../Saves/" + std::string(254 - 9 - 4 + 1, 'a') + ".sav", false},
        {"", false},
        {"../Saves/.sav", false},
        {"../Saves/layout.txt", false},
        {"../Saves/layout.sav.bak", false},
        {"../Saves/layout", false},
        {"/tmp/layout.sav", false},
        {"../Saves/../layout.sav", false},
        {"../Saves/..sav", false},
        {"../Saves/sub/layout.sav", false},
        {"../Saves/sub\\layout.sav", false},
        {"..\\Saves\\layout.sav", false},
        {"../Saves/c:layout.sav", false},
        {"../Saves/bad\nname.sav", false},
        {"../Saves/bad\tname.sav", false},
        {"../Saves/bad\x7fname.sav", false},
        {"../Other/layout.sav", false},
        {"../saves/layout.sav", false},
        {"Saves/layout.sav", false},
        {"./../Saves/layout.sav", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLayoutPath(c.path.c_str()), c.accepted) << '"' << c.path << '"';
    }
    EXPECT_FALSE(IsLayoutPath(nullptr));
}

class LayoutFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        _folder =
            fs::temp_directory_path() / ("ferrolan-layoutfile-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    std::string Path(const char* name) const { return (_folder / name).string(); }

    fs::path _folder;
};

TEST_F(LayoutFileOnDisk, WritesTheEncodedBytesAndLeavesNoTemporaryFile) {
    LayoutFileData data = TwoPiecesOneAccessory();
    ASSERT_TRUE(WriteLayoutFile(Path("a.sav").c_str(), data));
    EXPECT_EQ(ReadBytes(Path("a.sav")), EncodeLayoutFile(data));
    EXPECT_EQ(std::distance(fs::directory_iterator(_folder), fs::directory_iterator()), 1);

    LayoutFileData read;
    ASSERT_TRUE(ReadLayoutFile(Path("a.sav").c_str(), &read));
    EXPECT_EQ(read._tracks.size(), 2u);
    EXPECT_EQ(read._accessories.size(), 1u);
}

TEST_F(LayoutFileOnDisk, FailedWriteKeepsTheEarlierFileWhole) {
    std::vector<uint8_t> earlier = {1, 2, 3, 4};
    WriteBytes(Path("a.sav"), earlier);
    fs::create_directory(Path("a.sav.tmp")); // the temporary file cannot be made
    EXPECT_FALSE(WriteLayoutFile(Path("a.sav").c_str(), TwoPiecesOneAccessory()));
    EXPECT_EQ(ReadBytes(Path("a.sav")), earlier);
}

TEST_F(LayoutFileOnDisk, FailedRenameRemovesTheTemporaryFile) {
    fs::create_directory(Path("a.sav")); // nothing can be renamed over a folder
    EXPECT_FALSE(WriteLayoutFile(Path("a.sav").c_str(), TwoPiecesOneAccessory()));
    EXPECT_FALSE(fs::exists(Path("a.sav.tmp")));
    EXPECT_TRUE(fs::is_directory(Path("a.sav")));
}

TEST_F(LayoutFileOnDisk, MissingFolderWritesNothing) {
    EXPECT_FALSE(WriteLayoutFile(Path("none/a.sav").c_str(), TwoPiecesOneAccessory()));
    EXPECT_FALSE(fs::exists(Path("none")));
}

TEST_F(LayoutFileOnDisk, UnreadableFilesAreRefused) {
    std::vector<uint8_t> good = EncodeLayoutFile(TwoPiecesOneAccessory());
    WriteBytes(Path("short.sav"), std::vector<uint8_t>(good.begin(), good.end() - 1));
    fs::create_directory(Path("folder.sav"));
    for (const char* name : {"missing.sav", "short.sav", "folder.sav"}) {
        LayoutFileData data;
        data._header._cash = -1.0f;
        EXPECT_FALSE(ReadLayoutFile(Path(name).c_str(), &data)) << name;
        EXPECT_EQ(data._header._cash, -1.0f) << name;
    }
}

} // namespace
