// The menu screens' pictures: the three title cards of the splash, the main menu with its five
// buttons where the menu's hot spots are, the level menu (also the settings screen's
// background) with its buttons and the completed stamp, and the credits.
#include <cmath>
#include <string>
#include <vector>

#include "assets/AssetWriter.h"
#include "assets/InterfaceStyle.h"

using namespace style;

namespace {

constexpr int32_t SCREEN_W = 640;
constexpr int32_t SCREEN_H = 480;

// The main menu's buttons: the hot spots the menu tests, in design pixels, bounds inclusive.
struct MenuButton {
    int32_t _left, _right, _top, _bottom;
    const char* _label;
};
const MenuButton MAIN_MENU_BUTTONS[] = {
    {395, 465, 15, 85, "Missions"},  {450, 515, 110, 160, "Free\nBuild"}, {485, 550, 195, 255, "Settings"},
    {505, 570, 300, 360, "Credits"}, {515, 580, 385, 450, "Quit"},
};

// A centripetal-free Catmull-Rom curve through the points, a few pixels per step.
std::vector<Point2> SmoothPath(const std::vector<Point2>& knots) {
    std::vector<Point2> path;
    for (size_t i = 0; i + 1 < knots.size(); ++i) {
        const Point2 p0 = knots[i == 0 ? 0 : i - 1], p1 = knots[i], p2 = knots[i + 1];
        const Point2 p3 = knots[std::min(i + 2, knots.size() - 1)];
        for (int k = 0; k < 16; ++k) {
            const float t = float(k) / 16.0f, t2 = t * t, t3 = t2 * t;
            auto at = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                               (-a + 3 * b - 3 * c + d) * t3);
            };
            path.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    path.push_back(knots.back());
    return path;
}

// Rolling hills, a few trees and a straight line of track along the bottom, seen from the side,
// ending at a buffer stop at `right`.
void DrawCountryside(Canvas& canvas, float railY, float right) {
    std::vector<Point2> hills = {{0, railY + 8}};
    for (int x = 0; x <= 640; x += 8) {
        const float fx = float(x);
        hills.push_back({fx, railY - 60 - 26 * std::sin(fx / 70.0f) - 14 * std::sin(fx / 23.0f + 1.3f)});
    }
    hills.push_back({640, railY + 8});
    canvas.Polygon(hills, Mix(GREEN, NIGHT, 0.35f));
    for (float tx : {40.0f, 95.0f, 250.0f, 300.0f, 410.0f}) {
        if (tx > right - 20) {
            continue;
        }
        const float base = railY - 4;
        canvas.Rect(tx - 2, base - 22, 4, 22, SLEEPER);
        canvas.Disc(tx, base - 30, 13, Mix(GREEN_LIGHT, NIGHT, 0.25f));
        canvas.Disc(tx - 5, base - 36, 8, Mix(GREEN_LIGHT, CREAM, 0.1f), 0.6f);
    }
    DrawSideRail(canvas, 0, right, railY);
    if (right < 640) {
        canvas.Rect(right - 4, railY - 14, 5, 16, SLEEPER);
        canvas.Rect(right - 9, railY - 12, 6, 6, SIGNAL);
    }
}

void WriteTitleCard(AssetWriter& writer) {
    Canvas card(SCREEN_W, SCREEN_H);
    DrawBackdrop(card);
    DrawTitle(card, "FERROLAN", 320, 70, 100);
    const Font subtitle = GetFont(26, Weight::Italic);
    card.CentredText(subtitle, "The model railway to build and run", 320, 212, CREAM);
    DrawCountryside(card, 400, 640);
    DrawWagon(card, 60, 400, 1.4f, true);
    DrawWagon(card, 154, 400, 1.4f, false);
    DrawLocomotive(card, 248, 400, 1.4f);
    DrawSignal(card, 560, 410, 1.0f);
    card.CentredText(GetFont(14), "Click to skip", 320, 455, Mix(CREAM, GREEN, 0.45f));
    writer.Image("hud/logo_publisher.pcx", card.Opaque());
}

void WriteMakersCard(AssetWriter& writer) {
    Canvas card(SCREEN_W, SCREEN_H);
    DrawBackdrop(card);
    card.CentredText(GetFont(20, Weight::Italic), "presented by", 320, 70, CREAM);
    // A round brass badge with a signal standing on a length of track.
    card.Disc(320, 200, 92, INK);
    card.Disc(320, 200, 90, BRASS_DARK);
    card.Disc(320, 200, 86, BRASS);
    card.Disc(320, 200, 78, BRASS_DARK);
    card.Disc(320, 200, 76, GREEN_DARK);
    DrawTrack(card, {{250, 246}, {390, 246}}, 9);
    DrawSignal(card, 312, 240, 1.0f);
    DrawTitle(card, "The Ferrolan Team", 320, 314, 50);
    card.CentredText(GetFont(20), "builders of small railways", 320, 400, CREAM);
    writer.Image("hud/logo_vantorel.pcx", card.Opaque());
}

void WriteEngineCard(AssetWriter& writer) {
    Canvas card(SCREEN_W, SCREEN_H);
    DrawBackdrop(card);
    card.CentredText(GetFont(20, Weight::Italic), "runs on", 320, 70, CREAM);
    // A cog of twelve teeth around a hub with a wheel's spokes.
    std::vector<Point2> cog;
    for (int k = 0; k < 48; ++k) {
        const float a = float(k) * 3.14159265f * 2.0f / 48.0f;
        const float r = (k % 4 < 2) ? 92.0f : 76.0f;
        cog.push_back({320 + r * std::cos(a), 200 + r * std::sin(a)});
    }
    card.Polygon(cog, BRASS_DARK);
    card.Disc(320, 200, 74, BRASS);
    card.Disc(320, 200, 60, GREEN_DARK);
    for (int k = 0; k < 6; ++k) {
        const float a = float(k) * 3.14159265f / 6.0f;
        card.Line(320 - 56 * std::cos(a), 200 - 56 * std::sin(a), 320 + 56 * std::cos(a),
                  200 + 56 * std::sin(a), 5, BRASS_DARK);
    }
    card.Disc(320, 200, 18, BRASS);
    card.Disc(320, 200, 8, INK);
    DrawTitle(card, "The Ferrolan Engine", 320, 314, 50);
    card.CentredText(GetFont(20), "3-D drawing, sound and text of its own", 320, 400, CREAM);
    writer.Image("hud/logo_engine.pcx", card.Opaque());
}

void WriteMainMenu(AssetWriter& writer) {
    Canvas menu(SCREEN_W, SCREEN_H);
    DrawBackdrop(menu);
    DrawTitle(menu, "FERROLAN", 195, 34, 70);
    menu.CentredText(GetFont(19, Weight::Italic), "The model railway", 195, 130, CREAM);
    DrawCountryside(menu, 440, 470);
    DrawWagon(menu, 30, 440, 1.2f, true);
    DrawLocomotive(menu, 110, 440, 1.2f);
    DrawSignal(menu, 330, 450, 0.9f);
    // The main line curves down through the five buttons, like stations along a route.
    std::vector<Point2> knots = {{400, -30}};
    for (const MenuButton& b : MAIN_MENU_BUTTONS) {
        knots.push_back({float(b._left + b._right) * 0.5f, float(b._top + b._bottom) * 0.5f});
    }
    knots.push_back({560, 520});
    DrawTrack(menu, SmoothPath(knots), 12);
    for (const MenuButton& b : MAIN_MENU_BUTTONS) {
        const float w = float(b._right - b._left + 1), h = float(b._bottom - b._top + 1);
        menu.RoundRect(float(b._left) + 3, float(b._top) + 4, w, h, 8, INK, 0.6f); // shadow
        DrawButton(menu, float(b._left), float(b._top), w, h, b._label, true);
    }
    writer.Image("hud/mainmenu.pcx", menu.Opaque());
}

// The level menu's background; the settings screen is drawn over it too, so its middle is one
// plain board (no frame may run through the settings rows or the entry picture).
Canvas LevelMenuBackground() {
    Canvas menu(SCREEN_W, SCREEN_H);
    DrawBackdrop(menu);
    const Font header = GetFont(24, Weight::Bold);
    menu.ShadowText(header, "FERROLAN", 14, 6, BRASS, INK);
    DrawBoard(menu, 2, 36, 636, 442, 12);
    return menu;
}

void WriteLevelMenu(AssetWriter& writer) {
    Canvas menu = LevelMenuBackground();
    writer.Image("hud/levelmenu.pcx", menu.Opaque());

    // The load button has no key: it carries the piece of background it is drawn over.
    Canvas load = menu.Region(518, 5, 114, 26);
    DrawButton(load, 0, 0, 114, 26, "Load Layout");
    writer.Image("hud/load.pcx", load.Opaque());

    Canvas back(62, 40);
    DrawArrowButton(back, 0, 0, 62, 40, "Back", -1);
    writer.Image("hud/back.pcx", back.Keyed(0x7E757A));

    Canvas previous(64, 36);
    DrawArrowButton(previous, 0, 0, 64, 36, "Prev", -1);
    writer.Image("hud/missionback.pcx", previous.Keyed(0x030303));
    Canvas next(64, 36);
    DrawArrowButton(next, 0, 0, 64, 36, "Next", 1);
    writer.Image("hud/missionnext.pcx", next.Keyed(0x030303));

    Canvas start(132, 42);
    DrawArrowButton(start, 0, 0, 132, 42, "Start", 1, true);
    writer.Image("hud/start.pcx", start.Keyed(0xFF0000));
}

// The "completed" stamp laid over an entry picture: a tilted rubber stamp, keyed all round.
void WriteCompletedStamp(AssetWriter& writer) {
    // Over the lower right of the picture, so the landscape still shows.
    Canvas label(170, 54);
    label.RoundRect(0, 0, 170, 54, 7, SIGNAL);
    label.RoundRect(4, 4, 162, 46, 4, CREAM);
    label.RoundFrame(7, 7, 156, 40, 3, 2, SIGNAL);
    label.CentredText(FitFont("COMPLETED", 142, 28), "COMPLETED", 85, 28, SIGNAL);
    Canvas stamp(270, 216);
    stamp.PaintRotated(label, 180, 160, -0.22f);
    writer.Image("hud/complete.pcx", stamp.Keyed(0xFF00FF));
}

void WriteCredits(AssetWriter& writer) {
    Canvas credits(SCREEN_W, SCREEN_H);
    DrawBackdrop(credits);
    DrawBoard(credits, 2, 4, 636, 474, 12);
    DrawTitle(credits, "Credits", 320, 22, 44);
    struct Line {
        const char* _heading;
        const char* _text;
    };
    const Line lines[] = {
        {"Ferrolan", "a model railway to build and run"},
        {"Made by", "the Ferrolan team"},
        {"Design, programming and testing", "the Ferrolan team"},
        {"Engine", "the Ferrolan engine: 3-D drawing, sound, text and console of its own"},
        {"Pictures, models and sounds", "made by the game's own build, from its models, worlds and fonts"},
        {"Lettering", "Liberation Sans, under the SIL Open Font License"},
    };
    const Font heading = GetFont(15, Weight::Bold);
    const Font text = GetFont(17);
    int32_t y = 92;
    for (const Line& line : lines) {
        credits.CentredText(heading, line._heading, 320, float(y), BRASS_LIGHT);
        credits.CentredText(text, line._text, 320, float(y + 20), CREAM);
        y += 50;
    }
    credits.CentredText(GetFont(20, Weight::BoldItalic), "Thank you for playing!", 320, 404, BRASS);
    DrawSignal(credits, 590, 462, 0.8f);
    writer.Image("hud/credits.pcx", credits.Opaque());
}

void WriteMenuPictures(AssetWriter& writer) {
    WriteTitleCard(writer);
    WriteMakersCard(writer);
    WriteEngineCard(writer);
    WriteMainMenu(writer);
    WriteLevelMenu(writer);
    WriteCompletedStamp(writer);
    WriteCredits(writer);
}

} // namespace

FERROLAN_ASSET_FAMILY(MenuPictures, WriteMenuPictures);
