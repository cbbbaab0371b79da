// The generated track models: each has its type's box, stands on its bottom, and ends square and
// symmetric about each rail end, so that the rails of two joined pieces meet there.
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/ModelFile.h"
#include "object/track/TrackTypes.h"
#include "tests/support/TempGameFolder.h"

using engine::ModelDetail;
using engine::ModelFile;
using engine::ParseModelFile;

namespace {

ModelFile LoadBuiltModel(const char* name) {
    std::ifstream file(TempGameFolder::BuiltGameFolder() / "Data" / "Data.rez" / name);
    std::stringstream text;
    text << file.rdbuf();
    ModelFile model;
    std::string error;
    EXPECT_TRUE(ParseModelFile(text.str(), &model, &error)) << name << ": " << error;
    return model;
}

bool HasVertex(const ModelFile& model, const Vector3& v) {
    for (const Vector3& w : model._vertices) {
        if (std::fabs(w.x - v.x) < 2e-3f && std::fabs(w.y - v.y) < 2e-3f && std::fabs(w.z - v.z) < 2e-3f) {
            return true;
        }
    }
    return false;
}

// The full model and each of its lower-detail forms, as models of their own.
std::vector<ModelFile> Forms(const ModelFile& model) {
    std::vector<ModelFile> forms(1, model);
    forms[0]._details.clear();
    for (const ModelDetail& detail : model._details) {
        forms.push_back(forms[0]);
        forms.back()._vertices = detail._vertices;
        forms.back()._triangles = detail._triangles;
    }
    return forms;
}

// Every form, the far ones too: joints meet however far away a piece is drawn.
TEST(TrackModels, EveryTypeHasRailsThatMeetAtItsEnds) {
    for (int32_t type = TRACK_STRAIGHT_10; type <= TRACK_HALF_CURVE_FLIP; ++type) {
        const TrackTypeInfo& info = *FindTrackType(type);
        const ModelFile built = LoadBuiltModel(info._modelFile);
        EXPECT_FALSE(built._details.empty()) << info._modelFile << " has lower-detail forms";
        const std::vector<ModelFile> forms = Forms(built);
        for (size_t form = 0; form < forms.size(); ++form) {
            SCOPED_TRACE(std::string(info._modelFile) + " form " + std::to_string(form));
            const ModelFile& model = forms[form];
            EXPECT_EQ(model._halfExtents, info._halfExtents) << "the model's dims are the type's box";
            ASSERT_FALSE(model._triangles.empty());
            float top = -1e9f;
            for (const Vector3& v : model._vertices) {
                EXPECT_GE(v.y, -info._halfExtents.y) << "the model stands on the bottom of its box";
                top = std::max(top, v.y);
            }
            // Pieces laid from the same ground have their rails at the same height.
            EXPECT_NEAR(top + info._halfExtents.y, 2.8f, 1e-4f);
            for (int end = 0; end < 2; ++end) {
                const Vector3 point = info._endPositions[end];
                const Vector3 out = info._endDirections[end] * (1.0f / info._endDirections[end].Mag());
                int onEnd = 0;
                for (const Vector3& v : model._vertices) {
                    const Vector3 flat(v.x - point.x, 0, v.z - point.z);
                    const float along = flat.Dot(out);
                    EXPECT_LE(along, 1e-3f) << "nothing reaches past the rail end";
                    if (std::fabs(along) > 1e-3f) {
                        continue;
                    }
                    ++onEnd;
                    // The joined piece's end is this one turned half about the end point.
                    EXPECT_TRUE(HasVertex(model, {point.x - flat.x, v.y, point.z - flat.z}))
                        << "end " << end << " not symmetric at " << v.x << " " << v.y << " " << v.z;
                }
                EXPECT_GE(onEnd, 12) << "the three rails reach end " << end;
            }
        }
    }
}

} // namespace
