// The script database without an engine: loading, the records it files, and the catalogue text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "common/Items.h"
#include "object/script/ObjectDefinition.h"
#include "object/script/ScriptDatabase.h"
#include "tests/script/ScriptTestUtil.h"

namespace {

// Loads one text into a fresh database and returns its instance list, where each record appears as
// type, question mark, ID and colon.
std::string Loaded(const std::string& name, const std::string& text) {
    ScriptDatabase database;
    EXPECT_EQ(database.Load(WriteScriptFile(name, text)), 0);
    return database.BuildInstanceList();
}

// The name serves twice, as the test's name and as part of the script file's name, so it must be
// unique and valid in both places.
struct TreeCase {
    const char* name;
    std::string text;
    std::string catalogue;
};

class DatabaseTree : public testing::TestWithParam<TreeCase> {};

TEST_P(DatabaseTree, FilesTheRootsChildren) {
    EXPECT_EQ(Loaded(GetParam().name, GetParam().text), GetParam().catalogue);
}

// Records are filed in one pass from top to bottom, so a class must come before its instances. IDs
// are compared as text: "50" sorts after "2000" because '5' is greater than '2', which is why the
// IDs are padded to four digits. Instance IDs are shared by all classes, so in RepeatedIdFirstWins
// the B record with ID 1 is dropped. CLAS is too short to count as a class, so C is never declared
// and its instance is skipped.
const TreeCase TREE_CASES[] = {
    {"SortedByteOrder", "<S>\n<CLASS ID=T />\n<T ID=1000 />\n<T ID=0050 />\n<T ID=0000 />\n</S>\n",
     "T?0000:T?0050:T?1000:"},
    {"UnpaddedIdSortsAfter", "<S>\n<CLASS ID=T />\n<T ID=50 />\n<T ID=2000 />\n</S>\n", "T?2000:T?50:"},
    {"InstanceBeforeClassSkipped", "<S>\n<T ID=1 />\n<CLASS ID=T />\n<T ID=2 />\n</S>\n", "T?2:"},
    {"TagCaseMustMatchClass", "<S>\n<CLASS ID=T />\n<t ID=1 />\n<T ID=2 />\n</S>\n", "T?2:"},
    {"ClassByFirstFiveLetters",
     "<S>\n<class ID=A />\n<CLASSIC ID=B />\n<CLAS ID=C />\n<A ID=1 />\n<B ID=2 />\n<C ID=3 />\n</S>\n",
     "A?1:B?2:"},
    {"RepeatedIdFirstWins", "<S>\n<CLASS ID=A />\n<CLASS ID=B />\n<A ID=1 />\n<B ID=1 />\n</S>\n", "A?1:"},
    {"RepeatedClassIdFirstWins", "<S>\n<CLASS ID=A NAME=x />\n<CLASS ID=A />\n<A ID=1 />\n</S>\n", "A?1:"},
    {"OnlyDirectChildrenCount", "<S>\n<CLASS ID=A />\n<A ID=1>\n<A ID=2 />\n</A>\n</S>\n", "A?1:"},
    {"NothingAfterTheRoot", "<S>\n<CLASS ID=A />\n</S>\n<A ID=1 />\n", ""},
    {"ClassAndInstanceMayShareAnId", "<S>\n<CLASS ID=A />\n<A ID=A />\n</S>\n", "A?A:"},
};

INSTANTIATE_TEST_SUITE_P(Database, DatabaseTree, testing::ValuesIn(TREE_CASES),
                         [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST(ScriptDatabase, MissingFileIsOneAndKeepsEarlierRecords) {
    ScriptDatabase database;
    ASSERT_EQ(database.Load(WriteScriptFile("keep", "<S>\n<CLASS ID=A />\n<A ID=1 />\n</S>\n")), 0);
    // Load returns 0 on success and 1 on failure, and a failed load must leave the list from the
    // first file untouched.
    EXPECT_EQ(database.Load(testing::TempDir() + "no_such_script.txt"), 1);
    EXPECT_EQ(database.BuildInstanceList(), "A?1:");
}

// A file with no element at all (empty, or damaged past reading) is a failed load, as a missing
// one is: the caller tells the player, and what was read before stays.
TEST(ScriptDatabase, FileWithoutAnyElementIsAFailedLoad) {
    ScriptDatabase database;
    ASSERT_EQ(database.Load(WriteScriptFile("first", "<S>\n<CLASS ID=A />\n<A ID=1 />\n</S>\n")), 0);
    // The last text has a complete tree after its XML declaration, yet the load must still fail
    // and add nothing, so a script has to start with its root element. The texts share one file,
    // which is truncated before each write.
    for (const char* text : {"", "nothing here\n", "\n\n   \n", "\x01\x02\xff binary",
                             "<?xml version=\"1.0\"?>\n<S>\n<CLASS ID=A />\n<A ID=2 />\n</S>\n"}) {
        EXPECT_EQ(database.Load(WriteScriptFile("none", text)), 1) << '"' << text << '"';
        EXPECT_EQ(database.BuildInstanceList(), "A?1:");
    }
}

TEST(ScriptDatabase, LaterLoadAddsOnlyNewIds) {
    ScriptDatabase database;
    ASSERT_EQ(database.Load(WriteScriptFile(
                  "first", "<S>\n<CLASS ID=A />\n<A ID=1>\n<DESCRIPTION VALUE=old />\n</A>\n</S>\n")),
              0);
    ASSERT_EQ(
        database.Load(WriteScriptFile(
            "second", "<S>\n<CLASS ID=A />\n<A ID=1>\n<DESCRIPTION VALUE=new />\n</A>\n<A ID=2 />\n</S>\n")),
        0);
    EXPECT_EQ(database.BuildInstanceList(), "A?1:A?2:");
    ASSERT_TRUE(database.FindInstance("1"));
    // The second file's version of record 1 is dropped as a whole, so the old description stays,
    // while the new ID 2 is added beside it.
    EXPECT_EQ(database.FindInstance("1")->GetDescription(), "old");
}

TEST(ScriptDatabase, LoadingTwiceListsEachInstanceOnce) {
    ScriptDatabase database;
    std::string path = WriteScriptFile("twice", "<S>\n<CLASS ID=A />\n<A ID=1 />\n<A ID=2 />\n</S>\n");
    ASSERT_EQ(database.Load(path), 0);
    // Repeated IDs are skipped for classes as well as for instances, so loading the same file
    // again changes neither the list nor the class count.
    ASSERT_EQ(database.Load(path), 0);
    EXPECT_EQ(database.BuildInstanceList(), "A?1:A?2:");
    EXPECT_EQ(database.GetClassCount(), 1u);
}

TEST(ScriptDatabase, FindInstanceSearchesNoClasses) {
    ScriptDatabase database;
    ASSERT_EQ(database.Load(WriteScriptFile(
                  "find",
                  "<S>\n<CLASS ID=A />\n<CLASS ID=B />\n<A ID=B>\n<DESCRIPTION VALUE=inst />\n</A>\n</S>\n")),
              0);
    // A is only a class, so it is not found. B is both a class and an instance, and the
    // description shows that the instance is the one returned.
    EXPECT_EQ(database.FindInstance("A"), nullptr);
    ASSERT_TRUE(database.FindInstance("B"));
    EXPECT_EQ(database.FindInstance("B")->GetDescription(), "inst");
    // Classes survive this call, so only the instance lookup goes empty and both classes are still
    // counted.
    database.DeleteInstances();
    EXPECT_EQ(database.FindInstance("B"), nullptr);
    EXPECT_EQ(database.GetClassCount(), 2u);
}

// Every load leaves an empty "output.txt" in the working directory, whether the script opens
// or not.
TEST(ScriptDatabase, LoadCreatesAnEmptyOutputFile) {
    // The output file is created relative to the working directory, so the test moves into a
    // folder of its own and restores the old one at the end for the tests that run after it in the
    // same process.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "script_output_dir";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // runs, and a size of 0 afterwards shows that the file was truncated.
    std::ofstream("output.txt") << "left over";
    ScriptDatabase database;
    EXPECT_EQ(database.Load("no_such_script.txt"), 1);
    EXPECT_EQ(std::filesystem::file_size("output.txt"), 0u);
    // Removing the file makes the second half check that Load creates it, not merely that it
    // empties an existing one.
    std::filesystem::remove("output.txt");
    EXPECT_EQ(database.Load(ShippedScriptPath()), 0);
    EXPECT_TRUE(std::filesystem::exists("output.txt"));
    EXPECT_EQ(std::filesystem::file_size("output.txt"), 0u);
    std::filesystem::current_path(previous);
}

// The catalogue the game ships: every item id the server and client use has its record, filed
// under its four-digit id in the class whose name the client sorts it by, with a description.
TEST(ShippedCatalogue, HoldsEveryItemWithADescription) {
    ScriptDatabase database;
    ASSERT_EQ(database.Load(ShippedScriptPath()), 0);
    // The ranges are inclusive at both ends and listed by rising ID, because the expected
    // catalogue is built in this order and compared with the database's sorted list.
    const struct {
        ItemId first, last;
        const char* type;
    } ranges[] = {{ITEM_ENGINE_FIRST, ITEM_ENGINE_LAST, "TRAIN"},
                  {ITEM_CAR_FIRST, ITEM_CAR_LAST, "CAR"},
                  {ITEM_TRACK_FIRST, ITEM_TRACK_LAST, "TRACK"},
                  {ITEM_ACCESSORY_FIRST, ITEM_ACCESSORY_LAST, "ACCESSORY"}};
    size_t expected = 0;
    std::string catalogue;
    for (const auto& range : ranges) {
        ASSERT_TRUE(database.FindClass(range.type)) << range.type;
        for (ItemId id = range.first; id <= range.last; ++id, ++expected) {
            char text[8];
            // Four digits with leading zeros turn 50 into "0050", the form in which the script
            // files it. The buffer leaves room beyond the four digits and the terminator.
            std::snprintf(text, sizeof(text), "%04u", id);
            const ObjectDefinition* record = database.FindInstance(text);
            ASSERT_TRUE(record) << text;
            EXPECT_EQ(record->GetType(), range.type) << text;
            std::string description = record->GetDescription();
            EXPECT_FALSE(description.empty()) << text;
            EXPECT_LE(description.size(), 220u) << text; // fits the catalogue's text box
            // Angle brackets and double quotes delimit tags and attribute values in the script, so
            // one of them here would point to a description that was read wrongly.
            EXPECT_EQ(description.find_first_of("<>\""), std::string::npos) << text;
            catalogue += std::string(range.type) + "?" + text + ":";
        }
    }
    EXPECT_EQ(database.GetClassCount(), 4u);
    // Each ID in the ranges was found above, so equal counts mean that the script holds no
    // instance outside them.
    EXPECT_EQ(database.GetInstanceCount(), expected);
    // The fixed total catches a change to the item ranges that the script follows, which the
    // comparison above would let through. Adding an item means changing this number too.
    EXPECT_EQ(expected, 73u);
    // TRAIN comes first although CAR precedes it in the alphabet, so the list is ordered by ID and
    // not by type.
    EXPECT_EQ(database.BuildInstanceList(), catalogue);
}

TEST(ShippedCatalogue, LinesAreTerminatedAndShort) {
    // Binary mode keeps carriage returns that a text stream may remove on some platforms, which
    // would defeat the check for them below.
    std::ifstream file(ShippedScriptPath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    // The loop below measures only lines that end in a newline, so an unterminated last line would
    // go unmeasured without this check.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, TAG_MAX_LINE) << text.substr(start, 40);
    }
}

} // namespace
