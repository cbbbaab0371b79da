// A frame drawn on several threads (bands of rows, the set-up split between them) must be the same
// picture, bit for bit, as the frame drawn on one thread: hills, opaque, translucent and skinned
// models, models cut by the near plane, smoke and soft-disc particles, a camera rectangle that
// leaves part of the screen alone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "engine/core/render/ClientWorld.h"
#include "engine/media/Surface.h"
#include "tests/render/SceneFiles.h"

namespace engine {

using media::Surface;

namespace {

// A puff: a disc fading out, tinted, with a hole of clear texels in the middle.
std::string PuffTexture() {
    TextureFile t;
    t._width = t._height = 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The distance from the middle of the texture in half-widths: about 0.09 at the four
            // centre texels and 10.6 / 8 = 1.33 in a corner. Past 1 the fade 1 - d is negative and
            // is cut to 0 before the cast, since converting a negative float to an unsigned
            // integer is undefined.
            const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
            const uint32_t alpha = d < 0.2f ? 0 : uint32_t(std::max(0.0f, 1.0f - d) * 230.0f);
            // The colour stays the same in clear texels too; only the top byte varies, from 0 in
            // the hole and the corners up to 230 scaled by the fade.
            t._pixels.push_back(0x0080A0C0u | alpha << 24);
        }
    }
    return FormatTextureFile(t);
}

// One camera placement. The rectangle is in screen pixels with right and bottom exclusive, and
// counts only when _fullscreen is false.
struct SceneCase {
    const char* _name;
    Vector3 _camera;
    float _pitch, _yaw;
    bool _fullscreen;
    int32_t _left, _top, _right, _bottom;
};

// Found by GoogleTest through the argument's namespace, so a failing case is reported by name and
// not as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c._name;
}

class RenderThreadsTest : public ::testing::TestWithParam<SceneCase> {
protected:
    // Builds one world per test case. Draw renders that same world for each thread count, so the
    // pictures differ only if the drawing does.
    void SetUp() override {
        _files["models/red.ltb"] = BoxModelText({5, 5, 5}, {0.9f, 0.1f, 0.1f});
        _files["models/long.ltb"] = BoxModelText({30, 3, 3}, {0.2f, 0.5f, 0.8f});
        // Of the three models only this one has faces of colour 1 1 1, which take the skin that
        // every object below is given.
        _files["models/white.ltb"] = BoxModelText({4, 8, 4}, {1, 1, 1});
        _files["textures/skin.dtx"] = [] {
            TextureFile t;
            t._width = t._height = 1;
            t._pixels = {0xFF20C0E0u};
            return FormatTextureFile(t);
        }();
        _files["textures/puff.dtx"] = PuffTexture();
        ServeFiles(_world, _files, nullptr);
        WorldFile world;
        std::string error;
        ASSERT_TRUE(ParseWorldFile("ferrolan-world 1\nsky 0.2 0.4 0.6\nterrain\nsize 33 33\nspacing 20\n"
                                   "generator hills seed 7 height 60 scale 300\nend\n",
                                   &world, &error))
            << error;
        ASSERT_TRUE(_world.LoadWorld(world, &error)) << error;

        // The fixed seed repeats the scene from run to run. The two turns passed to
        // EulerToRotation are drawn in an order the language leaves open, so another compiler may
        // build another scene, which is harmless as no picture is stored.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-250.0f, 250.0f), up(5.0f, 60.0f), turn(0.0f, 6.28f);
        const char* models[] = {"models/red.ltb", "models/long.ltb", "models/white.ltb"};
        std::vector<MirrorObject> objects;
        // The remainders by 3, 7 and 11 mix the kinds: 18 objects are translucent, 11 are
        // mirrored, and k = 0 and k = 77 are both at once.
        for (int k = 0; k < 120; ++k) {
            MirrorObject o;
            o._handle = ObjectHandle(10 + k);
            o._flags = OBJFLAG_VISIBLE | OBJFLAG_SOLID;
            o._position = {across(random), up(random), across(random)};
            o._rotation = _world.Math().EulerToRotation(turn(random) * 0.2f, turn(random), 0);
            o._modelFile = models[k % 3];
            o._skin = "textures/skin.dtx";
            o._colour[3] = k % 7 == 0 ? 0.5f : 1.0f; // some translucent
            if (k % 11 == 0) {
                o._scale = {-1.0f, 1.5f, 1.0f}; // mirrored
            }
            objects.push_back(o);
        }
        _world.MirrorObjects(objects, 0);

        ObjectCreateRecord record{};
        ResetCreateRecord(&record);
        record._objectType = OBJTYPE_PARTICLES;
        for (const char* texture : {"textures/puff.dtx", ""}) {
            const ObjectHandle smoke = _world.CreateLocalObject(&record);
            _world.SetupParticleSystem(smoke, texture, 0, 0, 3.0f);
            for (int k = 0; k < 60; ++k) {
                // Size and alpha are set through the returned pointer: sizes run from 1 to 30 and
                // alphas from 0.3 to 0.9, so large and small particles overlap at many strengths.
                Particle* p = _world.AddParticle(smoke, {across(random), up(random), across(random)},
                                                 {0, 0, 0}, {200, 180 + float(k % 3) * 20, 160}, 5.0f);
                p->_size = 1.0f + float(k % 30);
                p->_alpha = 0.3f + 0.1f * float(k % 7);
            }
        }
    }

    // The frame's pixels drawn with the given number of threads, over a screen filled with a
    // colour the camera rectangle must not reach outside itself.
    std::vector<uint32_t> Draw(int32_t threads) {
        // Each call makes its own camera and screen and removes the camera at the end, so no call
        // leaves anything behind that the next one could draw differently.
        const SceneCase& c = GetParam();
        ObjectCreateRecord record{};
        ResetCreateRecord(&record);
        record._objectType = OBJTYPE_CAMERA;
        const ObjectHandle camera = _world.CreateLocalObject(&record);
        _world.SetPlacement(camera, c._camera, _world.Math().EulerToRotation(c._pitch, c._yaw, 0));
        _world.SetCameraRect(camera, c._fullscreen ? 1 : 0, c._left, c._top, c._right, c._bottom);
        _world.SetCameraFOV(camera, QUARTER_PI, 240.0f * QUARTER_PI / 320.0f);
        _world.SetRenderThreads(threads);
        Surface screen(320, 240);
        screen.Fill(nullptr, 0x123456);
        EXPECT_EQ(_world.RenderCamera(camera, screen), LT_OK);
        // Makes sure the count was taken as given. Were 8 cut down to fewer threads, the
        // comparison would pass without testing what it names.
        EXPECT_EQ(_world.RenderThreads(), threads);
        _world.RemoveObject(camera);
        std::vector<uint32_t> pixels;
        // Copied row by row and without gaps, so index / 320 is the row and index % 320 the column
        // when a difference is reported.
        for (int32_t y = 0; y < screen.Height(); ++y) {
            pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + screen.Width());
        }
        return pixels;
    }

    // Depends on the order of the pixels as well as their values. The multiplier is odd, so each
    // step can be undone modulo 2^64, and two pictures that differ in a single pixel get different
    // sums.
    static uint64_t Checksum(const std::vector<uint32_t>& pixels) {
        uint64_t sum = 1469598103934665603ull;
        for (uint32_t p : pixels) {
            sum = (sum ^ p) * 1099511628211ull;
        }
        return sum;
    }

    std::map<std::string, std::string> _files;
    ClientWorld _world;
};

TEST_P(RenderThreadsTest, EveryThreadCountDrawsTheOneThreadPicture) {
    const std::vector<uint32_t> one = Draw(1);
    // The scene must show something besides the sky for the comparison to mean anything.
    const size_t sky = size_t(std::count(one.begin(), one.end(), 0x336699u));
    // The sky 0.2 0.4 0.6 times 255 is 51, 102, 153, or 0x336699. Of the 76800 pixels fewer than
    // 69120 may have that colour.
    EXPECT_LT(sky, one.size() * 9 / 10);
    for (int32_t threads : {2, 3, 8}) {
        const std::vector<uint32_t> many = Draw(threads);
        // Fatal on purpose: std::mismatch below reads as many pixels from the second picture as
        // the first one holds.
        ASSERT_EQ(many.size(), one.size());
        EXPECT_EQ(Checksum(many), Checksum(one)) << threads << " threads";
        const auto differs = std::mismatch(one.begin(), one.end(), many.begin());
        if (differs.first != one.end()) {
            const size_t at = size_t(differs.first - one.begin());
            ADD_FAILURE() << threads << " threads: first difference at (" << at % 320 << ", " << at / 320
                          << ")";
        }
    }
}

// The last rectangle runs past the left and bottom of the 320 x 240 screen, leaving columns 0 to
// 249 of rows 100 to 239 to draw. The one before it is 182 rows high, which neither 3 nor 8
// divides evenly.
INSTANTIATE_TEST_SUITE_P(
    Scenes, RenderThreadsTest,
    ::testing::Values(SceneCase{"overview", {0, 120, -380}, 0.3f, 0.0f, true, 0, 0, 0, 0},
                      SceneCase{"among_models", {20, 30, -60}, 0.1f, 0.4f, true, 0, 0, 0, 0},
                      SceneCase{"looking_down", {0, 300, 0}, 1.4f, 1.0f, true, 0, 0, 0, 0},
                      SceneCase{"rectangle", {-50, 80, -250}, 0.2f, -0.3f, false, 37, 21, 301, 203},
                      SceneCase{
                          "rectangle_off_the_screen", {0, 60, -200}, 0.15f, 0.2f, false, -40, 100, 250, 400}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param._name); });

} // namespace

} // namespace engine
