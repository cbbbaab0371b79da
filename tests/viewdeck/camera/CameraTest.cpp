// The cameras through the real module: the two presets of a world, their fields of view, the
// icons that switch between them, and fresh cameras for the next world.
#include <gtest/gtest.h>

#include "common/Messages.h"
#include "tests/support/GameSession.h"
#include "viewdeck/camera/CameraIcon.h"
#include "viewdeck/hud/Panel.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/shell/ClientShell.h"

namespace {

// Each test starts its own session, enters a world and then reads the cameras and the HUD icons
// through _shell. Input goes in through _session, and a frame has to run before its effect can be
// read.
class CameraTest : public ::testing::Test {
protected:
    // googletest builds the fixture without arguments, so the defaults apply here; WideCameraTest
    // passes another size through the same parameters.
    explicit CameraTest(int width = 640, int height = 480) : _session(width, height) {}

    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with
        // _shell still null.
        ASSERT_TRUE(_session.Start()) << _session.Error();
        _shell = static_cast<ClientShell*>(_session.Shell());
    }

    // Works from the main menu as well as from a running world: the menu steps are taken only if
    // the shell has a menu. A failed assertion in here returns from Enter alone, and the calling
    // test goes on.
    void Enter(const char* world = "worlds/flat.dat") {
        ShellServices* services = _shell;
        if (MainMenu* menu = services->GetMainMenu()) {
            _session.Frames(1); // the splash has begun: the interface is shown
            services->SetMainMenuState(MAINMENU_IDLE);
            static_cast<WidgetInterface*>(menu)->Hide();
        }
        // The middle of the default 640 x 480 screen, clear of the icons in the top left corner.
        _session.MouseMove(320, 240);
        services->StartLandscape(world);
        _session.Frames(1); // the world changes at the next frame boundary
        ASSERT_TRUE(_session.FramesUntilInWorld());
        _session.Frames(2);
    }

    // The call fills in a rotation too, which is dropped.
    Vector3 Position(ObjectHandle object) {
        Vector3 position;
        Rotation rotation;
        _session.Client().World3D().GetPlacement(object, &position, &rotation);
        return position;
    }

    GameSession _session;
    // Borrowed from _session; null until SetUp has run.
    ClientShell* _shell = nullptr;
};

TEST_F(CameraTest, AWorldStartsInTheFollowCameraWithTwoPresetsAndTwoIcons) {
    Enter();
    CameraManager& cameras = _shell->Cameras();
    EXPECT_EQ(cameras.PresetCount(), 2u);
    EXPECT_EQ(cameras.CurrentMode(), CAMERA_MODE_FOLLOW);
    const ObjectHandle follow = cameras.GetCameraObject();
    ASSERT_NE(follow, 0u);
    EXPECT_TRUE(_session.Client().World3D().IsLocal(follow));

    // The follow camera sits on the player's object.
    Vector3 player;
    _session.Client().GetObjectPos(_session.Client().GetClientObject(), &player);
    // The comparison is exact, so a follow camera held at an offset from the player would fail
    // here.
    EXPECT_EQ(Position(follow), player);

    Panel* hud = _shell->HudRoot();
    auto* first = static_cast<CameraIcon*>(hud->FindChild("_cam1"));
    auto* second = static_cast<CameraIcon*>(hud->FindChild("_cam2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(hud->FindChild("_cam3"), nullptr);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_TRUE(first->IsVisible());
    int w = 0, h = 0, x = 0, y = 0;
    first->GetSize(&w, &h);
    first->GetPosition(&x, &y);
    // The icons stand in a row with a margin of 15: the second begins after margin, first icon and
    // gap, 15 + w + 15. With an icon 40 wide that would be x = 70.
    EXPECT_EQ(std::pair(x, y), std::pair(15, 15));
    second->GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(w + 30, 15));
}

TEST_F(CameraTest, TheSecondIconSwitchesToTheFixedCameraAndTheFirstBack) {
    Enter();
    CameraManager& cameras = _shell->Cameras();
    // Kept so that the follow camera can still be examined once it is no longer the current one.
    const ObjectHandle follow = cameras.GetCameraObject();
    Panel* hud = _shell->HudRoot();
    int x = 0, y = 0;
    hud->FindChild("_cam2")->GetPosition(&x, &y);
    // Drops what was sent while the world was entered, so that the checks below see only what the
    // click caused.
    _session.ClearSent();
    // The point is the icon's own top left corner, which counts as part of the icon.
    _session.Click(0, x, y);
    _session.Frames(1);
    EXPECT_EQ(cameras.CurrentMode(), CAMERA_MODE_FIXED);
    const ObjectHandle fixed = cameras.GetCameraObject();
    EXPECT_NE(fixed, follow);
    EXPECT_EQ(Position(fixed), Vector3(0, 10, 0));
    // The click was the icon's: nothing reached the 3-D view.
    EXPECT_TRUE(_session.SentOf(MSG_CLICK_OBJECT).empty());
    EXPECT_TRUE(_session.SentOf(MSG_PLACE_ITEM).empty());

    // The follow camera no longer moves with the player.
    const Vector3 before = Position(follow);
    const uint32_t forward = _session.KeyFor(1);
    _session.KeyDown(forward);
    _session.Frames(10);
    _session.KeyUp(forward);
    Vector3 player;
    _session.Client().GetObjectPos(_session.Client().GetClientObject(), &player);
    // Shows that the key really moved the player; without it the next check would also pass if
    // nothing had moved at all.
    EXPECT_NE(player, before);
    EXPECT_EQ(Position(follow), before);

    hud->FindChild("_cam1")->GetPosition(&x, &y);
    _session.Click(0, x, y);
    _session.Frames(1);
    // Switching back returns to the same camera object, and one frame is enough for it to catch up
    // with the player.
    EXPECT_EQ(cameras.GetCameraObject(), follow);
    _session.Client().GetObjectPos(_session.Client().GetClientObject(), &player);
    EXPECT_EQ(Position(follow), player);
}

TEST_F(CameraTest, TheNextWorldRendersThroughFreshCamerasAndTheSameIcons) {
    Enter();
    const ObjectHandle first = _shell->Cameras().GetCameraObject();
    Widget* icon = _shell->HudRoot()->FindChild("_cam1");
    Enter("worlds/mission_02.dat");
    const ObjectHandle second = _shell->Cameras().GetCameraObject();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    // The first world's camera object must be gone, not merely unused, while the icon widget below
    // is the same pointer as before: the cameras belong to a world, the icons outlive it.
    EXPECT_FALSE(_session.Client().World3D().IsLocal(first));
    EXPECT_TRUE(_session.Client().World3D().IsLocal(second));
    EXPECT_EQ(_shell->Cameras().PresetCount(), 2u);
    EXPECT_EQ(_shell->HudRoot()->FindChild("_cam1"), icon);
    EXPECT_EQ(_shell->HudRoot()->FindChild("_cam3"), nullptr);
    // The frame shows the new world: its sky at the top of the screen.
    EXPECT_NE(_session.Pixel(320, 100), 0u);
}

TEST_F(CameraTest, LeavingTheWorldRemovesEveryCamera) {
    Enter();
    // The handle is read before leaving, since afterwards the manager answers 0 and the old object
    // could no longer be looked up.
    const ObjectHandle camera = _shell->Cameras().GetCameraObject();
    _session.Client().LeaveGame();
    _session.Frames(2);
    EXPECT_EQ(_shell->Cameras().GetCameraObject(), 0u);
    EXPECT_EQ(_shell->Cameras().PresetCount(), 0u);
    EXPECT_FALSE(_session.Client().World3D().IsLocal(camera));
    // With no camera there is nothing to follow or render, and no frame fails.
    _session.Frames(3);
}

class WideCameraTest : public CameraTest {
protected:
    WideCameraTest() : CameraTest(800, 600) {}
};

TEST_F(WideCameraTest, TheVerticalFieldOfViewFollowsTheScreen) {
    Enter();
    float fovX = 0, fovY = 0;
    ASSERT_TRUE(_session.Client().World3D().GetCameraFOV(_shell->Cameras().GetCameraObject(), &fovX, &fovY));
    EXPECT_NEAR(fovX, 0.7853982f, 1e-6f);
    // The vertical angle is the horizontal one times height over width: 0.7853982 * 600 / 800 =
    // 0.58905. Scaling the tangents instead would give about 0.602, well outside the tolerance.
    EXPECT_NEAR(fovY, 0.589f, 0.0005f);
}

} // namespace
