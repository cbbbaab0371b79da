// Track pieces: one model per piece type and the shared skin. Boxes of the piece's size for now,
// centred on the piece; the straights reach exactly to their rail ends.
#include "assets/AssetWriter.h"

namespace {

struct TrackModel {
    const char* _file;
    Vector3 _halfExtents;
};

const TrackModel TRACK_MODELS[] = {
    {"models/10_0_straight_dim.ltb", {8.0f, 1.4f, 25.0f}},
    {"models/5_5_straight_dim.ltb", {8.0f, 1.4f, 13.9f}},
    {"models/4_25_straight_dim.ltb", {8.0f, 1.4f, 10.8f}},
    {"models/3_5_straight_dim.ltb", {8.0f, 1.4f, 9.0f}},
    {"models/0_31l.ltb", {20.0f, 1.6f, 27.9f}},
    {"models/0_31l_flip.ltb", {20.0f, 1.6f, 27.9f}},
    {"models/0_31l_half.ltb", {15.0f, 1.6f, 14.4f}},
    {"models/0_31l_half_flip.ltb", {15.0f, 1.6f, 14.4f}},
};

void WriteTrackModels(AssetWriter& writer) {
    for (const TrackModel& model : TRACK_MODELS)
        writer.Model(model._file, BoxModel(model._halfExtents, {0.45f, 0.42f, 0.40f}));
    writer.Texture("textures/track.dtx", PlainTexture(110, 104, 98));
}

} // namespace

FERROLAN_ASSET_FAMILY(Track, WriteTrackModels);
