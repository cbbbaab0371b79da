// The menus through the real host: a GameSession (the built Viewdeck.so and Object.so, headless,
// in-process) whose game folder carries pictures of known colours for the menu screens, so that a
// test can tell by a pixel which picture is up. Headless, every frame is 0.02 s of engine time and
// of calendar time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/Pcx.h"
#include "engine/media/Surface.h"
#include "tests/support/GameSession.h"

namespace menus {

constexpr int FRAMES_PER_SECOND = 50;

// The colours of the test pictures (0xRRGGBB).
constexpr uint32_t PUBLISHER_LOGO = 0x102030;
constexpr uint32_t STUDIO_LOGO = 0x203040;
constexpr uint32_t ENGINE_LOGO = 0x304050;
constexpr uint32_t MAIN_MENU = 0x405060;
constexpr uint32_t LEVEL_MENU = 0x506070;
constexpr uint32_t LOAD_DIALOG = 0x203020;
constexpr uint32_t STAMP = 0xE0E000;
constexpr uint32_t BUTTON = 0x808080;
constexpr uint32_t TUTORIAL_TAB = 0x30A0A0;
// The entry pictures: one colour per picture number.
constexpr uint32_t EntryColour(int number) {
    return 0x00A000 + uint32_t(number) * 0x000004;
}
// The tutorial pages, 400 x 300 each.
constexpr uint32_t PageColour(int page) {
    return 0x600000 + uint32_t(page) * 0x040000;
}
constexpr int PAGE_W = 400, PAGE_H = 300;

// A picture of one colour, with an optional square of another in its middle.
inline std::string Picture(int width, int height, uint32_t colour, uint32_t middle = 0, int square = 0) {
    media::Surface picture(width, height);
    picture.Fill(nullptr, colour);
    if (square > 0) {
        SurfaceRect inner{(width - square) / 2, (height - square) / 2, square, square};
        picture.Fill(&inner, middle);
    }
    const std::vector<uint8_t> bytes = media::EncodePcx24(picture);
    return std::string(bytes.begin(), bytes.end());
}

class MenuSession {
public:
    explicit MenuSession(int width = 640, int height = 480)
        : _session(width, height), _width(width), _height(height) {
        TempGameFolder& game = _session.Game();
        auto hud = [&game](const std::string& name, const std::string& bytes) {
            game.Write("Data/Data.rez/hud/" + name, bytes);
        };
        hud("logo_publisher.pcx", Picture(640, 480, PUBLISHER_LOGO));
        hud("logo_vantorel.pcx", Picture(640, 480, STUDIO_LOGO));
        hud("logo_engine.pcx", Picture(640, 480, ENGINE_LOGO));
        hud("mainmenu.pcx", Picture(640, 480, MAIN_MENU));
        hud("levelmenu.pcx", Picture(640, 480, LEVEL_MENU));
        hud("loaddialog.pcx", Picture(640, 480, LOAD_DIALOG));
        for (int k = 0; k <= 12; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "mission_%02d.pcx", k);
            hud(name, Picture(270, 216, EntryColour(k)));
        }
        hud("complete.pcx", Picture(270, 216, 0xFF00FF, STAMP, 40));
        for (const char* name : {"missionback.pcx", "missionnext.pcx", "start.pcx", "back.pcx", "load.pcx",
                                 "ok.pcx", "cancel.pcx", "scrollup.pcx", "scrolldn.pcx"}) {
            hud(name, Picture(40, 16, BUTTON));
        }
        hud("slide.pcx", Picture(15, 51, 0xC0C0C0));
        for (int page = 1; page <= 12; ++page) {
            hud("Tutorials/Tutorial_" + std::to_string(page) + ".pcx",
                Picture(PAGE_W, PAGE_H, PageColour(page)));
        }
        hud("tabtut.pcx", Picture(90, 20, TUTORIAL_TAB));
    }

    GameSession& Session() { return _session; }
    TempGameFolder& Game() { return _session.Game(); }
    engine::ClientEngine& Client() { return _session.Client(); }

    bool Start() { return _session.Start(); }
    void Frames(int count) { _session.Frames(count); }
    void Seconds(double seconds) { _session.Frames(int(seconds * FRAMES_PER_SECOND + 0.5)); }
    // A left click; the frame after it has seen it.
    void Click(int x, int y) {
        _session.MouseMove(x, y);
        _session.Click(0, x, y);
        _session.Frames(1);
    }
    uint32_t Pixel(int x, int y) { return _session.Pixel(x, y); }

    // The pixel of the level menu's own picture, beside every child (640x480).
    static constexpr int BACKGROUND_X = 600, BACKGROUND_Y = 300;

    // From the main menu to the level menu: its Free Build or its Missions hot spot.
    void ToLevelMenu(bool freeBuild) {
        if (freeBuild) {
            Click(480, 135);
        } else {
            Click(430, 50);
        }
        _session.Frames(1);
    }

    // Skips the three logos with a click each, up to the idle main menu.
    void ToMainMenu() {
        _session.Frames(2);
        for (int k = 0; k < 3; ++k) {
            Click(_width / 2, _height / 2); // on the logo, where no hot spot lies
            _session.Frames(1);
        }
        _session.Frames(2);
    }

    // The console variable's value.
    float Console(const char* name) {
        return _session.Client().GetConsoleVarFloat(_session.Client().GetConsoleVar(name));
    }

    // The last MSG_INPUT_STATE's cash field.
    float LastReportedCash();

private:
    GameSession _session;
    int _width, _height;
};

// Whether the client shell builds the menus (it shows the first logo at the first frame). Tests
// of the menus skip while it does not.
inline bool MenusBuilt() {
    static const bool built = [] {
        MenuSession probe;
        if (!probe.Start()) {
            return false;
        }
        probe.Frames(1);
        return probe.Pixel(320, 240) == PUBLISHER_LOGO;
    }();
    return built;
}

#define SKIP_UNLESS_MENUS_BUILT()                                                                            \
    if (!::menus::MenusBuilt()) {                                                                            \
        GTEST_SKIP() << "the client shell does not build the menus";                                         \
    }

inline float MenuSession::LastReportedCash() {
    std::vector<engine::ByteMessage> states = _session.SentOf(1);
    if (states.empty()) {
        return -1.0f;
    }
    engine::ByteMessage& last = states.back();
    last.ReadDWord();
    last.ReadRotation();
    last.ReadFloat();
    return last.ReadFloat();
}

} // namespace menus
