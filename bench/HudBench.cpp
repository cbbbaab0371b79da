// One interface frame of the client module's toolkit on the real engine client side at 1024x768:
// four screens (panels with a keyed picture and three children each: a text box, a keyed button,
// a half-transparent badge), three keyed tabs and a half-transparent cash box with its text:
// twenty visible widgets, then the cursor. The goal is under 1 ms on one core; the plain screen
// clear of the same size is measured beside it as the floor.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/client/ClientEngine.h"
#include "engine/media/Pcx.h"
#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"

using media::EncodePcx24;
using media::Surface;

using engine::ClientEngine;
using engine::ClientLink;
using engine::Console;
using engine::FrameClock;

namespace {

// The same colour as the 255, 0, 255 that Keyed passes to SetTransparentColour; the two must
// change together, or the borders would be drawn as solid magenta.
constexpr uint32_t KEY = 0xFF00FF;

// Refuses every request and ignores what is presented, so the benchmarks time drawing without a
// server or a window behind it.
struct NoLink final : ClientLink {
    bool RequestWorld(const std::string&) override { return false; }
    bool PostToServer(uint8_t, std::vector<uint8_t>) override { return false; }
    ObjectHandle ClientObject() override { return 0; }
    bool ObjectPlacement(ObjectHandle, Vector3*, Rotation*) override { return false; }
    void Present(const Surface&) override {}
    void ShowCursor(bool) override {}
};

// A picture with a key-coloured border around a filled middle, as interface pictures are.
std::vector<uint8_t> Picture(int32_t w, int32_t h, uint32_t inside) {
    Surface picture(w, h);
    picture.Fill(nullptr, KEY);
    // Leaves 4 pixels of key colour on each side: a 300 by 200 picture gets a 292 by 192 middle. A
    // side of 8 or less would leave no middle.
    const SurfaceRect middle{4, 4, w - 8, h - 8};
    picture.Fill(&middle, inside);
    return EncodePcx24(picture);
}

class HudScene {
public:
    // The order matters: the reader serves the pictures from _files, the engine needs its mode
    // before anything is drawn at 1024x768, and g_client is set before Build makes the widgets.
    HudScene() {
        _files["screen.pcx"] = Picture(300, 200, 0x336699);
        _files["button.pcx"] = Picture(120, 30, 0x999999);
        _files["badge.pcx"] = Picture(60, 60, 0xCC3300);
        _files["tab.pcx"] = Picture(90, 30, 0x669933);
        _files["arrow.pcx"] = Picture(16, 16, 0xFFFFFF);
        // The reader captures this, so the scene must stay where it was built for as long as the
        // engine may read files. An unknown name returns false and leaves the bytes untouched.
        auto reader = [this](const std::string& name, std::vector<uint8_t>* bytes) {
            auto found = _files.find(name);
            if (found == _files.end()) {
                return false;
            }
            *bytes = found->second;
            return true;
        };
        _engine = std::make_unique<ClientEngine>(&_console, reader, &_link, &_clock, 22050);
        RenderModeRecord mode;
        mode._width = 1024;
        mode._height = 768;
        mode._bitDepth = 32;
        _engine->ApplyMode(mode);
        g_client = _engine.get();
        Build();
    }
    // The widgets are deleted while g_client still points to a living engine. The members go after
    // this body, _hud before _engine, when g_client is already null.
    ~HudScene() {
        for (const auto& [name, screen] : _hud.Children()) {
            delete screen;
        }
        _hud.RemoveAllChildren();
        g_client = nullptr;
    }

    ClientEngine& Engine() { return *_engine; }
    HudManager& Hud() { return _hud; }
    int Visible() const { return _visible; }
    bool HasFont() const { return _hasFont; }

private:
    // Returns the widget with its own type, so a call can be nested in AddChild or kept for
    // further settings. It also counts the widget in _visible, so it must be called once for each.
    template <typename W> W* Keyed(W* widget, const char* picture, int x, int y) {
        widget->SetTransparentColour(255, 0, 255);
        widget->SetImage(picture, 1);
        widget->SetPosition(x, y);
        widget->Show();
        ++_visible;
        return widget;
    }

    void Build() {
        const FontRecord font{255, 255, 255, "Arial", 8, 18, 0, 0, 0};
        // Each pass adds four visible widgets: the panel, its text box, a button and a badge. Four
        // passes make 16; the three tabs and the cash box bring the count to 20.
        for (int i = 0; i < 4; ++i) {
            Panel* screen = Keyed(new Panel(), "screen.pcx", 0, 0);
            TextBox* text = new TextBox();
            text->SetFont(&font);
            text->SetSize(280, 60);
            text->SetText("Lay the track, buy a train and pass every flag twice <br> to finish the mission.");
            text->SetPosition(10, 10);
            text->Show();
            // Text boxes have no picture and do not go through Keyed, so they are counted by hand.
            ++_visible;
            // Read after SetText, since the line count serves as the sign that the text could be
            // laid out; one box with lines is enough.
            _hasFont = _hasFont || text->LineCount() > 0;
            screen->AddChild(text, "");
            screen->AddChild(Keyed(new Button(nullptr), "button.pcx", 20, 150), "");
            Widget* badge = Keyed(new Widget(), "badge.pcx", 220, 110);
            badge->SetAlpha(0.5f);
            screen->AddChild(badge, "");
            // Two columns and two rows: screen 3 lands at 520, 320, and a 300 by 200 picture there
            // stays clear of its neighbours.
            screen->SetPosition(20 + (i % 2) * 500, 20 + (i / 2) * 300);
            _hud.AddChild(screen, "screen" + std::to_string(i));
        }
        for (int i = 0; i < 3; ++i) {
            // The tabs are 90 wide and start at 25, 115 and 205, so they touch without
            // overlapping; 738 plus their height of 30 reaches the bottom edge, 768.
            _hud.AddChild(Keyed(new Widget(), "tab.pcx", 25 + i * 90, 738), "Tab" + std::to_string(i));
        }
        TextBox* cash = new TextBox();
        cash->SetFont(&font);
        cash->SetSize(100, 25);
        cash->SetAlpha(0.5f);
        cash->SetText("$ 1234.50");
        cash->SetPosition(914, 733);
        cash->Show();
        ++_visible;
        _hud.AddChild(cash, "cash");
        _hud.Show();
    }

    // Declared ahead of _engine, as are the console, link and clock, so that all of them outlive
    // the engine that was given the reader and their addresses.
    std::map<std::string, std::vector<uint8_t>> _files;
    Console _console;
    NoLink _link;
    FrameClock _clock{0.02};
    std::unique_ptr<ClientEngine> _engine;
    HudManager _hud;
    int _visible = 0;
    bool _hasFont = false;
};

void ClearScreen1024x768(benchmark::State& state) {
    // The same scene is built as for the full frame, though only its engine is used, so both
    // benchmarks start from the same state.
    HudScene scene;
    for (auto _ : state) {
        scene.Engine().ClearScreen(nullptr, CLEARSCREEN_COLOUR | CLEARSCREEN_DEPTH, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ClearScreen1024x768)->Repetitions(9)->ReportAggregatesOnly(true);

void HudFrame20Widgets1024x768(benchmark::State& state) {
    HudScene scene;
    // Without a font the text would cost nothing and the frame would look cheaper than it is, so
    // the run is skipped instead.
    if (!scene.HasFont()) {
        state.SkipWithError("no font face installed");
        return;
    }
    state.counters["widgets"] = scene.Visible();
    for (auto _ : state) {
        // The clear is inside the timed part, so the toolkit's own share is this result less that
        // of ClearScreen1024x768. The cursor is drawn last to lie over the widgets.
        scene.Engine().ClearScreen(nullptr, CLEARSCREEN_COLOUR | CLEARSCREEN_DEPTH, 0);
        scene.Hud().Draw(0);
        scene.Hud().DrawCursor();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(HudFrame20Widgets1024x768)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
