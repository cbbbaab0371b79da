// Whole interface frames through the HudManager on the real engine: screens with text, buttons,
// a scroll list, keyed and half-transparent pictures. Surfaces are made when sizes change or
// pictures load, never by drawing. With FERROLAN_SCREENSHOT_DIR set, the frame is also written
// there as hud-frame.png for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/host/program/PngFile.h"
#include "tests/viewdeck/support/ViewdeckTestEngine.h"
#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ScrollList.h"

using media::Surface;

using engine::WritePng;

namespace {

constexpr uint32_t KEY = 0xFF00FF;
constexpr uint32_t PANEL_BLUE = 0x336699;
constexpr uint32_t BUTTON_GREY = 0x999999;
constexpr uint32_t BADGE_RED = 0xCC3300;

Surface Framed(int32_t w, int32_t h, uint32_t inside) {
    Surface picture(w, h);
    picture.Fill(nullptr, KEY);
    const SurfaceRect middle{4, 4, w - 8, h - 8};
    picture.Fill(&middle, inside);
    return picture;
}

class HudFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        _engine.AddPicture("frame/screen.pcx", Framed(300, 200, PANEL_BLUE));
        _engine.AddPicture("frame/button.pcx", Framed(120, 30, BUTTON_GREY));
        _engine.AddPicture("frame/badge.pcx", Framed(60, 60, BADGE_RED));
        _engine.AddPicture("frame/item.pcx", Framed(70, 40, 0x669933));
        _engine.AddPicture("hud/slide.pcx", Framed(15, 51, 0xDDDDDD));
        _engine.ClearScreen(0);
        _hud.Show();
        Build();
    }
    template <typename W> W* Keyed(W* widget, const char* picture, int x, int y) {
        widget->SetTransparentColour(255, 0, 255);
        widget->SetImage(picture, 1);
        widget->SetPosition(x, y);
        widget->Show();
        return widget;
    }

    void Build() {
        const FontRecord font{255, 255, 0, "Arial", 8, 18, 0, 0, 0};
        Panel* screen = Keyed(new Panel(), "frame/screen.pcx", 0, 0);
        TextBox* text = new TextBox();
        text->SetFont(&font);
        text->SetTransparentColour(255, 0, 255);
        text->SetImage("frame/button.pcx", 1);
        text->SetSize(280, 60);
        text->SetText("Lay the track, buy a train <br> and pass every flag twice.");
        text->SetPosition(10, 10);
        text->Show();
        screen->AddChild(text, "");
        Button* button = Keyed(new Button(nullptr), "frame/button.pcx", 20, 150);
        const FontRecord dark{0, 0, 0, "Arial", 8, 18, 0, 0, 0};
        button->SetFont(&dark);
        button->SetText("OK");
        screen->AddChild(button, "");
        Widget* badge = Keyed(new Widget(), "frame/badge.pcx", 220, 110);
        badge->SetAlpha(0.5f);
        screen->AddChild(badge, "");
        screen->SetPosition(20, 20);
        _hud.AddChild(screen, "screen");

        ScrollList* list = new ScrollList();
        list->SetTransparentColour(255, 0, 255);
        list->SetSpacing(15);
        list->Clear();
        for (int i = 0; i < 5; ++i) {
            Widget* item = Keyed(new Widget(), "frame/item.pcx", 0, 0);
            list->AddItem(item, "item" + std::to_string(i));
        }
        list->SetSize(101, 223);
        list->SetPosition(400, 40);
        list->Show();
        _hud.AddChild(list, "zlist"); // after "screen": its slider is drawn over it
        _list = list;
    }

    ViewdeckTestEngine& _engine = ViewdeckTestEngine::Get();
    HudManager _hud;
    ScrollList* _list = nullptr;
};

TEST_F(HudFrameTest, AHundredFramesMakeNoSurface) {
    _hud.Draw(0); // the first frame makes the compose surfaces
    _list->ScrollForward();
    _hud.Draw(0);
    const uint32_t mark = _engine.SurfaceMark();
    const size_t live = _engine.LiveSurfaces();
    for (int frame = 0; frame < 100; ++frame) {
        _engine.ClearScreen(0);
        _hud.Draw(0);
        _hud.DrawCursor();
    }
    EXPECT_EQ(_engine.SurfaceMark(), mark + 1); // only the mark's own probe surface
    EXPECT_EQ(_engine.LiveSurfaces(), live);
}

TEST_F(HudFrameTest, TheFrameShowsEveryLayer) {
    _hud.Draw(0);
    const Surface& screen = _engine.Screen();
    EXPECT_EQ(screen.Pixel(20 + 150, 20 + 100), PANEL_BLUE);
    EXPECT_EQ(screen.Pixel(20 + 1, 20 + 1), 0u); // the key frame shows what is under it
    EXPECT_EQ(screen.Pixel(20 + 20 + 100, 20 + 150 + 15), BUTTON_GREY);
    const uint32_t badge = screen.Pixel(20 + 220 + 30, 20 + 110 + 30); // half red over blue
    EXPECT_NE(badge, BADGE_RED);
    EXPECT_NE(badge, PANEL_BLUE);
    int yellow = 0;
    for (int y = 30; y < 90; ++y) {
        for (int x = 30; x < 310; ++x) {
            yellow += screen.Pixel(x, y) == 0xFFFF00;
        }
    }
    EXPECT_GT(yellow, 50); // the text
    // The list's first item, and its slider at (110, 72) of the screen, over the panel.
    EXPECT_EQ(screen.Pixel(400 + 10 + 20, 40 + 20), 0x669933u);
    EXPECT_EQ(screen.Pixel(110 + 7, 72 + 25), 0xDDDDDDu);

    if (const char* folder = std::getenv("FERROLAN_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(WritePng(screen, std::string(folder) + "/hud-frame.png", &error)) << error;
    }
}

} // namespace
