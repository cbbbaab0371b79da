/*
 * Calls ClientEngine the way a client does, with a fake link standing in for the host. Starting a
 * world, leaving, shutting down and restarting the renderer are noted by the engine and handed
 * over by TakeRequests, which empties the notes as it returns them. Messages, finished frames and
 * cursor changes go to the link, which records them for the tests. The screen tests apply a
 * display mode first, because it sets the size of the surface whose pixels they read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/core/ByteMessage.h"
#include "engine/core/Console.h"
#include "engine/core/client/ClientEngine.h"

namespace engine {

using media::Surface;

namespace {

// Host side of the engine, reduced to fixed answers and lists of what was asked.
struct FakeLink : ClientLink {
    std::set<std::string> _worlds = {"worlds/a.dat"};
    std::vector<std::string> _requested;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> _sent;
    // Answer given by PostToServer. The message is recorded even when this is false, so a test
    // that counts _sent must do so before refusing.
    bool _accept = true;
    int _presented = 0;
    std::vector<bool> _cursor;
    // Refuses names that are not in _worlds without recording them, so _requested holds accepted
    // names.
    bool RequestWorld(const std::string& name) override {
        if (!_worlds.count(name)) {
            return false;
        }
        _requested.push_back(name);
        return true;
    }
    bool PostToServer(uint8_t id, std::vector<uint8_t> bytes) override {
        _sent.emplace_back(id, std::move(bytes));
        return _accept;
    }
    ObjectHandle ClientObject() override { return 0; }
    // No object has a placement here, so a position can come just from objects the client made
    // itself.
    bool ObjectPlacement(ObjectHandle, Vector3*, Rotation*) override { return false; }
    void Present(const Surface&) override { ++_presented; }
    void ShowCursor(bool visible) override { _cursor.push_back(visible); }
};

struct EngineFixture : ::testing::Test {
    Console _console;
    FakeLink _link;
    FrameClock _clock{0.02};
    // Declared last because it takes the addresses of the members above, which must be there
    // before it and outlive it.
    ClientEngine _engine{&_console, nullptr, &_link, &_clock, 22050};

    LTRESULT Start(int32_t mode, const char* name) {
        StartGameRequest request{};
        request._mode = mode;
        // Copies at most one byte less than the field holds. The request was zeroed, so the name
        // stays terminated even if it had to be cut.
        std::strncpy(request._worldName, name, STARTGAME_WORLD_LEN - 1);
        return _engine.StartGame(&request);
    }
};

TEST_F(EngineFixture, StartGameChecksTheRequestAndWaitsForTheFrame) {
    EXPECT_NE(_engine.StartGame(nullptr), LT_OK);
    EXPECT_NE(Start(1, "worlds/a.dat"), LT_OK);
    EXPECT_NE(Start(STARTGAME_LOCAL, ""), LT_OK);
    EXPECT_NE(Start(STARTGAME_LOCAL, "worlds/none.dat"), LT_OK);
    // None of the refused starts, whether for the missing request, the mode, the empty name or the
    // unknown world, may leave a note behind.
    EXPECT_FALSE(_engine.TakeRequests()._startWorld);
    EXPECT_EQ(Start(STARTGAME_LOCAL, "worlds/a.dat"), LT_OK);
    // The world is asked for during StartGame itself; the start waits for TakeRequests.
    EXPECT_EQ(_link._requested, std::vector<std::string>{"worlds/a.dat"});
    const ClientRequests taken = _engine.TakeRequests();
    ASSERT_TRUE(taken._startWorld);
    EXPECT_EQ(*taken._startWorld, "worlds/a.dat");
    // Taking the requests cleared them, so the same world is not started again in the next frame.
    EXPECT_FALSE(_engine.TakeRequests()._startWorld);
}

TEST_F(EngineFixture, LeaveGameCancelsAStartAskedForInTheSameFrame) {
    Start(STARTGAME_LOCAL, "worlds/a.dat");
    _engine.LeaveGame();
    const ClientRequests taken = _engine.TakeRequests();
    EXPECT_TRUE(taken._leaveGame);
    EXPECT_FALSE(taken._startWorld);
}

// Two separate states are checked: the request, which is handed over once, and ShutdownRequested,
// which stays true afterwards. The third Shutdown call comes after the request was taken and must
// not raise it again.
TEST_F(EngineFixture, ShutdownIsAskedForOnceHoweverOftenItIsCalled) {
    EXPECT_FALSE(_engine.ShutdownRequested());
    _engine.Shutdown();
    _engine.Shutdown();
    EXPECT_TRUE(_engine.ShutdownRequested());
    EXPECT_TRUE(_engine.TakeRequests()._shutdown);
    _engine.Shutdown();
    EXPECT_FALSE(_engine.TakeRequests()._shutdown);
    EXPECT_TRUE(_engine.ShutdownRequested());
}

TEST_F(EngineFixture, MessagesAreCopiedWhenSent) {
    EngineMessage* message = _engine.NewMessage(0);
    message->WriteFloat(2.5f);
    message->WriteString("x");
    EXPECT_EQ(_engine.SendToServer(message, 58, 1), LT_OK);
    // The sender still owns the message after sending and may go on writing to it until Release.
    message->WriteFloat(9.0f); // after the send: not part of it
    message->Release();
    ASSERT_EQ(_link._sent.size(), 1u);
    EXPECT_EQ(_link._sent[0].first, 58);
    ByteMessage copy(_link._sent[0].second);
    EXPECT_EQ(_engine.MessageReadFloat(&copy), 2.5f);
    // Four bytes for the float and two for the one-letter string; the 9.0 written later would have
    // made it ten.
    EXPECT_EQ(_link._sent[0].second.size(), 6u);
    _link._accept = false;
    EngineMessage* dropped = _engine.CreateMessage();
    // When the link refuses the message the caller is told so, and it still has to release the
    // message itself.
    EXPECT_NE(_engine.SendToServer(dropped, 1, 1), LT_OK);
    dropped->Release();
    EXPECT_NE(_engine.SendToServer(nullptr, 1, 1), LT_OK);
    // Reading from no message gives 0 and does not fail.
    EXPECT_EQ(_engine.MessageReadFloat(nullptr), 0.0f);
}

TEST_F(EngineFixture, EngineValuesConsoleAndCursor) {
    // Any address will do as a window handle, since the test just checks that the same pointer
    // comes back.
    int window = 0;
    _engine.SetWindowHandle(&window);
    void* handle = nullptr;
    EXPECT_EQ(_engine.GetEngineValue("HWND", &handle), LT_OK);
    EXPECT_EQ(handle, &window);
    EXPECT_NE(_engine.GetEngineValue("HINSTANCE", &handle), LT_OK);
    EXPECT_NE(_engine.GetEngineValue(nullptr, &handle), LT_OK);

    // 0 is the handle for a variable that does not exist, and reading through it gives 0 as well.
    EXPECT_EQ(_engine.GetConsoleVar("nosuch"), 0u);
    EXPECT_EQ(_engine.GetConsoleVarFloat(0), 0.0f);
    _engine.RunConsoleString("music_enabled 0");
    EXPECT_EQ(_engine.GetConsoleVarFloat(_engine.GetConsoleVar("music_enabled")), 0.0f);
    _engine.RunConsoleString(nullptr);
    // The engine has registered this command itself, and running it leaves a request for the host.
    _engine.RunConsoleString("RestartRender");
    EXPECT_TRUE(_engine.TakeRequests()._restartRender);
    _engine.ConsolePrint(" ");
    EXPECT_EQ(_console.Lines().back(), " ");

    _engine.Cursor()->SetCursorMode(0);
    // Cursor mode 0 reaches the link as a call to hide the cursor.
    EXPECT_EQ(_link._cursor, std::vector<bool>{false});
}

TEST_F(EngineFixture, DisplayModeFollowsTheConsoleVariables) {
    _engine.RunConsoleString("screenwidth 800");
    _engine.RunConsoleString("screenheight 600");
    _engine.RunConsoleString("bitdepth 16");
    // The mode is worked out from the variables at the time of the call, so a record taken earlier
    // does not follow later changes.
    RenderModeRecord mode = _engine.CurrentMode();
    EXPECT_EQ(mode._width, 800);
    EXPECT_EQ(mode._height, 600);
    EXPECT_EQ(mode._bitDepth, 16);
    EXPECT_EQ(_engine.ApplyRenderMode(&mode), LT_OK);
    uint32_t w = 0, h = 0;
    // Applying the mode has resized the screen surface, which shows that the record was used and
    // not merely accepted.
    _engine.GetSurfaceDims(_engine.GetScreenSurface(), &w, &h);
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 600u);
    _engine.RunConsoleString("screenwidth -5");
    EXPECT_EQ(_engine.CurrentMode()._width, 640); // unusable sizes fall back to 640x480
    RenderModeRecord bad{0, 0, 32, 1};
    EXPECT_NE(_engine.ApplyRenderMode(&bad), LT_OK);
    EXPECT_NE(_engine.ApplyRenderMode(nullptr), LT_OK);
}

TEST_F(EngineFixture, FrameCallsClearAndPresent) {
    RenderModeRecord mode{4, 4, 32, 1};
    _engine.ApplyRenderMode(&mode);
    // Components run from 0 to 1, so full red becomes the pixel 0xFF0000.
    const ColorHandle red = _engine.CreateColor(1, 0, 0, 0);
    EXPECT_EQ(_engine.ClearScreen(nullptr, CLEARSCREEN_COLOUR, red), LT_OK);
    EXPECT_EQ(_engine.Graphics().Screen()->Pixel(3, 3), 0xFF0000u);
    EXPECT_EQ(_engine.ClearScreen(nullptr, CLEARSCREEN_COLOUR | CLEARSCREEN_DEPTH, 0), LT_OK);
    EXPECT_EQ(_engine.Graphics().Screen()->Pixel(3, 3), 0u);
    EXPECT_EQ(_engine.Start3D(), LT_OK);
    // There is no camera with handle 0. The failure must not upset the frame, which is still ended
    // and presented below.
    EXPECT_NE(_engine.RenderCamera(0), LT_OK);
    EXPECT_EQ(_engine.End3D(1), LT_OK);
    EXPECT_EQ(_engine.FlipScreen(1), LT_OK);
    EXPECT_EQ(_link._presented, 1);
    _clock.BeginFrame();
    // The clock reads 1.0 after its first frame and then moves by the fixture's step of 0.02
    // seconds a frame.
    EXPECT_EQ(_engine.GetTime(), 1.0f);
    _clock.BeginFrame();
    EXPECT_FLOAT_EQ(_engine.GetTime(), 1.02f);
}

// A clear of the whole screen waits for the next use of the screen and is left out when a 3-D
// view paints every pixel first: whatever follows, each pixel shows what it would have shown.
TEST_F(EngineFixture, AClearShowsWhereverNothingPaintsOverIt) {
    constexpr uint32_t RED = 0xFF0000u, SKY = 0x7FB2E5u; // no world: the default sky
    const struct {
        const char* _name;
        bool _camera, _fullscreen;
        int32_t _left, _top, _right, _bottom;
        uint32_t _inside, _corner; // pixels (2, 2) and (0, 0) afterwards
    } cases[] = {
        {"view over the whole screen", true, true, 0, 0, 0, 0, SKY, SKY},
        {"view rectangle as large as the screen", true, false, 0, 0, 8, 8, SKY, SKY},
        {"view over part of the screen", true, false, 1, 1, 8, 8, SKY, RED},
        {"no view drawn", false, false, 0, 0, 0, 0, RED, RED},
    };
    // At 8 by 8 the rectangle (0, 0, 8, 8) covers the screen exactly, while (1, 1, 8, 8) leaves
    // out pixel (0, 0), which must then show the red clear.
    RenderModeRecord mode{8, 8, 32, 1};
    _engine.ApplyRenderMode(&mode);
    const ColorHandle red = _engine.CreateColor(1, 0, 0, 0), blue = _engine.CreateColor(0, 0, 1, 0);
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_CAMERA;
    const ObjectHandle camera = _engine.CreateLocalObject(&record);
    for (const auto& c : cases) {
        SCOPED_TRACE(c._name);
        // Blue is expected in none of the cases, so a clear that was wrongly left out shows up as
        // this colour.
        _engine.FillRect(_engine.Graphics().ScreenHandle(), nullptr, blue); // the frame before
        _engine.SetCameraRect(camera, c._fullscreen ? 1 : 0, c._left, c._top, c._right, c._bottom);
        ASSERT_EQ(_engine.ClearScreen(nullptr, CLEARSCREEN_COLOUR, red), LT_OK);
        if (c._camera) {
            ASSERT_EQ(_engine.RenderCamera(camera), LT_OK);
        }
        EXPECT_EQ(_engine.Graphics().Screen()->Pixel(2, 2), c._inside);
        EXPECT_EQ(_engine.Graphics().Screen()->Pixel(0, 0), c._corner);
    }
    // 2-D drawing onto the screen after a clear draws over the cleared screen.
    const SurfaceHandle dot = _engine.CreateSurface(1, 1);
    _engine.FillRect(dot, nullptr, blue);
    _engine.ClearScreen(nullptr, CLEARSCREEN_COLOUR, red);
    // Drawing the dot must first carry out the waiting clear. If the clear came later it would
    // wipe the blue pixel at (3, 3), and if it never came (4, 4) would not be red.
    _engine.DrawSurface(_engine.Graphics().ScreenHandle(), dot, nullptr, 3, 3);
    EXPECT_EQ(_engine.Graphics().Screen()->Pixel(3, 3), 0x0000FFu);
    EXPECT_EQ(_engine.Graphics().Screen()->Pixel(4, 4), RED);
    // A new display mode starts black, whatever clear was waiting.
    _engine.ClearScreen(nullptr, CLEARSCREEN_COLOUR, red);
    RenderModeRecord larger{16, 16, 32, 1};
    _engine.ApplyRenderMode(&larger);
    EXPECT_EQ(_engine.Graphics().Screen()->Pixel(4, 4), 0u);
}

TEST_F(EngineFixture, ObjectsOfTheServerCannotBeMovedOrRemovedByTheClient) {
    Vector3 position{1, 2, 3};
    EXPECT_NE(_engine.GetObjectPos(77, &position), LT_OK);
    // A failed lookup also overwrites the caller's vector with zeros, so the old (1, 2, 3) cannot
    // be taken for an answer.
    EXPECT_EQ(position, Vector3());
    EXPECT_NE(_engine.SetObjectPosAndRotation(77, {1, 1, 1}, Rotation()), LT_OK);
    EXPECT_NE(_engine.RemoveObject(77), LT_OK);
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_CAMERA;
    const ObjectHandle camera = _engine.CreateLocalObject(&record);
    EXPECT_EQ(_engine.SetObjectPosAndRotation(camera, {1, 1, 1}, Rotation()), LT_OK);
    EXPECT_EQ(_engine.GetObjectPos(camera, &position), LT_OK);
    EXPECT_EQ(position, Vector3(1, 1, 1));
    // Objects made by the client belong to the world, so the camera's handle stops working when
    // the world ends.
    _engine.EndWorld();
    EXPECT_NE(_engine.GetObjectPos(camera, &position), LT_OK);
}

} // namespace

} // namespace engine
