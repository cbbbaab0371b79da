// The in-game interface's pictures: the bottom-bar tabs, the build catalogue's panel and the
// slider of its list, the selected-item frame, the camera icon, the cursor, the run-time menu,
// the message dialog and the load dialog with their buttons.
#include <cmath>
#include <string>
#include <vector>

#include "assets/AssetWriter.h"
#include "assets/InterfaceStyle.h"

using media::Surface;

using namespace style;

namespace {

constexpr uint32_t MAGENTA = 0xFF00FF;

// --- Bottom-bar tabs --------------------------------------------------------------------------

constexpr int32_t TAB_W = 87; // the three catalogue tabs end at 25 + 3 x 87 = 286
constexpr int32_t TAB_H = 30;

enum class TabIcon { Track, Engine, Car, Help };

void DrawTabIcon(Canvas& c, TabIcon icon, float x, float y) {
    switch (icon) {
    case TabIcon::Track:
        for (int k = 0; k < 4; ++k) {
            c.Rect(x + 1 + float(k) * 5, y + 2, 3, 14, SLEEPER);
        }
        c.Rect(x, y + 4, 20, 2, RAIL);
        c.Rect(x, y + 12, 20, 2, RAIL);
        break;
    case TabIcon::Engine:
        c.RoundRect(x + 6, y + 5, 13, 8, 3, GREEN_LIGHT);
        c.Rect(x, y + 2, 7, 11, GREEN_LIGHT);
        c.Rect(x - 1, y + 1, 9, 2, INK);
        c.Rect(x + 14, y + 1, 3, 5, INK);
        for (float wx : {3.0f, 9.0f, 15.0f}) {
            c.Disc(x + wx, y + 15, 2.6f, BRASS_LIGHT);
        }
        break;
    case TabIcon::Car:
        c.RoundRect(x, y + 3, 20, 10, 1.5f, 0x7A2E26);
        c.Rect(x + 2, y + 5, 4, 4, CREAM);
        c.Rect(x + 8, y + 5, 4, 4, CREAM);
        c.Rect(x + 14, y + 5, 4, 4, CREAM);
        c.Disc(x + 4, y + 15, 2.6f, BRASS_LIGHT);
        c.Disc(x + 16, y + 15, 2.6f, BRASS_LIGHT);
        break;
    case TabIcon::Help:
        c.Disc(x + 10, y + 9, 8.5f, BRASS_LIGHT);
        c.CentredText(GetFont(15, Weight::Bold), "?", x + 10, y + 9, INK);
        break;
    }
}

Surface Tab(const std::string& label, TabIcon icon) {
    Canvas tab(TAB_W, TAB_H);
    // Rounded top corners only: the shape runs on below the picture's bottom edge.
    tab.RoundRect(0, 0, TAB_W, TAB_H + 12, 8, INK);
    tab.RoundGradient(1, 1, TAB_W - 2, TAB_H + 10, 7, BRASS_LIGHT, BRASS_DARK);
    tab.RoundGradient(3, 3, TAB_W - 6, TAB_H + 8, 5, GREEN_LIGHT, GREEN_DARK);
    DrawTabIcon(tab, icon, 7, 6);
    const Font font = FitFont(label, TAB_W - 36, 15);
    tab.ShadowText(font, label, 31, (TAB_H - font._height) / 2 + 1, CREAM, INK);
    return tab.Keyed(MAGENTA);
}

void WriteTabs(AssetWriter& writer) {
    writer.Image("hud/tabtrack.pcx", Tab("Tracks", TabIcon::Track));
    writer.Image("hud/tabtrain.pcx", Tab("Trains", TabIcon::Engine));
    writer.Image("hud/tabcars.pcx", Tab("Cars", TabIcon::Car));
    writer.Image("hud/tabtut.pcx", Tab("Tutorial", TabIcon::Help));
}

// --- The build catalogue ----------------------------------------------------------------------

// The panel opens 30 pixels above the screen's bottom; its close zones are fixed on the screen
// (x 25-60, 90-125, 155-190; 288-303 pixels above the bottom), so on a panel opened over the
// Tracks tab (x 25) they fall at these panel columns, PANEL_H - 273 .. PANEL_H - 258 down.
constexpr int32_t PANEL_W = 375;
constexpr int32_t PANEL_H = 288;
constexpr int32_t CLOSE_LEFT[] = {0, 65, 130};
constexpr int32_t CLOSE_W = 36;
constexpr int32_t CLOSE_TOP = PANEL_H - 273;
constexpr int32_t CLOSE_H = 16;
// The item list at (23, 53), 101 x 223, its scroll column the last 15 pixels.
constexpr int32_t LIST_X = 23, LIST_Y = 53, LIST_W = 101, LIST_H = 223;

void DrawScrollArrow(Canvas& c, float x, float y, float size, int dy) {
    c.RoundRect(x, y, size, size, 2, INK);
    c.RoundGradient(x + 1, y + 1, size - 2, size - 2, 1.5f, BRASS_LIGHT, BRASS_DARK);
    DrawArrowHead(c, x + size * 0.5f, y + size * 0.5f + (dy > 0 ? 0.5f : -0.5f), size * 0.5f, 0, dy, INK);
}

void WriteCatalogue(AssetWriter& writer) {
    Canvas panel(PANEL_W, PANEL_H);
    DrawBoard(panel, 0, 0, PANEL_W, PANEL_H, 10);
    for (int32_t left : CLOSE_LEFT) {
        const float x = float(std::max(left, 8)), w = float(left + CLOSE_W - std::max(left, 8));
        panel.RoundRect(x, float(CLOSE_TOP), w, CLOSE_H, 3, INK);
        panel.RoundGradient(x + 1, float(CLOSE_TOP) + 1, w - 2, CLOSE_H - 2, 2, SIGNAL,
                            Mix(SIGNAL, INK, 0.4f));
        const float cx = x + w * 0.5f, cy = float(CLOSE_TOP) + CLOSE_H * 0.5f;
        panel.Line(cx - 4, cy - 4, cx + 4, cy + 4, 2, CREAM);
        panel.Line(cx - 4, cy + 4, cx + 4, cy - 4, 2, CREAM);
    }
    panel.Text(GetFont(12), "closes the catalogue", 175, CLOSE_TOP + 1, CREAM);

    // Three slots where the list shows its items, one above the other.
    panel.RoundRect(LIST_X - 4, LIST_Y - 3, LIST_W - 15 + 6, LIST_H + 4, 4, INK, 0.7f);
    for (int k = 0; k < 3; ++k) {
        panel.RoundFrame(LIST_X - 1, float(LIST_Y + 73 * k) - 1, 88, 60, 3, 1, BRASS_DARK);
    }
    // The scroll column: arrows at the top and bottom, a groove between for the slider.
    const float column = LIST_X + LIST_W - 15;
    panel.Rect(column, LIST_Y, 15, LIST_H, INK);
    panel.Rect(column + 6, LIST_Y + 15, 3, LIST_H - 30, BRASS_DARK);
    DrawScrollArrow(panel, column, LIST_Y, 15, -1);
    DrawScrollArrow(panel, column, LIST_Y + LIST_H - 15, 15, 1);

    // How to use it, above the description box.
    panel.Text(GetFont(15, Weight::Bold), "Build catalogue", 158, 54, BRASS_LIGHT);
    panel.Paragraph(GetFont(12),
                    "Point at an item to read about it. Click it to choose it, then click the ground "
                    "to lay track, or a laid piece of track to put an engine or a car on it.",
                    158, 76, 200, 15, CREAM);
    panel.RoundRect(151, 144, 216, 133, 4, INK, 0.8f);
    panel.RoundFrame(151, 144, 216, 133, 4, 1, BRASS_DARK);
    writer.Image("hud/encyc_background.pcx", panel.Keyed(MAGENTA));

    Canvas slider(15, 51);
    slider.RoundRect(0, 0, 15, 51, 3, INK);
    slider.RoundGradient(1, 1, 13, 49, 2.5f, BRASS_LIGHT, BRASS_DARK);
    for (int k = -1; k <= 1; ++k) {
        slider.Rect(4, 25 + float(k) * 5, 7, 1.5f, INK, 0.8f);
    }
    writer.Image("hud/slide.pcx", slider.Opaque(INK));
}

// --- Selected item, camera icon, cursor ---------------------------------------------------------

void WriteSelectedItem(AssetWriter& writer) {
    // The item picture lands at (35, 42) of the frame, at most 86 x 58.
    Canvas frame(146, 112);
    DrawBoard(frame, 0, 0, 146, 112, 8);
    frame.CentredText(GetFont(13, Weight::Bold), "Chosen item", 73, 24, BRASS_LIGHT);
    frame.RoundRect(32, 39, 92, 64, 3, INK);
    frame.RoundFrame(32, 39, 92, 64, 3, 1.5f, BRASS);
    writer.Image("hud/si.pcx", frame.Keyed(MAGENTA));

    Canvas blank(86, 58, GREEN_DARK);
    for (int x = 2; x < 84; x += 8) {
        blank.Rect(float(x), 2, 4, 1, BRASS_DARK);
        blank.Rect(float(x), 55, 4, 1, BRASS_DARK);
    }
    for (int y = 2; y < 56; y += 8) {
        blank.Rect(2, float(y), 1, 4, BRASS_DARK);
        blank.Rect(83, float(y), 1, 4, BRASS_DARK);
    }
    blank.CentredText(GetFont(12, Weight::Italic), "none yet", 43, 29, Mix(CREAM, GREEN_DARK, 0.4f));
    writer.Image("hud/blank.pcx", blank.Opaque());
}

void WriteCameraIcon(AssetWriter& writer) {
    Canvas icon(36, 36, INK);
    icon.RoundGradient(1, 1, 34, 34, 4, BRASS_LIGHT, BRASS_DARK);
    icon.RoundGradient(3, 3, 30, 30, 3, GREEN_LIGHT, GREEN_DARK);
    // A little engine under a puff of steam.
    icon.RoundRect(13, 16, 17, 9, 4, BRASS_LIGHT);
    icon.Rect(6, 12, 9, 13, BRASS_LIGHT);
    icon.Rect(5, 11, 11, 2, INK);
    icon.Rect(24, 11, 3, 6, INK);
    icon.Rect(6, 25, 24, 2, INK);
    for (float wx : {9.0f, 16.0f, 25.0f}) {
        icon.Disc(wx, 28, 2.8f, CREAM);
        icon.Disc(wx, 28, 1.2f, INK);
    }
    icon.Disc(24, 8, 3, CREAM, 0.8f);
    icon.Disc(19, 6, 2.5f, CREAM, 0.6f);
    writer.Image("hud/steamicon.pcx", icon.Opaque());
}

// The cursor is drawn with colour 0 as its key, so black is the see-through part around an arrow
// in cream with a dark outline; its point is the top-left pixel.
void WriteCursor(AssetWriter& writer) {
    const std::vector<Point2> arrow = {{0.5f, 0.5f},   {0.5f, 17.5f}, {4.5f, 13.5f}, {7.5f, 20.0f},
                                       {10.5f, 18.8f}, {7.6f, 12.5f}, {12.8f, 12.5f}};
    Canvas cursor(16, 22);
    cursor.Polygon(arrow, CREAM);
    for (size_t i = 0; i < arrow.size(); ++i) {
        const Point2 a = arrow[i], b = arrow[(i + 1) % arrow.size()];
        cursor.Line(a.x, a.y, b.x, b.y, 1.3f, INK);
    }
    writer.Image("arrow.pcx", cursor.Keyed(0x000000));
}

// --- Run-time menu and dialogs -------------------------------------------------------------------

void WriteRuntimeMenu(AssetWriter& writer) {
    // The 640 x 480 overlay: a board over the lower part of the screen with the mission
    // description area (40, 185) 560 x 241, the quit label inside (4, 427)-(304, 477) and room
    // for the Save button at (450, 426).
    Canvas menu(640, 480);
    DrawBoard(menu, 2, 140, 636, 338, 12);
    menu.ShadowText(GetFont(22, Weight::Bold), "Menu", 40, 150, BRASS_LIGHT, INK);
    const Font hint = GetFont(13, Weight::Italic);
    const std::string hintText = "Escape returns to the railway";
    menu.Text(hint, hintText, 600 - TextWidth(hint, hintText), 158, CREAM);
    menu.RoundRect(36, 182, 568, 240, 4, INK, 0.55f);
    DrawArrowButton(menu, 10, 431, 290, 42, "Quit to the main menu", -1);
    writer.Image("hud/quit.pcx", menu.Keyed(MAGENTA));

    Canvas save = menu.Region(450, 426, 150, 44);
    DrawButton(save, 2, 4, 146, 38, "Save Layout", true);
    writer.Image("hud/save.pcx", save.Opaque(GREEN_DARK));
}

void WriteMessageDialog(AssetWriter& writer) {
    // Text area (16, 16) 248 x 100, the OK button at (90, 115).
    Canvas dialog(280, 150, INK);
    DrawBoard(dialog, 0, 0, 280, 150, 6);
    dialog.RoundRect(12, 13, 256, 100, 3, INK, 0.5f);
    writer.Image("hud/db_bg.pcx", dialog.Opaque());

    Canvas ok(100, 28);
    DrawButton(ok, 0, 0, 100, 28, "OK", true);
    writer.Image("hud/db_ok.pcx", ok.Keyed(MAGENTA));
}

void WriteLoadDialog(AssetWriter& writer) {
    // Title (116, 33) 522 x 17; 20 rows at (96, 73 + 17k) 502 x 17; the scroll buttons at
    // (600, 73) and (600, 396) with the slider's groove between, x 601 from y 89 to 396.
    Canvas dialog(640, 480);
    DrawBackdrop(dialog);
    DrawBoard(dialog, 2, 4, 636, 474, 12);
    dialog.RoundRect(92, 29, 540, 25, 4, INK, 0.6f);
    dialog.RoundRect(90, 69, 530, 348, 4, INK);
    for (int k = 0; k < 20; ++k) {
        dialog.Rect(94, float(73 + 17 * k), 504, 17, (k % 2) ? GREEN_DARK : Mix(GREEN_DARK, GREEN, 0.6f));
    }
    dialog.Rect(600, 89, 16, 307, Mix(INK, GREEN_DARK, 0.5f));
    dialog.Rect(607, 92, 2, 301, BRASS_DARK);
    dialog.CentredText(GetFont(13, Weight::Italic), "Click a saved layout, then OK", 386, 452, CREAM);
    DrawSignal(dialog, 46, 410, 1.3f);

    Canvas up = dialog.Region(600, 73, 16, 16);
    DrawScrollArrow(up, 0, 0, 16, -1);
    writer.Image("hud/scrollup.pcx", up.Opaque());
    Canvas down = dialog.Region(600, 396, 16, 16);
    DrawScrollArrow(down, 0, 0, 16, 1);
    writer.Image("hud/scrolldn.pcx", down.Opaque());
    writer.Image("hud/loaddialog.pcx", dialog.Opaque());

    Canvas ok(54, 34);
    DrawButton(ok, 0, 0, 54, 34, "OK", true);
    writer.Image("hud/ok.pcx", ok.Keyed(MAGENTA));
    Canvas cancel(96, 34);
    DrawButton(cancel, 0, 0, 96, 34, "Cancel");
    writer.Image("hud/cancel.pcx", cancel.Keyed(MAGENTA));
}

void WriteGamePictures(AssetWriter& writer) {
    WriteTabs(writer);
    WriteCatalogue(writer);
    WriteSelectedItem(writer);
    WriteCameraIcon(writer);
    WriteCursor(writer);
    WriteRuntimeMenu(writer);
    WriteMessageDialog(writer);
    WriteLoadDialog(writer);
}

} // namespace

FERROLAN_ASSET_FAMILY(GamePictures, WriteGamePictures);
