// End to end: the host runs headless with the probe client module, which enters a world whose
// track pieces and engine the server creates from the world file, and looks at it through a fixed
// camera. The screenshot must show the ground, the rails and the engine where the camera's
// projection puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sys/wait.h>

#include "engine/host/program/PngFile.h"
#include "engine/media/Surface.h"
#include "tests/support/TempGameFolder.h"

namespace engine {

using media::Surface;

namespace {

constexpr int WIDTH = 320, HEIGHT = 240;
constexpr float QUARTER_PI = 0.78539816f;

// The probe's camera: at (0, 80, -160), pitched down by atan(1/2), fields of view pi/4 and
// h * (pi/4) / w. Returns the pixel a world point lands on.
std::pair<int, int> Project(const Vector3& world) {
    const float pitch = std::atan(0.5f);
    const Vector3 d = world - Vector3(0, 80, -160);
    const Vector3 up{0, std::cos(pitch), std::sin(pitch)}, forward{0, -std::sin(pitch), std::cos(pitch)};
    const float x = d.x, y = d.Dot(up), z = d.Dot(forward);
    const float fovY = float(HEIGHT) * QUARTER_PI / float(WIDTH);
    const float sx = WIDTH * 0.5f * (1.0f + x / z / std::tan(QUARTER_PI * 0.5f));
    const float sy = HEIGHT * 0.5f * (1.0f - y / z / std::tan(fovY * 0.5f));
    return {int(std::floor(sx)), int(std::floor(sy))};
}

struct Rgb {
    int _r, _g, _b;
};

Rgb At(const Surface& shot, std::pair<int, int> at) {
    const uint32_t p = shot.Pixel(at.first, at.second);
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

// Whether some pixel within `reach` of the point passes the test.
template <class Test> bool Near(const Surface& shot, std::pair<int, int> at, int reach, Test test) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (test(At(shot, {at.first + dx, at.second + dy}))) {
                return true;
            }
        }
    }
    return false;
}

bool Grass(const Rgb& c) {
    return c._g > c._r + 20 && c._g > c._b + 20;
}
bool Rail(const Rgb& c) {
    return c._r > 90 && std::abs(c._r - c._g) < 12 && c._b >= c._r - 4;
}
bool Yellow(const Rgb& c) {
    return c._r > 100 && c._g > 70 && c._b < c._g / 2;
}

TEST(WorldScreenshotTest, TheProbeSeesGroundRailsAndTheEngineWhereTheyStand) {
    TempGameFolder game;
    // Three straight pieces (50 units long) end to end along x, their bottoms on the ground, and
    // a yellow engine on the right one (a vehicle rides 5 units above its piece).
    game.Write("Data/Data.rez/worlds/probe.dat",
               "ferrolan-world 1\n"
               "sky 0.55 0.70 0.90\n"
               "terrain\n  size 33 33\n  spacing 50\n  base 0\nend\n"
               "object CWorldModel\n  Name models/10_0_straight_dim.ltb\n  Pos -50 1.4 0\n"
               "  Rotation 0 1.5707963 0\nend\n"
               "object CWorldModel\n  Name models/10_0_straight_dim.ltb\n  Pos 0 1.4 0\n"
               "  Rotation 0 1.5707963 0\nend\n"
               "object CWorldModel\n  Name models/10_0_straight_dim.ltb\n  Pos 50 1.4 0\n"
               "  Rotation 0 1.5707963 0\nend\n"
               "object CWorldModel\n  Name models/kv7_engine.ltb\n  Pos 50 6.4 0\n"
               "  Rotation 0 1.5707963 0\nend\n");
    game.Write("Bin/script.txt", "wait 2\ncommand 56\nwait 5\nscreenshot shot.png\nquit\n");
    const std::string command = "cd '" + game.Path("Bin").string() + "' && '" + FERROLAN_HOST_PROGRAM +
                                "' --headless --client '" + PROBE_CLIENT_MODULE + "' --server '" +
                                TempGameFolder::BuiltObjectModule().string() +
                                "' -rez engine.rez -rez ../Data/Data.rez -rez '" +
                                (TempGameFolder::BuiltGameFolder() / "Data" / "Data.rez").string() +
                                "' --script script.txt --size 320x240 > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    const std::string log = game.Read("Bin/out.txt").value_or("") + game.Read("Bin/err.txt").value_or("") +
                            game.Read("Bin/probe.log").value_or("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    Surface shot;
    std::string error;
    ASSERT_TRUE(ReadPng(game.Path("Bin/shot.png").string(), &shot, &error)) << error << log;
    ASSERT_EQ(shot.Width(), WIDTH);
    ASSERT_EQ(shot.Height(), HEIGHT);

    // Ground in front of the track, beyond it and beside the engine.
    for (const Vector3& ground : {Vector3(0, 0, -60), Vector3(-40, 0, 60), Vector3(50, 0, -40)}) {
        EXPECT_TRUE(Grass(At(shot, Project(ground)))) << ground.x << " " << ground.z;
    }
    // The near running rail of each piece: its top stands 2.8 above the ground, 3.125 to the
    // camera's side of the centre line.
    for (float x : {-45.0f, -10.0f, 20.0f}) {
        EXPECT_TRUE(Near(shot, Project({x, 2.8f, -3.125f}), 2, Rail)) << x;
    }
    // The engine's body, and the ground just past it.
    EXPECT_TRUE(Near(shot, Project({50, 8.0f, 0}), 1, Yellow));
    EXPECT_TRUE(Near(shot, Project({38, 8.0f, 0}), 1, Yellow));
    EXPECT_TRUE(Grass(At(shot, Project({50, 0, 70}))));
    EXPECT_FALSE(Yellow(At(shot, Project({-10, 8.0f, 0}))));
}

} // namespace

} // namespace engine
