// The generated archive holds every resource the server names, each readable in its format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ModelFile.h"
#include "engine/core/Resources.h"
#include "engine/core/TextureFile.h"
#include "engine/core/WorldFile.h"
#include "tests/support/TempGameFolder.h"

namespace engine {

namespace {

// The list is kept by hand: a model added to the game is covered by the test below only once its
// path is added here.
const char* const MODELS[] = {
    "models/10_0_straight_dim.ltb",
    "models/5_5_straight_dim.ltb",
    "models/4_25_straight_dim.ltb",
    "models/3_5_straight_dim.ltb",
    "models/0_31l.ltb",
    "models/0_31l_flip.ltb",
    "models/0_31l_half.ltb",
    "models/0_31l_half_flip.ltb",
    "models/flag.ltb",
    "models/velloran_engine.ltb",
    "models/kv7_engine.ltb",
    "models/qp_engine.ltb",
    "models/460_engine.ltb",
    "models/lumenor_engine.ltb",
    "models/tarvic_unit_a.ltb",
    "models/ht9_engine.ltb",
    "models/280_engine.ltb",
    "models/velloran_coach.ltb",
    "models/velloran_coal.ltb",
    "models/velloran_obs.ltb",
    "models/kv7_flatcar.ltb",
    "models/kv7_bayhopper.ltb",
    "models/kv7_flatcar_trailer.ltb",
    "models/qp_coal.ltb",
    "models/lumenor_coach.ltb",
    "models/lumenor_dinner.ltb",
    "models/lumenor_obs.ltb",
    "models/tarvic_coach.ltb",
    "models/tarvic_unit_b.ltb",
    "models/ht9_coach.ltb",
    "models/ht9_dome.ltb",
    "models/ht9_obs.ltb",
    "models/280_boxcar.ltb",
    "models/280_caboose.ltb",
    "models/280_coalcar.ltb",
    "models/280_tanker.ltb",
    "models/accessories/bush1.ltb",
    "models/accessories/bush2.ltb",
    "models/accessories/forestsmall.ltb",
    "models/accessories/forestmedium.ltb",
    "models/accessories/forestlarge.ltb",
    "models/accessories/shrub1.ltb",
    "models/accessories/shrub2.ltb",
    "models/accessories/shrub3.ltb",
    "models/accessories/tree1.ltb",
    "models/accessories/tree2.ltb",
    "models/accessories/farm1.ltb",
    "models/accessories/farm2.ltb",
    "models/accessories/house1.ltb",
    "models/accessories/house2.ltb",
    "models/accessories/house3.ltb",
    "models/accessories/postoffice.ltb",
    "models/accessories/station1.ltb",
    "models/accessories/station2.ltb",
    "models/accessories/watertower1.ltb",
    "models/accessories/watertower2.ltb",
    "models/accessories/crossinggate1.ltb",
    "models/accessories/crossinggate2.ltb",
    "models/accessories/stopsignal1.ltb",
    "models/accessories/stopsignal2.ltb",
    "models/accessories/crossingsign1.ltb",
    "models/accessories/crossingsign2.ltb",
    "models/accessories/crossingsign3.ltb",
};

// These paths are checked by parsing alone; no test here looks at a texture's size or pixels.
const char* const TEXTURES[] = {
    "textures/track.dtx",
    "textures/smoke.dtx",
    "textures/flag_red.dtx",
    "textures/flag_yellow.dtx",
    "textures/flag_green.dtx",
    "textures/velloran_engine.dtx",
    "textures/kv7_bay_hopper.dtx",
    "textures/280_tanker.dtx",
    "textures/accessories/Bush1.dtx",
    "textures/accessories/Shrub3.dtx",
    "textures/accessories/Pine.dtx",
    "textures/accessories/PostOffice.dtx",
    "textures/accessories/CrossingGate2.dtx",
    "textures/accessories/CrossingSign3.dtx",
    "textures/accessories/Cactus5.dtx",
    "textures/accessories/WaterTower2.dtx",
    "textures/terrain/grass.dtx", // the ground is plain without a word when it is missing
};

TEST(GeneratedAssets, EveryModelTheServerNamesParsesWithAPositiveBox) {
    Resources resources;
    // The archive is read from the built game folder, so that build has to exist before these
    // tests run.
    resources.AddArchive(TempGameFolder::BuiltGameFolder() / "Data" / "Data.rez");
    for (const char* name : MODELS) {
        SCOPED_TRACE(name);
        std::string text;
        // A missing or unparsable model ends the whole test here, and the models after it in the
        // list are not tried; the trace names the one that failed.
        ASSERT_TRUE(resources.Read(name, &text));
        // A fresh model for each file keeps the triangles and box of the previous one from
        // satisfying the checks below.
        ModelFile model;
        std::string error;
        ASSERT_TRUE(ParseModelFile(text, &model, &error)) << error;
        // The comparison is strict on each axis, so a model whose box is flat in one direction
        // fails.
        EXPECT_GT(model._halfExtents.x, 0.0f);
        EXPECT_GT(model._halfExtents.y, 0.0f);
        EXPECT_GT(model._halfExtents.z, 0.0f);
        // A file could carry a good box and no geometry, which the box checks alone would let
        // through.
        EXPECT_FALSE(model._triangles.empty());
    }
}

// The box and the mesh differ on purpose: the first case has a z half extent of 50 while its
// vertices reach 25 from the origin, so the mesh is 50 long and the box spans 100. Deriving one
// from the other without the factor of two breaks a check here.
TEST(GeneratedAssets, StraightTrackModelsReachTheirRailEnds) {
    Resources resources;
    resources.AddArchive(TempGameFolder::BuiltGameFolder() / "Data" / "Data.rez");
    struct Case {
        const char* _name;
        float _end;
        float _dimsZ; // the piece type's box: a straight's z half extent is its full length
    };
    for (Case c : {Case{"models/10_0_straight_dim.ltb", 25.0f, 50.0f},
                   Case{"models/3_5_straight_dim.ltb", 9.0f, 18.0f}}) {
        std::string text;
        ModelFile model;
        std::string error;
        ASSERT_TRUE(resources.Read(c._name, &text));
        ASSERT_TRUE(ParseModelFile(text, &model, &error));
        // The box value has to match exactly, while the reach further down is allowed the few
        // units of rounding that EXPECT_FLOAT_EQ accepts.
        EXPECT_EQ(model._halfExtents.z, c._dimsZ) << c._name;
        float reach = 0.0f;
        for (const Vector3& v : model._vertices) {
            // Taking the absolute value covers both ends at once: a 50 long mesh shifted by 1
            // along z would reach 26 and fail. A model without vertices leaves the reach at 0 and
            // fails too.
            reach = std::max(reach, std::fabs(v.z));
        }
        EXPECT_FLOAT_EQ(reach, c._end) << c._name;
    }
}

// The depth of the check varies by kind: textures and the world are parsed, the engine sounds are
// checked for their opening tag, and the three general sounds merely have to be found.
TEST(GeneratedAssets, TexturesSoundsAndTheTestWorldAreReadable) {
    Resources resources;
    resources.AddArchive(TempGameFolder::BuiltGameFolder() / "Data" / "Data.rez");
    std::string bytes;
    std::string error;
    for (const char* name : TEXTURES) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(resources.Read(name, &bytes));
        TextureFile texture;
        // A texture that does not parse is reported and the loop goes on, but one that cannot be
        // read ends the test before the sounds and the world are reached.
        EXPECT_TRUE(ParseTextureFile(bytes, &texture, &error)) << error;
    }
    for (const char* engine : {"velloran", "brenmoor", "qp", "krv", "solenne", "tvc", "ost", "280"}) {
        for (const char* sound : {"bell", "forward", "stop", "moving"}) {
            // Eight folders with four sounds each give 32 names. The doubled slashes are part of
            // the name asked for, so the lookup has to accept them as they stand.
            std::string name = std::string("sounds//") + engine + "//" + sound + ".wav";
            SCOPED_TRACE(name);
            ASSERT_TRUE(resources.Read(name, &bytes));
            // A file shorter than four bytes compares unequal instead of throwing, so an empty
            // sound fails here.
            EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
        }
    }
    for (const char* name : {"sounds/add.wav", "sounds/remove.wav", "sounds/ferrolan_maintheme.wav"}) {
        EXPECT_TRUE(resources.Read(name, &bytes)) << name;
    }
    ASSERT_TRUE(resources.Read("worlds/flat.dat", &bytes));
    WorldFile world;
    EXPECT_TRUE(ParseWorldFile(bytes, &world, &error)) << error;
    // The size is compared even when the parse above has failed, so one bad world file can report
    // two failures.
    EXPECT_EQ(world._terrain._sizeX, 65);
}

} // namespace

} // namespace engine
