// The catalogue's item pictures: every engine, car and track piece rendered from its shipped
// model in a three-quarter view from the front and above, lit by the game's own light, on a
// plain cream background (no key colour: the pictures are drawn opaque). All rolling stock is
// drawn at one scale, so lengths compare, and so are all track pieces.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/AssetWriter.h"
#include "assets/PictureStage.h"
#include "object/track/TrackTypes.h"
#include "object/trains/RollingStock.h"

namespace {

constexpr int ITEM_WIDTH = 86, ITEM_HEIGHT = 58;
constexpr int SUPERSAMPLE = 4;
constexpr float MARGIN = 3.0f * SUPERSAMPLE;
const Vector3 BACKGROUND{0.85f, 0.82f, 0.74f};

struct Item {
    std::string _picture;
    StageObject _object;
};

// The same view for every item of a group, and the widest framing any of them needs.
void WriteGroup(AssetWriter& writer, const PictureStage& stage, const std::vector<Item>& items, float yaw,
                float pitch) {
    std::vector<StageCamera> cameras;
    float tanX = 0.0f, tanY = 0.0f;
    for (const Item& item : items) {
        const std::vector<Vector3> points = stage.ModelPoints(item._object);
        if (points.empty()) {
            std::fprintf(stderr, "assets: no model %s for %s\n", item._object._model.c_str(),
                         item._picture.c_str());
        }
        cameras.push_back(FrameShot(points, yaw, pitch, 400.0f, ITEM_WIDTH * SUPERSAMPLE,
                                    ITEM_HEIGHT * SUPERSAMPLE, MARGIN));
        tanX = std::max(tanX, cameras.back()._tanHalfX);
        tanY = std::max(tanY, cameras.back()._tanHalfY);
    }
    for (size_t k = 0; k < items.size(); ++k) {
        cameras[k]._tanHalfX = tanX;
        cameras[k]._tanHalfY = tanY;
        writer.Image(items[k]._picture, stage.Shoot(nullptr, BACKGROUND, {items[k]._object}, cameras[k],
                                                    ITEM_WIDTH, ITEM_HEIGHT, SUPERSAMPLE));
    }
}

std::string PictureName(int32_t id) {
    char name[32];
    std::snprintf(name, sizeof name, "hud/%04d.pcx", int(id));
    return name;
}

void WriteItemPictures(AssetWriter& writer) {
    PictureStage stage(writer.Root());
    std::vector<Item> stock;
    for (const RollingStockInfo& info : ROLLING_STOCK) {
        StageObject object;
        object._model = "models/" + std::string(info._modelStem) + ".ltb";
        object._skin = "textures/" + std::string(info._skin) + ".dtx";
        stock.push_back({PictureName(info._type), object});
    }
    // From the front and to the right, where the light falls.
    WriteGroup(writer, stage, stock, -1.0f, 0.42f);
    std::vector<Item> track;
    for (int32_t type = TRACK_STRAIGHT_10; type <= TRACK_HALF_CURVE_FLIP; ++type) {
        StageObject object;
        object._model = FindTrackType(type)->_modelFile;
        object._skin = "textures/track.dtx";
        track.push_back({PictureName(type), object});
    }
    WriteGroup(writer, stage, track, -1.0f, 0.7f);
}

} // namespace

FERROLAN_RENDERED_FAMILY(ItemPictures, WriteItemPictures);
