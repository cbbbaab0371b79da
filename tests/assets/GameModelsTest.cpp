// The shipped models keep the boxes the game's rules are built on: every vehicle is exactly as
// long as its table says (its couplers reach the ends of its box) and stands on the rails, every
// accessory stands on the ground, and no model reaches outside the box it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/ModelFile.h"
#include "object/trains/RollingStock.h"

using engine::ModelDetail;
using engine::ModelFile;
using engine::ParseModelFile;

namespace fs = std::filesystem;

namespace {

const fs::path ARCHIVE = fs::path(FERROLAN_GAME_FOLDER) / "Data" / "Data.rez";

struct Bounds {
    Vector3 _low{1e30f, 1e30f, 1e30f}, _high{-1e30f, -1e30f, -1e30f};
};

Bounds BoundsOf(const std::vector<Vector3>& vertices) {
    Bounds bounds;
    for (const Vector3& v : vertices) {
        bounds._low = {std::min(bounds._low.x, v.x), std::min(bounds._low.y, v.y),
                       std::min(bounds._low.z, v.z)};
        bounds._high = {std::max(bounds._high.x, v.x), std::max(bounds._high.y, v.y),
                        std::max(bounds._high.z, v.z)};
    }
    return bounds;
}

// The bounds of the full form, and of each lower-detail form in `details`.
bool ReadModel(const fs::path& file, ModelFile* model, Bounds* bounds,
               std::vector<Bounds>* details = nullptr) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!ParseModelFile(text, model, &error)) {
        ADD_FAILURE() << file << ": " << error;
        return false;
    }
    *bounds = BoundsOf(model->_vertices);
    for (const ModelDetail& detail : model->_details) {
        if (details) {
            details->push_back(BoundsOf(detail._vertices));
        }
    }
    return true;
}

void ExpectInsideItsBox(const ModelFile& model, const Bounds& b) {
    const Vector3 h = model._halfExtents;
    constexpr float SLACK = 1e-4f;
    EXPECT_GE(b._low.x, -h.x - SLACK);
    EXPECT_GE(b._low.y, -h.y - SLACK);
    EXPECT_GE(b._low.z, -h.z - SLACK);
    EXPECT_LE(b._high.x, h.x + SLACK);
    EXPECT_LE(b._high.y, h.y + SLACK);
    EXPECT_LE(b._high.z, h.z + SLACK);
}

TEST(GameModels, EveryVehicleIsItsExactLengthOnTheRailsInsideItsBox) {
    for (const RollingStockInfo& info : ROLLING_STOCK) {
        SCOPED_TRACE(info._modelStem);
        ModelFile model;
        Bounds full;
        std::vector<Bounds> details;
        ASSERT_TRUE(
            ReadModel(ARCHIVE / "models" / (std::string(info._modelStem) + ".ltb"), &model, &full, &details));
        EXPECT_EQ(model._halfExtents.x, 6.0f);
        EXPECT_EQ(model._halfExtents.y, 9.5f);
        EXPECT_EQ(model._halfExtents.z, info._length * 0.5f);
        EXPECT_FALSE(details.empty()) << "far away it is drawn in less detail";
        details.insert(details.begin(), full);
        // Every form: a far vehicle still fills its length and runs on the rails.
        for (const Bounds& bounds : details) {
            ExpectInsideItsBox(model, bounds);
            // The couplers meet the next vehicle's at the ends of the box.
            EXPECT_FLOAT_EQ(bounds._low.z, -info._length * 0.5f);
            EXPECT_FLOAT_EQ(bounds._high.z, info._length * 0.5f);
            // The car's origin rides 5 above its piece, whose rail top is 1.4 above the piece's.
            EXPECT_FLOAT_EQ(bounds._low.y, 1.4f - TRAIN_CAR_HEIGHT);
        }
    }
}

TEST(GameModels, EveryAccessoryStandsOnTheGroundInsideItsBox) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ARCHIVE / "models" / "accessories")) {
        SCOPED_TRACE(entry.path().filename().string());
        ModelFile model;
        Bounds full;
        std::vector<Bounds> forms;
        ASSERT_TRUE(ReadModel(entry.path(), &model, &full, &forms));
        forms.insert(forms.begin(), full);
        // Every form: a far accessory stands where the near one does.
        for (const Bounds& bounds : forms) {
            ExpectInsideItsBox(model, bounds);
            // The accessory is lifted by its half height, so its lowest point is on the ground.
            EXPECT_FLOAT_EQ(bounds._low.y, -model._halfExtents.y);
        }
        ++count;
    }
    EXPECT_EQ(count, 27);
}

} // namespace
