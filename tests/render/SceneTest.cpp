// The client's 3-D world: segment tests against terrain and object boxes, the camera's
// projection and picking, and what the renderer puts on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/render/ClientWorld.h"
#include "engine/media/Surface.h"
#include "tests/render/SceneFiles.h"

namespace engine {

using media::Surface;

namespace {

// A 2 x 2 opaque texture of one colour. Texels hold red in the lowest byte and blue in the third,
// the reverse of screen pixels, where red is the third byte and blue the lowest.
std::string TextureText(uint8_t r, uint8_t g, uint8_t b) {
    TextureFile texture;
    texture._width = texture._height = 2;
    texture._pixels.assign(4, uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u);
    return FormatTextureFile(texture);
}

// An object with an unturned, unscaled placement. The default flags make it both drawn and hit by
// segments; tests pass others to take one of these away.
MirrorObject Box(ObjectHandle handle, const Vector3& position, const std::string& model = "models/box.ltb",
                 uint32_t flags = OBJFLAG_VISIBLE | OBJFLAG_SOLID) {
    MirrorObject object;
    object._handle = handle;
    object._flags = flags;
    object._position = position;
    object._modelFile = model;
    return object;
}

struct Rgb {
    int _r, _g, _b;
};
Rgb At(const Surface& s, int x, int y) {
    const uint32_t p = s.Pixel(x, y);
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

// Each test starts with flat ground at height 0, 65 x 65 points 50 apart and so 3200 units on a
// side, under a sky that comes out as 51, 102, 153. Objects are added with MirrorObjects, and
// pictures are read back from a 160 x 120 screen.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        _files["models/box.ltb"] = BoxModelText({5, 5, 5}, {0.9f, 0.1f, 0.1f});
        _files["models/big.ltb"] = BoxModelText({40, 40, 5}, {0.9f, 0.1f, 0.1f});
        _files["models/small.ltb"] = BoxModelText({5, 5, 5}, {0.1f, 0.9f, 0.1f});
        _files["models/white.ltb"] = BoxModelText({5, 5, 5}, {1, 1, 1});
        _files["models/long.ltb"] = BoxModelText({20, 2, 2}, {0.5f, 0.5f, 0.5f});
        _files["textures/blue.dtx"] = TextureText(0, 0, 255);
        // The world looks files up in _files by reference, so a test may add a model after SetUp
        // and still have it found.
        ServeFiles(_world, _files, &_problems);
        WorldFile world;
        std::string error;
        ASSERT_TRUE(ParseWorldFile(
            "ferrolan-world 1\nsky 0.2 0.4 0.6\nterrain\nsize 65 65\nspacing 50\nend\n", &world, &error))
            << error;
        ASSERT_TRUE(_world.LoadWorld(world, &error)) << error;
    }

    // On this screen an eighth of a turn across gives 80 / tan(pi / 8) = 193 pixels for a unit at
    // distance 1. The tests work out their pixel positions from 193 / distance.
    ObjectHandle Camera(const Vector3& position, const Rotation& rotation = Rotation()) {
        return AddCamera(_world, position, rotation, _screen.Width(), _screen.Height());
    }

    // Casts a segment, not an endless ray: nothing beyond `to` is hit. The result starts out fresh
    // for each call, so a miss cannot show values from an earlier cast.
    IntersectResult Cast(const Vector3& from, const Vector3& to, bool* hit, uint32_t flags = 7) {
        IntersectQuery query{};
        query._from = from;
        query._to = to;
        query._flags = flags;
        IntersectResult result;
        *hit = _world.IntersectSegment(&query, &result);
        return result;
    }

    // The files and problems are declared before the world because it holds a reference to one and
    // a pointer to the other; members are destroyed in reverse order, so both outlive it.
    std::map<std::string, std::string> _files;
    std::vector<std::string> _problems;
    ClientWorld _world;
    Surface _screen{160, 120};
};

TEST_F(SceneTest, SegmentsHitTheNearestOfGroundAndBoxes) {
    const ObjectHandle player = 50;
    _world.MirrorObjects({Box(player, {0, 5, 0}),                                 // the ray starts inside it
                          Box(51, {0, 5, 20}, "models/box.ltb", OBJFLAG_SOLID),   // invisible
                          Box(52, {0, 5, 30}, "models/box.ltb", OBJFLAG_VISIBLE), // neither solid nor ray-hit
                          Box(53, {0, 5, 60}, "models/box.ltb", OBJFLAG_VISIBLE | OBJFLAG_RAYHIT),
                          Box(54, {0, 5, 45}), Box(55, {100, -20, 0})}, // 55 lies under the ground
                         player);
    // _ground expects a polygon id of 0 or more, which marks a hit on the terrain; an object hit
    // has a negative one.
    struct Case {
        const char* _what;
        Vector3 _from, _to;
        uint32_t _flags;
        bool _hit;
        ObjectHandle _object;
        bool _ground;
        Vector3 _point;
    };
    // Boxes reach 5 units from their centres, so 54 at z = 45 is met at 40 from the front, and 53
    // at z = 60 is met at 65 from behind. "Box before ground" falls 0.2 a unit: y is 1 at z = 40,
    // while the ground would come at z = 45. "Short of everything" passes through 51 and 52 and
    // stops before 54, which shows both are skipped. "Ground only" passes through 54 at y = 4 and
    // still reports the ground at z = 100.
    const Case cases[] = {
        {"nearest box", {0, 5, 0}, {0, 5, 200}, 7, true, 54, false, {0, 5, 40}},
        {"from behind", {0, 5, 200}, {0, 5, 0}, 7, true, 53, false, {0, 5, 65}},
        {"ground before boxes", {20, 20, 0}, {20, -20, 100}, 7, true, 0, true, {20, 0, 50}},
        {"box before ground", {0, 9, 0}, {0, -11, 100}, 7, true, 54, false, {0, 1, 40}},
        {"box top", {0, 30, 45}, {0, -30, 45}, 7, true, 54, false, {0, 10, 45}},
        {"objects only", {100, 10, 0}, {100, -100, 0}, INTERSECT_OBJECTS, true, 55, false, {100, -15, 0}},
        {"ground first", {100, 10, 0}, {100, -100, 0}, 7, true, 0, true, {100, 0, 0}},
        {"ground only",
         {0, 5, 0},
         {0, -5, 200},
         INTERSECT_WORLD | INTERSECT_HPOLY,
         true,
         0,
         true,
         {0, 0, 100}},
        {"short of everything", {0, 5, 0}, {0, 5, 35}, 7, false, 0, false, {}},
        {"off the world", {0, 5, 5000}, {0, -5, 5000}, 7, false, 0, false, {}},
    };
    for (const Case& c : cases) {
        bool hit = false;
        const IntersectResult r = Cast(c._from, c._to, &hit, c._flags);
        // Fatal, since the other fields mean little once hit and miss are confused. They are
        // checked for misses too: object 0, no polygon and a zero point.
        ASSERT_EQ(hit, c._hit) << c._what;
        EXPECT_EQ(r._object, c._object) << c._what;
        EXPECT_EQ(r._polygonId >= 0, c._ground) << c._what;
        EXPECT_NEAR(r._point.x, c._point.x, 0.01f) << c._what;
        EXPECT_NEAR(r._point.y, c._point.y, 0.01f) << c._what;
        EXPECT_NEAR(r._point.z, c._point.z, 0.01f) << c._what;
    }
}

TEST_F(SceneTest, TurnedBoxesAreHitByTheirOwnShape) {
    // A 40 x 4 x 4 box turned 90 degrees about y lies along z.
    MirrorObject turned = Box(60, {0, 5, 100}, "models/long.ltb");
    // Yaw by a quarter turn swaps the box's extents: it now covers x from -2 to 2 and z from 80 to
    // 120.
    turned._rotation = _world.Math().EulerToRotation(0, QUARTER_PI * 2, 0);
    _world.MirrorObjects({turned}, 0);
    bool hit = false;
    Cast({15, 5, 0}, {15, 5, 200}, &hit, INTERSECT_OBJECTS); // inside its unturned box only
    EXPECT_FALSE(hit);
    // The face met at z = 100 - 20 is one of the box's x ends in its own frame. The normal must
    // therefore be turned into world space to read -1 along z.
    const IntersectResult r = Cast({1, 5, 0}, {1, 5, 200}, &hit, INTERSECT_OBJECTS);
    ASSERT_TRUE(hit);
    EXPECT_EQ(r._object, 60u);
    EXPECT_NEAR(r._point.z, 80.0f, 0.01f);
    EXPECT_NEAR(r._normal.z, -1.0f, 1e-4f);
    // Scaled objects are hit at their scaled size.
    MirrorObject scaled = Box(61, {0, 5, 100});
    scaled._scale = {3, 3, 3};
    // Each call replaces the whole set of objects. Were the turned box still there, the segment
    // along x = 0 would stop at 80 and not at 100 - 3 * 5 = 85.
    _world.MirrorObjects({scaled}, 0);
    EXPECT_NEAR(Cast({0, 5, 0}, {0, 5, 200}, &hit, INTERSECT_OBJECTS)._point.z, 85.0f, 0.01f);
}

TEST_F(SceneTest, RotationsFollowTheEngineConventions) {
    ServerMath& math = _world.Math();
    Vector3 up, right, forward;
    math.GetRotationVectors(Rotation(), &up, &right, &forward);
    EXPECT_EQ(up, Vector3(0, 1, 0));
    EXPECT_EQ(right, Vector3(1, 0, 0));
    EXPECT_EQ(forward, Vector3(0, 0, 1));
    // sin(0.3) is 0.2955, so a bound of 0.29 checks the size of the turn as well as its direction.
    math.GetRotationVectors(math.EulerToRotation(0.3f, 0, 0), &up, &right, &forward);
    EXPECT_LT(forward.y, -0.29f); // + pitch looks down
    EXPECT_GT(up.z, 0.29f);
    math.GetRotationVectors(math.EulerToRotation(0, 0.3f, 0), &up, &right, &forward);
    EXPECT_GT(forward.x, 0.29f); // + yaw turns right
    EXPECT_LT(right.z, -0.29f);
    // Pitch is applied before yaw: looking down and to the right.
    math.GetRotationVectors(math.EulerToRotation(QUARTER_PI, QUARTER_PI * 2, 0), &up, &right, &forward);
    // Pitch first gives forward (0, -0.71, 0.71), and yaw then turns its z part into x. In the
    // other order yaw would give (1, 0, 0), which a pitch about x leaves alone, and forward.y
    // would be 0.
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(forward.y, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST_F(SceneTest, ScreenPointsLieOneUnitInFrontAndProjectBackToTheirPixel) {
    const Vector3 position{0, 10, 0};
    const Rotation rotation = _world.Math().EulerToRotation(QUARTER_PI, 0.5f, 0);
    const ObjectHandle camera = Camera(position, rotation);
    Vector3 up, right, forward;
    _world.Math().GetRotationVectors(rotation, &up, &right, &forward);
    // A second renderer is given the camera's view by hand. The test thus checks two separate
    // calculations against each other: CameraPointToWorld from pixel to world, and ToView with
    // ScreenX and ScreenY from world back to pixel.
    Renderer renderer;
    RenderView view;
    view._position = position;
    view._up = up;
    view._right = right;
    view._forward = forward;
    view._fovX = QUARTER_PI;
    view._fovY = 120.0f * QUARTER_PI / 160.0f;
    view._rectRight = 160;
    view._rectBottom = 120;
    ASSERT_TRUE(renderer.Begin(_screen, view, {}));
    for (auto [x, y] : {std::pair{80, 60}, {0, 0}, {159, 119}, {13, 101}}) {
        const Vector3 p = _world.CameraPointToWorld(camera, x, y, 160, 120);
        // The unit is measured along forward, so points towards the corners lie further than 1
        // from the camera. The half added to x and y below means that a pixel stands for its
        // centre.
        EXPECT_NEAR((p - position).Dot(forward), 1.0f, 1e-5f);
        const Vector3 seen = renderer.ToView(p);
        EXPECT_NEAR(renderer.ScreenX(seen), float(x) + 0.5f, 1e-3f);
        EXPECT_NEAR(renderer.ScreenY(seen), float(y) + 0.5f, 1e-3f);
    }
    // The centre of the screen looks down at 45 degrees: a ray through it meets the ground
    // 10 units ahead.
    const Vector3 p = _world.CameraPointToWorld(camera, 80, 60, 160, 120);
    bool hit = false;
    // p lies only one unit along the view, so the direction is stretched a long way to make a
    // segment that reaches the ground.
    const IntersectResult r = Cast(p, p + (p - position) * 100000.0f, &hit);
    ASSERT_TRUE(hit);
    // From a height of 10 at 45 degrees the ground is 10 * sqrt(2) = 14.14 away. Pixel (80, 60)
    // has its centre half a pixel off the middle of the screen, which shifts this by about 0.04,
    // hence the wide tolerance.
    EXPECT_NEAR((r._point - position).Dot(forward), std::sqrt(200.0f), 0.1f);
}

TEST_F(SceneTest, CamerasReportTheirFieldsOfView) {
    const ObjectHandle camera = Camera({0, 10, 0});
    float fovX = 0, fovY = 0;
    ASSERT_TRUE(_world.GetCameraFOV(camera, &fovX, &fovY));
    EXPECT_FLOAT_EQ(fovX, QUARTER_PI);
    EXPECT_FLOAT_EQ(fovY, 120.0f * QUARTER_PI / 160.0f);

    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_PARTICLE_SYSTEM;
    const ObjectHandle system = _world.CreateLocalObject(&record);
    // The marks show that a failed call leaves its output alone, both for an object that is not a
    // camera and for handle 0.
    fovX = fovY = -1;
    EXPECT_FALSE(_world.GetCameraFOV(system, &fovX, &fovY));
    EXPECT_FALSE(_world.GetCameraFOV(0, &fovX, &fovY));
    EXPECT_EQ(fovX, -1);
}

TEST_F(SceneTest, TheCameraSeesSkyGroundAndModelsWhereTheyAre) {
    // The camera is level with the box's centre, so the box sits in the middle of the screen. Row
    // 118 looks down to the ground about 68 units ahead.
    const ObjectHandle camera = Camera({0, 20, -200});
    _world.MirrorObjects({Box(70, {0, 20, 0})}, 0);
    ASSERT_EQ(_world.RenderCamera(camera, _screen), LT_OK);
    const Rgb sky = At(_screen, 5, 2), ground = At(_screen, 80, 118), model = At(_screen, 80, 60);
    EXPECT_EQ(sky._r, 51);
    EXPECT_EQ(sky._g, 102);
    EXPECT_EQ(sky._b, 153);
    EXPECT_GT(ground._g, ground._r);
    EXPECT_GT(ground._g, ground._b);
    EXPECT_GT(model._r, 2 * model._g);
    // The box (10 units wide at 200) covers about 160 / (2 tan(pi/8)) * 10 / 200 = 9.7 pixels.
    EXPECT_GT(At(_screen, 84, 60)._r, 2 * At(_screen, 84, 60)._g);
    // Row 60 points just below the horizon and would meet the ground some 7900 units away, far
    // past the terrain's edge, so the sky shows beside the box.
    EXPECT_EQ(At(_screen, 87, 60)._r, sky._r);
    EXPECT_EQ(_world.RenderCamera(0, _screen), LT_INVALIDPARAMS);
}

// The full form near the camera, each lower-detail form where the model's sphere (radius 8.7)
// spans fewer pixels than the form names: 193 / z pixels a unit on this screen.
TEST_F(SceneTest, SmallModelsAreDrawnInTheirLowerDetailForms) {
    // A detail section holds only vertices and triangles, so the header line that BoxModelText
    // writes first is cut off.
    auto form = [](const Vector3& colour) {
        const std::string text = BoxModelText({5, 5, 5}, colour);
        return text.substr(text.find('\n') + 1);
    };
    // Each form has its own colour, which lets the middle pixel tell which one was drawn. The
    // first number is the radius in pixels below which the green form takes over, the second the
    // same for the blue one.
    _files["models/detailed.ltb"] = BoxModelText({5, 5, 5}, {0.9f, 0.1f, 0.1f}) + "detail 20\n" +
                                    form({0.1f, 0.9f, 0.1f}) + "detail 6\n" + form({0.1f, 0.1f, 0.9f});
    const ObjectHandle camera = Camera({0, 200, 0});
    struct Case {
        float _distance; // pixels of radius: 8.7 * 193 / distance
        int _channel;    // 0 red (full), 1 green, 2 blue
    };
    // The radii come to 280, 28 and 21 pixels for the full form, 18.7 and 6.7 for green and 5.6
    // for blue, so 80 and 90 lie on either side of the limit of 20, and 250 and 300 on either side
    // of 6.
    for (const Case& c : {Case{6, 0}, Case{60, 0}, Case{80, 0}, Case{90, 1}, Case{250, 1}, Case{300, 2}}) {
        SCOPED_TRACE(c._distance);
        _world.MirrorObjects({Box(74, {0, 200, c._distance}, "models/detailed.ltb")}, 0);
        _world.RenderCamera(camera, _screen);
        const Rgb p = At(_screen, 80, 60);
        const int channels[3] = {p._r, p._g, p._b};
        for (int k = 0; k < 3; ++k) {
            if (k != c._channel) {
                EXPECT_GT(channels[c._channel], 2 * channels[k]);
            }
        }
    }
}

TEST_F(SceneTest, NearerModelsCoverFartherOnesWhateverTheOrder) {
    const ObjectHandle camera = Camera({0, 20, -200});
    // Run in both orders: drawing in list order without a depth test would pass one of them by
    // luck.
    for (bool nearFirst : {true, false}) {
        const MirrorObject near = Box(71, {0, 20, -100}, "models/small.ltb"),
                           far = Box(72, {0, 20, 0}, "models/big.ltb");
        _world.MirrorObjects(nearFirst ? std::vector{near, far} : std::vector{far, near}, 0);
        _world.RenderCamera(camera, _screen);
        EXPECT_GT(At(_screen, 80, 60)._g, 2 * At(_screen, 80, 60)._r) << nearFirst;
        // At distance 100 the small box ends about 10 pixels from the middle, while the big one at
        // 200 reaches about 39, so 15 pixels out only the far box shows.
        EXPECT_GT(At(_screen, 80 + 15, 60)._r, 2 * At(_screen, 80 + 15, 60)._g) << nearFirst;
    }
}

TEST_F(SceneTest, FacesTurnedAwayAreNotDrawn) {
    // From inside a box every face turns away: the view shows the sky and the ground behind it.
    const ObjectHandle camera = Camera({0, 20, 0});
    // The camera is at the centre of the box, whose walls are 5 units ahead and 40 to each side.
    // If faces seen from behind were drawn, red would fill the screen.
    _world.MirrorObjects({Box(73, {0, 20, 0}, "models/big.ltb")}, 0);
    _world.RenderCamera(camera, _screen);
    EXPECT_EQ(At(_screen, 80, 10)._b, 153);
    EXPECT_GT(At(_screen, 80, 118)._g, At(_screen, 80, 118)._r);
}

TEST_F(SceneTest, TheHookTintsOneDrawAndCulledModelsAreNotOffered) {
    const ObjectHandle camera = Camera({0, 20, -200});
    // The camera is at z = -200 looking along +z, so the second box lies behind it and the third
    // is 10100 units ahead, past the FarZ of 10000 set below.
    MirrorObject seen = Box(80, {0, 20, 0}), behind = Box(81, {0, 20, -400}), beyond = Box(82, {0, 20, 9900});
    seen._colour[1] = 0.5f;
    _world.MirrorObjects({seen, behind, beyond}, 0);
    struct Call {
        ObjectHandle _object;
        Vector3 _colour;
    };
    // The hook is a lambda without captures, so it can reach only static data. Statics outlive a
    // test run, which is why the calls are cleared before use.
    static std::vector<Call> calls;
    static bool tint = true;
    calls.clear();
    _world.SetModelHook(
        [](ModelHookData* data, void*) {
            // The colour is copied before the tint overwrites it through the same pointer, so the
            // record shows what the renderer offered: the object's 1, 0.5, 1 times 255.
            calls.push_back({data->_object, *data->_colour});
            if (tint) {
                *data->_colour = {0, 171, 207};
            }
        },
        nullptr);
    _world.SetFarZ(10000.0f);
    _world.RenderCamera(camera, _screen);
    ASSERT_EQ(calls.size(), 1u); // the one behind the camera and the one past FarZ are culled
    EXPECT_EQ(calls[0]._object, 80u);
    EXPECT_EQ(calls[0]._colour, Vector3(255, 127.5f, 255));
    const Rgb tinted = At(_screen, 80, 60);
    EXPECT_LT(tinted._r, 10); // the red box times (0, 171, 207) / 255
    // The second frame offers the object's own colour again, so a change made by the hook lasts
    // for one draw and does not reach the stored object.
    tint = false;
    _world.RenderCamera(camera, _screen);
    EXPECT_EQ(calls.back()._colour, Vector3(255, 127.5f, 255)); // the tint did not stick
    EXPECT_GT(At(_screen, 80, 60)._r, 2 * At(_screen, 80, 60)._g);
    // The box is 200 units away and now past FarZ, so it is culled before the hook is asked.
    _world.SetFarZ(100.0f);
    calls.clear();
    _world.RenderCamera(camera, _screen);
    EXPECT_TRUE(calls.empty());
    _world.SetModelHook(nullptr, nullptr);
}

TEST_F(SceneTest, WhiteFacesTakeTheSkinAndTranslucentModelsBlend) {
    const ObjectHandle camera = Camera({0, 20, -200});
    MirrorObject skinned = Box(90, {0, 20, 0}, "models/white.ltb");
    skinned._skin = "textures/blue.dtx";
    _world.MirrorObjects({skinned}, 0);
    _world.RenderCamera(camera, _screen);
    const Rgb blue = At(_screen, 80, 60);
    // The skin has no red at all, so red is exactly 0, while blue depends on the lighting and gets
    // only a lower bound.
    EXPECT_EQ(blue._r, 0);
    EXPECT_GT(blue._b, 100);
    MirrorObject glass = Box(91, {0, 20, 0});
    glass._colour[3] = 0.5f;
    _world.MirrorObjects({glass}, 0);
    _world.RenderCamera(camera, _screen);
    // Half of the sky's blue is about 76 and the box adds at most about 13, so blue must fall
    // below 153 without vanishing, while the box's red lifts that channel above the sky's 51.
    const Rgb half = At(_screen, 80, 60);
    EXPECT_GT(half._r, 51); // red over the sky
    EXPECT_GT(half._b, 20);
    EXPECT_LT(half._b, 153);
}

TEST_F(SceneTest, OnlyTheCameraRectangleIsDrawn) {
    const ObjectHandle camera = Camera({0, 20, -200});
    // Right and bottom are exclusive: columns 40 to 119 and rows 30 to 89 are drawn. The pixels
    // tested next lie just outside each side, then in two opposite corners inside.
    _world.SetCameraRect(camera, 0, 40, 30, 120, 90);
    // A colour that neither sky nor ground has, so a pixel that still holds it was not touched.
    _screen.Fill(nullptr, 0xFF00FF);
    _world.RenderCamera(camera, _screen);
    EXPECT_EQ(_screen.Pixel(39, 60), 0xFF00FFu);
    EXPECT_EQ(_screen.Pixel(120, 60), 0xFF00FFu);
    EXPECT_EQ(_screen.Pixel(80, 29), 0xFF00FFu);
    EXPECT_EQ(_screen.Pixel(80, 90), 0xFF00FFu);
    EXPECT_EQ(_screen.Pixel(40, 30), 0x336699u);
    EXPECT_NE(_screen.Pixel(119, 89), 0xFF00FFu);
    // Fullscreen ignores the rectangle.
    _world.SetCameraRect(camera, 1, 40, 30, 120, 90);
    _world.RenderCamera(camera, _screen);
    EXPECT_EQ(_screen.Pixel(0, 0), 0x336699u);
}

TEST_F(SceneTest, ParticlesShowAsBillboardsAndAgeAway) {
    const ObjectHandle camera = Camera({0, 20, -200});
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_PARTICLES;
    const ObjectHandle smoke = _world.CreateLocalObject(&record);
    // No such file is served, yet the set-up succeeds and the particle below still shows: a
    // missing texture does not stop a system from drawing.
    ASSERT_EQ(_world.SetupParticleSystem(smoke, "textures/nosuch.dtx", 0, 0, 2.0f), LT_OK);
    Particle* puff = _world.AddParticle(smoke, {0, 20, -150}, {0, 0, 0}, {255, 255, 0}, 1.0f);
    ASSERT_NE(puff, nullptr);
    // Size is half the billboard's width: 193 * 5 / 50 = 19.3 pixels to each side of the middle,
    // so the pixel 20 to the right still shows sky.
    puff->_size = 5.0f;
    _world.RenderCamera(camera, _screen);
    const Rgb centre = At(_screen, 80, 60);
    EXPECT_GT(centre._r, 200); // yellow over the sky
    EXPECT_LT(centre._b, 60);
    EXPECT_EQ(At(_screen, 80 + 20, 60)._b, 153);
    puff->_alpha = 0.0f;
    _world.RenderCamera(camera, _screen);
    EXPECT_EQ(At(_screen, 80, 60)._b, 153);
    // This uses up the particle's whole lifetime of 1. The pointer puff is not used after this, as
    // its particle is gone.
    _world.AdvanceParticles(1.0);
    Particle *first = nullptr, *end = nullptr;
    // A system without particles is still a valid one: the call returns 1 and gives an empty
    // range, with first equal to end.
    ASSERT_EQ(_world.GetParticles(smoke, &first, &end), 1);
    EXPECT_EQ(first, end);
}

TEST_F(SceneTest, ParticlesOfNoNumberDrawNothing) {
    const ObjectHandle camera = Camera({0, 20, -200});
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_PARTICLES;
    const ObjectHandle smoke = _world.CreateLocalObject(&record);
    ASSERT_EQ(_world.SetupParticleSystem(smoke, "", 0, 0, 2.0f), LT_OK);
    _world.RenderCamera(camera, _screen);
    const Rgb sky = At(_screen, 80, 30);
    const float nan = std::nanf("");
    // The client places particles where the server says, whatever it says.
    _world.AddParticle(smoke, {nan, 20, -150}, {0, 0, 0}, {255, 255, 0}, 1.0f);
    // The returned pointer is used at once, so AddParticle has to make a particle even when its
    // place is not a number.
    _world.AddParticle(smoke, {0, nan, -150}, {0, 0, 0}, {255, 255, 0}, 1.0f)->_size = nan;
    _world.AddParticle(smoke, {0, 20, -150}, {nan, 0, 0}, {255, 255, 0}, 1.0f)->_size = 1e30f;
    _world.RenderCamera(camera, _screen);
    // The third particle starts at a real place with a huge size. Advancing it adds its velocity,
    // and its x becomes not a number as well, so the picture is compared only after the second
    // render.
    _world.AdvanceParticles(0.1);
    _world.RenderCamera(camera, _screen);
    EXPECT_EQ(At(_screen, 80, 30)._b, sky._b);
}

TEST_F(SceneTest, TheParticleWalkRunsFromOldestToNewestOverTheLiving) {
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_PARTICLES;
    const ObjectHandle smoke = _world.CreateLocalObject(&record);
    _world.SetupParticleSystem(smoke, "", 0, 0, 2.0f);
    // Each particle has a different lifetime, which serves as its name in the walk, while the
    // order of adding is the order of age.
    for (float life : {1.0f, 3.0f, 0.5f, 2.0f}) {
        _world.AddParticle(smoke, {life, 0, 0}, {0, 10, 0}, {255, 255, 255}, life);
    }
    _world.AdvanceParticles(0.75);
    auto walk = [&] {
        std::vector<float> lives;
        Particle *first = nullptr, *end = nullptr;
        EXPECT_EQ(_world.GetParticles(smoke, &first, &end), 1);
        // end is a marker past the newest particle and not one itself, so the walk stops before
        // reading it.
        for (Particle* p = first; p != end; p = p->_next) {
            lives.push_back(p->_totalLifetime);
            // What the client writes each frame stays until it writes again.
            const float age = (p->_totalLifetime - p->_lifetime) / p->_totalLifetime;
            p->_size = 42 * age + 2;
            p->_alpha = 1 - age;
        }
        return lives;
    };
    // After 0.75 seconds the one with lifetime 0.5 is gone from the middle, and the others keep
    // their order.
    EXPECT_EQ(walk(), (std::vector<float>{1.0f, 3.0f, 2.0f}));
    // The total is now 1.25 seconds, so the particle with lifetime 1 ends too and the one with
    // lifetime 3 becomes the first. The range is therefore fetched again.
    _world.AdvanceParticles(0.5);
    Particle *first = nullptr, *end = nullptr;
    _world.GetParticles(smoke, &first, &end);
    EXPECT_FLOAT_EQ(first->_size, 42 * 0.25f + 2); // written at age 0.25 of the 3 s particle
    // It rises at 10 a second from 0 for 1.25 seconds in two steps, with nothing else acting on
    // its height.
    EXPECT_FLOAT_EQ(first->_position.y, 12.5f);
    EXPECT_EQ(walk(), (std::vector<float>{3.0f, 2.0f}));
}

TEST_F(SceneTest, PlacesThatAreNotNumbersHitNothingAndDrawNothing) {
    const float nan = std::nanf("");
    // The lost box would stand in front of the other one. Comparisons with a value that is not a
    // number are false, so a test that only rejects on "outside" would let it through as a hit.
    MirrorObject lost = Box(95, {nan, 5, 40});
    _world.MirrorObjects({lost, Box(96, {0, 5, 60})}, 0);
    bool hit = false;
    EXPECT_EQ(Cast({0, 5, 0}, {0, 5, 200}, &hit)._object, 96u); // not the lost one at the start
    EXPECT_TRUE(hit);
    Cast({nan, 5, 0}, {0, 5, 200}, &hit);
    EXPECT_FALSE(hit);
    const ObjectHandle camera = Camera({0, nan, -200});
    EXPECT_EQ(_world.RenderCamera(camera, _screen), LT_OK);
    // With a real camera position this low pixel would show ground. Rendering still reports LT_OK
    // and fills the screen with sky.
    EXPECT_EQ(_screen.Pixel(80, 110), 0x336699u); // the sky only
}

TEST_F(SceneTest, MirroredModelsShowTheirNearFaces) {
    const ObjectHandle camera = Camera({0, 20, -200});
    _world.MirrorObjects({Box(97, {0, 20, 0})}, 0);
    _world.RenderCamera(camera, _screen);
    const uint32_t plain = _screen.Pixel(80, 60);
    MirrorObject mirrored = Box(97, {0, 20, 0});
    // A negative scale on one axis reverses the order of each face's corners on the screen. Unless
    // the renderer allows for that, it drops the near faces and shows the far ones; the box is
    // symmetric, so the correct picture matches the plain one exactly.
    mirrored._scale = {-1, 1, 1};
    _world.MirrorObjects({mirrored}, 0);
    _world.RenderCamera(camera, _screen);
    EXPECT_EQ(_screen.Pixel(80, 60), plain); // not the far face seen from inside
}

} // namespace

// A billboard row is blended several pixels at a time: each pixel must take its own texel and
// its own depth test, and keep no alpha byte.
TEST_F(SceneTest, BillboardPixelsEachTakeTheirOwnTexelAndDepth) {
    Renderer renderer;
    RenderView view;
    // Both fields of view are equal here, unlike those of the fixture's cameras, but across the
    // screen the scale is still 193 pixels for a unit at distance 1.
    view._fovX = view._fovY = QUARTER_PI;
    view._rectRight = 160;
    view._rectBottom = 120;
    ASSERT_TRUE(renderer.Begin(_screen, view, {0.5f, 0.5f, 0.5f}));
    // A green wall nearer than the billboard over the screen left of x = 60.7.
    renderer.Triangle({{-0.5f, -50, 5}, 0, 255, 0}, {{-0.5f, 50, 5}, 0, 255, 0}, {{-50, 0, 5}, 0, 255, 0},
                      1.0f, false);
    TextureFile halves; // an opaque red left half and an opaque blue right half
    halves._width = 2;
    halves._height = 1;
    // Red is the lowest byte of a texel, so the first one is red and the second blue.
    halves._pixels = {0xFF0000FFu, 0xFFFF0000u};
    // 2 units at 10 ahead: x from 41.4 to 118.6, the halves meeting at 80.
    renderer.Billboard({0, 0, 10}, 2.0f, {255, 255, 255}, 1.0f, &halves);
    for (int32_t x = 0; x < 160; ++x) {
        // Pixel 60 has its centre at 60.5, still on the wall that ends at 60.7, and pixel 118 at
        // 118.5 is the last inside the billboard's edge at 118.6. The opaque blend yields 254 for
        // a full channel, and the sky's 127.5 is cut to 127. Comparing the whole value also shows
        // that the top byte is 0.
        const uint32_t expected = x <= 60 ? 0x00FF00u : x < 80 ? 0xFE0000u : x < 119 ? 0x0000FEu : 0x7F7F7Fu;
        EXPECT_EQ(_screen.Row(60)[x], expected) << "x " << x;
    }
}

} // namespace engine
