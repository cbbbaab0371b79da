// The level menu's pictures: each entry's landscape seen from above at an angle, framed on its
// baseboard with the hills round it, and its navigation flags standing where its mission file puts
// them. The entries, their worlds and picture numbers are read from the game's own mission list,
// and the worlds and flags from the game data the build installs, so a picture changes with them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetWriter.h"
#include "assets/PictureStage.h"

using engine::HeightField;
using engine::ParseWorldFile;
using engine::TerrainBoard;
using engine::WorldFile;

namespace {

constexpr int LEVEL_WIDTH = 270, LEVEL_HEIGHT = 216;
constexpr int SUPERSAMPLE = 3;
// The game stands its flags at scale 3; here they are drawn larger so they read at this size:
// at 12 on a board 1000 units across, and in proportion on larger ones.
constexpr float FLAG_SCALE = 12.0f;
constexpr float FLAG_BOARD = 1000.0f;
constexpr float FLAG_HALF_HEIGHT = 5.0f; // the flag model's own
// Turned so that the cloth faces both the camera and the light.
constexpr float FLAG_YAW = -0.72f;
// How much of the landscape round the board is shown, as a share of the board's size.
constexpr float SURROUNDINGS = 0.35f;

bool ReadFile(const std::string& path, std::string* contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    contents->assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return true;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The flags of a mission file, "x y z" a line, each standing on its point.
std::vector<StageObject> Flags(const std::string& path, float scale) {
    std::vector<StageObject> flags;
    std::string text;
    if (!ReadFile(path, &text)) {
        return flags;
    }
    for (const std::string& line : Lines(text)) {
        StageObject flag;
        if (std::sscanf(line.c_str(), "%f %f %f", &flag._position.x, &flag._position.y, &flag._position.z) ==
            3) {
            flag._model = "models/flag.ltb";
            flag._skin = "textures/flag_red.dtx";
            flag._scale = scale;
            flag._yaw = FLAG_YAW;
            flag._position.y += FLAG_HALF_HEIGHT * scale;
            flags.push_back(flag);
        }
    }
    return flags;
}

// The points the view must hold: the board's corners with some of the land round it, at the
// board's height, and the tops of the flags.
std::vector<Vector3> FramePoints(const WorldFile& world, const std::vector<StageObject>& flags) {
    const HeightField& field = world._terrain;
    float cx = 0.0f, cz = 0.0f, w = float(field._sizeX - 1) * field._spacing * 0.5f,
          d = float(field._sizeZ - 1) * field._spacing * 0.5f, y = field._baseHeight;
    if (!field._boards.empty()) {
        const TerrainBoard& board = field._boards.front();
        cx = board._x;
        cz = board._z;
        w = board._width * (0.5f + SURROUNDINGS);
        d = board._depth * (0.5f + SURROUNDINGS);
        y += board._height;
    }
    // Never past the landscape's own edges, where the sky would show beneath it.
    const float edgeX = float(field._sizeX - 1) * field._spacing * 0.5f - field._spacing;
    const float edgeZ = float(field._sizeZ - 1) * field._spacing * 0.5f - field._spacing;
    std::vector<Vector3> points;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            points.push_back(
                {std::clamp(cx + sx * w, -edgeX, edgeX), y, std::clamp(cz + sz * d, -edgeZ, edgeZ)});
        }
    }
    for (const StageObject& flag : flags) {
        points.push_back(flag._position + Vector3(0, FLAG_HALF_HEIGHT * flag._scale, 0));
    }
    return points;
}

void WriteLevelPictures(AssetWriter& writer) {
    const std::string data = FERROLAN_GAME_DATA_SOURCE;
    std::string list;
    if (!ReadFile(data + "/scripts/missions.txt", &list)) {
        std::fprintf(stderr, "assets: no mission list in %s\n", data.c_str());
        return;
    }
    PictureStage stage(writer.Root());
    const std::vector<std::string> lines = Lines(list);
    for (size_t entry = 0; entry + 1 < lines.size(); entry += 5) {
        const std::string& worldName = lines[entry];
        const int number = std::atoi(lines[entry + 1].c_str());
        std::string text, error;
        WorldFile world;
        if (!ReadFile(data + "/" + worldName, &text) || !ParseWorldFile(text, &world, &error)) {
            std::fprintf(stderr, "assets: cannot read %s for its picture: %s\n", worldName.c_str(),
                         error.c_str());
            continue;
        }
        float across = FLAG_BOARD;
        for (const TerrainBoard& board : world._terrain._boards) {
            across = std::max({across, board._width, board._depth});
        }
        const std::vector<StageObject> flags = Flags(
            data + "/scripts/mission" + std::to_string(number) + ".txt", FLAG_SCALE * across / FLAG_BOARD);
        const StageCamera camera =
            FrameShot(FramePoints(world, flags), 0.0f, 0.78f, 2600.0f, LEVEL_WIDTH, LEVEL_HEIGHT, 0.0f, true);
        char name[32];
        std::snprintf(name, sizeof name, "hud/mission_%02d.pcx", number);
        writer.Image(name, stage.Shoot(&world, world._skyColour, flags, camera, LEVEL_WIDTH, LEVEL_HEIGHT,
                                       SUPERSAMPLE));
    }
}

} // namespace

FERROLAN_RENDERED_FAMILY(LevelPictures, WriteLevelPictures);
