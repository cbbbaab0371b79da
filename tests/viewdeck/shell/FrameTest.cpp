// The frame: edge scrolling, the input report, the frame tick.
#include <cmath>

#include "tests/viewdeck/shell/ShellFixture.h"
#include "viewdeck/shell/EdgeScroll.h"

using engine::ByteMessage;

namespace {

// Checks how the cursor and the movement keys become view angles and the report the client sends.
// The first test gives EdgeScrollAt bare coordinates; the others enter a world, move the mouse or
// press keys, step whole frames and look at the messages sent. A frame has to run after each
// change, because the angles and the report are compared as that frame leaves them.
TEST(EdgeScrollTest, TheMarginsAndTheBottomLeftInterface) {
    struct Case {
        int _x, _y;
        bool _tutorial;
        float _yaw, _pitch;
    };
    const float s = EDGE_STEP;
    // On a 640x480 screen the margins are 30 pixels deep: x 29 scrolls and 30 does not, x 609 does
    // not and 610 does. At the bottom, y 450 tilts only right of the interface, from x 287, or
    // from x 359 in the tutorial. The last case lies off the screen: x -20 still turns left, while
    // y 900 falls in the interface's stretch and tilts nothing.
    const Case cases[] = {
        {29, 240, false, -s, 0}, {30, 240, false, 0, 0},  {609, 240, false, 0, 0}, {610, 240, false, s, 0},
        {320, 29, false, 0, -s}, {320, 30, false, 0, 0},  {320, 449, false, 0, 0}, {320, 450, false, 0, s},
        {286, 450, false, 0, 0}, {287, 450, false, 0, s}, {358, 450, true, 0, 0},  {359, 450, true, 0, s},
        {300, 479, true, 0, 0},  {0, 0, false, -s, -s},   {639, 479, false, s, s}, {-20, 900, false, -s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c._x << "," << c._y << (c._tutorial ? " tutorial" : ""));
        const EdgeScroll scroll = EdgeScrollAt(c._x, c._y, 640, 480, c._tutorial);
        EXPECT_EQ(scroll._yawStep, c._yaw);
        EXPECT_EQ(scroll._pitchStep, c._pitch);
    }
}

class FrameTest : public ShellFixture {
protected:
    struct InputState {
        uint32_t _bits = 0;
        Rotation _rotation;
        float _yaw = 0, _cash = 0;
    };
    InputState LastInput() {
        ByteMessage m = LastSent(MSG_INPUT_STATE);
        InputState state;
        state._bits = m.ReadDWord();
        state._rotation = m.ReadRotation();
        state._yaw = m.ReadFloat();
        state._cash = m.ReadFloat();
        // Bytes left over would mean the report has grown a field that is not read here. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(m.AtEnd());
        return state;
    }
};

TEST_F(FrameTest, TheCursorAtAnEdgeTurnsTheViewAndTheReportCarriesIt) {
    Enter();
    _services->SetCash(12.5f);
    _session.MouseMove(320, 240);
    _session.Frames(1);
    const float yaw = _shell->Yaw(), pitch = _shell->Pitch();
    _session.Frames(2);
    EXPECT_EQ(_shell->Yaw(), yaw); // the middle of the screen scrolls nothing
    EXPECT_EQ(_shell->Pitch(), pitch);

    _session.MouseMove(5, 5); // the top-left corner: both angles in one frame
    _session.Frames(1);
    EXPECT_FLOAT_EQ(_shell->Yaw(), yaw - 0.02f);
    EXPECT_FLOAT_EQ(_shell->Pitch(), pitch - 0.02f);
    const InputState state = LastInput();
    // The report carries the yaw as it is after this frame's scroll, not before it.
    EXPECT_EQ(state._yaw, _shell->Yaw());
    EXPECT_EQ(state._cash, 12.5f);
    Rotation expected;
    _session.Client().EulerToRotation(&expected, _shell->Pitch(), _shell->Yaw(), 0);
    EXPECT_EQ(state._rotation, expected);

    // The report turns the player's object, which the follow camera sits on.
    _session.MouseMove(320, 240);
    _session.Frames(3);
    Rotation body;
    _session.Client().GetObjectRotation(_session.Client().GetClientObject(), &body);
    const Rotation sent = LastInput()._rotation;
    EXPECT_NEAR(body.x, sent.x, 1e-5f);
    EXPECT_NEAR(body.y, sent.y, 1e-5f);
    EXPECT_NEAR(body.w, sent.w, 1e-5f);

    // Resting at the bottom tilts down to 1 and no further.
    _session.MouseMove(400, 475);
    // At 0.02 a frame, 120 frames could add 2.4, so an exact 1 shows the limit at work. x 400 is
    // clear of the interface and of both side margins, so the yaw must stay put.
    _session.Frames(120);
    EXPECT_EQ(_shell->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(_shell->Yaw(), yaw - 0.02f);
}

TEST_F(FrameTest, HeldMovementCommandsTravelAsBits) {
    Enter();
    _session.MouseMove(320, 240);
    for (int command = 1; command <= 6; ++command) {
        SCOPED_TRACE(command);
        const uint32_t key = _session.KeyFor(command);
        ASSERT_NE(key, 0u);
        _session.KeyDown(key);
        _session.Frames(1);
        // Command 1 gives bit value 1 and command 6 gives 32, so all six held together give 0x3F.
        EXPECT_EQ(LastInput()._bits, 1u << (command - 1));
        _session.KeyUp(key);
        _session.Frames(1);
        EXPECT_EQ(LastInput()._bits, 0u);
    }
    for (int command = 1; command <= 6; ++command) {
        _session.KeyDown(_session.KeyFor(command));
    }
    _session.Frames(1);
    EXPECT_EQ(LastInput()._bits, 0x3Fu);
}

TEST_F(FrameTest, EveryFrameReportsTheInputOnceAndTheGameTicks) {
    Enter();
    _session.ClearSent();
    _session.Frames(5);
    int inputs = 0, ticks = 0;
    for (const SentMessage& sent : _session.Sent()) {
        inputs += sent._id == MSG_INPUT_STATE;
        ticks += sent._id == MSG_FRAME_TICK;
    }
    EXPECT_EQ(inputs, 5);
    EXPECT_EQ(ticks, 5);
    for (ByteMessage& tick : _session.SentOf(MSG_FRAME_TICK)) {
        EXPECT_TRUE(tick.AtEnd());
    }
}

} // namespace
