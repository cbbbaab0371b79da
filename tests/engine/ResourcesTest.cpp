/*
 * Looks up resources by name in archives that are plain folders written by the test. Names are
 * compared loosely as to case and separators, and the archives are tried in the order they were
 * added, so the first one holding a name wins. Lookups see the folder as it is at that moment.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include "tests/support/TempGameFolder.h"

namespace engine {

namespace {

TEST(Resources, NamesMatchWithEitherSeparatorAnyCaseAndRepeatedSeparators) {
    TempGameFolder game;
    game.Write("Data/Data.rez/textures/accessories/bush1.dtx", "x");
    game.Write("Data/Data.rez/sounds/velloran/bell.wav", "x");
    Resources resources;
    resources.AddArchive(game.Path("Data/Data.rez"));
    struct Case {
        const char* _name;
        bool _found;
    };
    // A folder is not a resource, and ".." is refused even where the path would lead back to an
    // existing file.
    for (Case c : {Case{"textures/accessories/Bush1.dtx", true},
                   Case{"textures\\accessories\\bush1.dtx", true}, Case{"sounds//velloran//bell.wav", true},
                   Case{"/sounds/velloran/bell.wav", true}, Case{"sounds/./velloran/bell.wav", true},
                   Case{"sounds/velloran", false}, Case{"sounds/velloran/../velloran/bell.wav", false},
                   Case{"../Data.rez/sounds/velloran/bell.wav", false}, Case{"", false}, Case{"//", false}}) {
        SCOPED_TRACE(c._name);
        EXPECT_EQ(resources.Find(c._name).has_value(), c._found);
    }
}

TEST(Resources, ArchivesAreSearchedInOrder) {
    TempGameFolder game;
    game.Write("Bin/engine.rez/worlds/a.dat", "engine");
    game.Write("Data/Data.rez/worlds/a.dat", "data");
    game.Write("Data/Data.rez/worlds/b.dat", "only data");
    Resources resources;
    resources.AddArchive(game.Path("Bin/engine.rez"));
    resources.AddArchive(game.Path("Data/Data.rez"));
    std::string text;
    ASSERT_TRUE(resources.Read("worlds/a.dat", &text));
    EXPECT_EQ(text, "engine");
    // Missing from the first archive, so the search goes on to the second.
    ASSERT_TRUE(resources.Read("WORLDS/B.DAT", &text));
    EXPECT_EQ(text, "only data");
    EXPECT_FALSE(resources.Read("worlds/c.dat", &text));
    game.Write("Data/Data.rez/worlds/c.dat", "late");
    EXPECT_TRUE(resources.Read("worlds/c.dat", &text)) << "a miss is not remembered";
}

} // namespace

} // namespace engine
