// The game as the player sees it at 640x480 after laying track and buying an engine: the ground,
// the rails, the engine, the bottom-bar tabs, the cash text and the camera icons where the
// interface places them, checked at computed pixels of a headless screenshot.
#include <cstdlib>
#include <string>

#include "engine/host/program/PngFile.h"
#include "tests/support/GameScene.h"
#include "tests/viewdeck/shell/ShellFixture.h"
#include "viewdeck/screens/CashDisplay.h"
#include "viewdeck/screens/CategoryTab.h"

using media::Surface;

using engine::ReadPng;

namespace {

class GameScreenshotTest : public ShellFixture {
protected:
    // The frame as the host shows it, read back from its PNG.
    Surface Shot(const std::string& name) {
        const std::string file = _session.Game().Path("Bin/" + name + ".png").string();
        EXPECT_TRUE(_session.Screenshot(file));
        if (const char* folder = std::getenv("FERROLAN_SCREEN_PICTURES")) {
            _session.Screenshot(std::string(folder) + "/" + name + ".png");
        }
        Surface shot;
        std::string error;
        EXPECT_TRUE(ReadPng(file, &shot, &error)) << error;
        return shot;
    }

    static uint32_t At(const Surface& s, int x, int y) { return s.Row(y)[x] & 0xFFFFFF; }

    // Pixels that differ between two frames inside a rectangle.
    static int Changed(const Surface& a, const Surface& b, int x0, int y0, int x1, int y1) {
        int changed = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                changed += At(a, x, y) != At(b, x, y);
            }
        }
        return changed;
    }

    // Whether a widget's picture is on the screen at the widget's place (its key colour aside).
    bool PictureShown(const Surface& shot, Widget* widget, int* compared) {
        const Surface* picture = _session.Client().Graphics().FindSurface(widget->GetSurface());
        if (!picture) {
            return false;
        }
        int x0 = 0, y0 = 0;
        static_cast<WidgetInterface*>(widget)->GetPosition(&x0, &y0);
        int same = 0, total = 0;
        for (int y = 0; y < picture->Height(); ++y) {
            for (int x = 0; x < picture->Width(); ++x) {
                const uint32_t p = picture->Row(y)[x] & 0xFFFFFF;
                if (p == 0xFF00FF) {
                    continue;
                }
                ++total;
                same += At(shot, x0 + x, y0 + y) == p;
            }
        }
        *compared = total;
        return total > 0 && same * 10 >= total * 9;
    }

    static bool Green(uint32_t p) {
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        return g > r && g > b;
    }
};

TEST_F(GameScreenshotTest, TheGameWithTrackAndAnEngine) {
    Enter();
    _services->SetCash(250);
    // The view tilted down a little, onto the line laid straight ahead.
    _session.MouseMove(400, 475);
    _session.Frames(20);
    _session.MouseMove(320, 240);
    _session.Frames(2);
    const Surface empty = Shot("game_empty");

    SceneLayout layout;
    layout._lineLength = 12;
    layout._lineOffsetZ = 400; // ahead of the camera, the engine in its middle
    LayScene(_session, layout);
    _session.MouseMove(100, 240); // off the track: nothing hovered
    _session.Frames(3);
    ASSERT_EQ(ServerObjectsOfClass(_session, "LTTrainObj").size(), 1u);
    const Surface game = Shot("game_track_engine");

    // The ground: grass in the lower corners, away from the line.
    EXPECT_TRUE(Green(At(game, 100, 400))) << std::hex << At(game, 100, 400);
    EXPECT_TRUE(Green(At(game, 560, 380))) << std::hex << At(game, 560, 380);
    // The line runs straight ahead, down the middle of the view: the rails and the engine changed
    // the pixels there, and nothing far to the sides.
    EXPECT_GT(Changed(empty, game, 280, 250, 360, 440), 400);
    EXPECT_EQ(Changed(empty, game, 0, 280, 150, 440), 0); // (the cursor stands above this)
    // The engine, black with a red frame, on the middle of the line far ahead.
    int engine = 0;
    for (int y = 80; y < 130; ++y) {
        for (int x = 310; x < 360; ++x) {
            const uint32_t p = At(game, x, y);
            engine += (p >> 16 & 0xFF) < 0x30 && (p >> 8 & 0xFF) < 0x30 && (p & 0xFF) < 0x30;
        }
    }
    EXPECT_GT(engine, 100);

    // The bottom bar: the three tabs and the cash text "$" at its place.
    int compared = 0;
    for (CategoryTab* tab : {_shell->TrackTab(), _shell->TrainTab(), _shell->MiscTab()}) {
        EXPECT_TRUE(PictureShown(game, tab, &compared)) << tab->Category();
    }
    // 250 less twelve pieces at 3.50 and the engine's 100.95.
    EXPECT_STREQ(_services->GetCashDisplay()->CashText(), "$107.05");
    int bright = 0;
    for (int y = 445; y < 470; ++y) {
        for (int x = 530; x < 630; ++x) {
            const uint32_t p = At(game, x, y);
            // White at half opacity over the grass.
            bright += (p >> 16 & 0xFF) > 0x80 && (p >> 8 & 0xFF) > 0x80 && (p & 0xFF) > 0x80;
        }
    }
    EXPECT_GT(bright, 20);
    // The camera icons at the top left.
    Panel* hud = _shell->HudRoot();
    EXPECT_TRUE(PictureShown(game, hud->FindChild("_cam1"), &compared));
    EXPECT_TRUE(PictureShown(game, hud->FindChild("_cam2"), &compared));
}

} // namespace
