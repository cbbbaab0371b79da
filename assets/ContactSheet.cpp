/*
 * Builds two grey sheets from the pictures the asset writer collected. ContactSheet sorts them by
 * name, fixes a place for each in rows, then letters the names on a canvas and draws the pictures
 * on top. ScreenSheet gives each mock screen a new Screen, which looks pictures up by name and
 * paints them in call order, so later calls cover earlier ones. Both work through pointers or
 * references into the caller's list, so it has to stay alive and unchanged while a sheet is built.
 */
#include "assets/ContactSheet.h"

#include <algorithm>

#include "assets/Canvas.h"

using media::Surface;

namespace {

constexpr int32_t SHEET_WIDTH = 1320;
constexpr int32_t GAP = 10;
// Strip below each picture for its name: the text starts 2 pixels down in a 12-pixel font, which
// takes 14 of these 16.
constexpr int32_t LABEL = 16;
constexpr uint32_t SHEET_GREY = 0x808080;

struct Placed {
    const AssetWriter::WrittenImage* _image;
    int32_t _x, _y;
};

} // namespace

Surface ContactSheet(const std::vector<AssetWriter::WrittenImage>& images) {
    std::vector<const AssetWriter::WrittenImage*> sorted;
    for (const AssetWriter::WrittenImage& image : images) {
        sorted.push_back(&image);
    }
    // Sorting pointers leaves the caller's list alone; being stable, it keeps pictures of the same
    // name in the order they were written.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->_name < b->_name; });
    // Rows left to right, each as high as its tallest picture and its label.
    std::vector<Placed> placed;
    int32_t x = GAP, y = GAP, rowHeight = 0;
    for (const AssetWriter::WrittenImage* image : sorted) {
        const int32_t w = image->_picture.Width(), h = image->_picture.Height() + LABEL;
        // The x > GAP test keeps a picture too wide for the sheet from leaving an empty row above
        // it. Two 640-wide pictures fit: the second starts at 660 and needs 660 + 640 + 10 = 1310;
        // a third wraps.
        if (x > GAP && x + w + GAP > SHEET_WIDTH) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        placed.push_back({image, x, y});
        // Narrow pictures still take 90 pixels of the row, to leave some room for their names.
        x += std::max(w, 90) + GAP;
        rowHeight = std::max(rowHeight, h);
    }
    // The last row is never closed by the loop, so its height is added here. An empty list gives a
    // blank sheet 20 pixels high.
    const int32_t height = y + rowHeight + GAP;
    Canvas labels(SHEET_WIDTH, height, SHEET_GREY);
    const Font font = GetFont(12);
    for (const Placed& p : placed) {
        labels.Text(font, p._image->_name, p._x, p._y + p._image->_picture.Height() + 2, 0x101010);
    }
    // Lettering needs a Canvas and the pictures are Surfaces, so all names are painted before this
    // conversion and the pictures are drawn afterwards.
    Surface sheet = labels.Opaque();
    for (const Placed& p : placed) {
        sheet.DrawPlain(p._image->_picture, nullptr, p._x, p._y);
    }
    return sheet;
}

namespace {

constexpr uint32_t KEY_MAGENTA = 0xFF00FF;

// One 640 x 480 frame and the pictures to paint on it. It keeps only a reference to the list, and
// the pointers from Find point into that list.
class Screen {
public:
    explicit Screen(const std::vector<AssetWriter::WrittenImage>& images)
        : _images(images), _frame(640, 480) {}

    const Surface* Find(const std::string& name) const {
        for (const AssetWriter::WrittenImage& image : _images) {
            if (image._name == name) {
                return &image._picture;
            }
        }
        // Null tells callers to skip the picture or fall back on a default size, so a sheet can be
        // made from an incomplete set.
        return nullptr;
    }
    // A picture drawn as the client draws it: keyed or plain, with a constant alpha.
    void Put(const std::string& name, int32_t x, int32_t y, uint32_t key = 0xFFFFFFFF, float alpha = 1.0f) {
        const Surface* picture = Find(name);
        if (!picture) {
            return;
        }
        // The alpha is set on a local copy because the listed picture is const and other screens
        // draw it with other alphas.
        Surface copy = *picture;
        copy.SetAlpha(alpha);
        // 0xFFFFFFFF means no key; it can't clash with a real key, as those are 24-bit colours.
        if (key == 0xFFFFFFFF) {
            _frame.DrawPlain(copy, nullptr, x, y);
        } else {
            _frame.DrawKeyed(copy, nullptr, x, y, key);
        }
    }
    // Text as a text box draws it: lettered over black, black keyed away.
    void Text(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text, uint32_t colour,
              int32_t fontW, int32_t fontH, bool bold = false, int32_t spacing = 0) {
        const Font font = GetClientFont(fontW, fontH, bold);
        Canvas box(w, h, 0x000000);
        int32_t line = 0;
        for (const std::string& row : WrapText(font, text, w)) {
            box.Text(font, row, 0, line, colour);
            // With fontH 14 and spacing 2 the lines start at 0, 16 and 32.
            line += fontH + spacing;
        }
        _frame.DrawKeyed(box.Opaque(), nullptr, x, y, 0x000000);
    }
    // A stand-in for the 3-D view: grass under a pale sky.
    void Ground() {
        // Replaces the whole frame, so it has to come before any Put or Text.
        Canvas ground(640, 480);
        ground.RoundGradient(0, 0, 640, 150, 0, 0x9DB7C9, 0xC9D6C4);
        ground.RoundGradient(0, 150, 640, 330, 0, 0x5E8A3C, 0x3F6A2A);
        _frame = ground.Opaque();
    }
    Surface& Frame() { return _frame; }

private:
    const std::vector<AssetWriter::WrittenImage>& _images;
    Surface _frame;
};

const char* const SAMPLE_TITLE = "Mission 1: Meadow Basin";
const char* const SAMPLE_TEXT =
    "A quiet baseboard in a green basin. Two navigation flags stand near the middle. "
    "Build a small loop that passes both, buy a train and run it past each flag twice.";

Surface MainMenuScreen(Screen& s) {
    s.Put("hud/mainmenu.pcx", 0, 0);
    s.Put("arrow.pcx", 440, 60, 0x000000);
    return s.Frame();
}

Surface LevelMenuScreen(Screen& s) {
    s.Put("hud/levelmenu.pcx", 0, 0);
    // Without the mission's picture, a box of the same place and size stands in, so the overlay
    // drawn next still has something beneath it.
    if (s.Find("hud/mission_01.pcx")) {
        s.Put("hud/mission_01.pcx", 223, 40);
    } else {
        Canvas placeholder(270, 216, 0x4F7A3A);
        placeholder.CentredText(GetFont(14), "entry picture", 135, 108, 0xF4EBD2);
        s.Frame().DrawPlain(placeholder.Opaque(), nullptr, 223, 40);
    }
    s.Put("hud/complete.pcx", 223, 40, KEY_MAGENTA);
    s.Put("hud/missionback.pcx", 97, 412, 0x030303);
    s.Put("hud/missionnext.pcx", 167, 412, 0x030303);
    s.Put("hud/start.pcx", 371, 392, 0xFF0000);
    s.Put("hud/back.pcx", 13, 420, 0x7E757A);
    s.Put("hud/load.pcx", 518, 5);
    s.Text(97, 274, 500, 20, SAMPLE_TITLE, 0xC8C8C8, 6, 15, true);
    s.Text(97, 292, 524, 119, SAMPLE_TEXT, 0xFFFFFF, 5, 14, false, 2);
    return s.Frame();
}

Surface SettingsScreen(Screen& s) {
    s.Put("hud/levelmenu.pcx", 0, 0);
    const char* labels[] = {"Resolution", "Bit Depth", "Music", "Sound"};
    const int32_t labelY[] = {200, 220, 260, 280};
    for (int k = 0; k < 4; ++k) {
        s.Text(80, labelY[k], 110, 20, labels[k], 0xFFFF00, 7, 17, true);
    }
    struct Option {
        const char* _text;
        int32_t _x, _y;
        bool _chosen;
    };
    // The y of each option matches a label row above: 200 resolution, 220 bit depth, 260 music,
    // 280 sound. One option in each row is marked as chosen.
    const Option options[] = {{"640x480", 180, 200, true},   {"800x600", 275, 200, false},
                              {"1024x768", 370, 200, false}, {"1280x960", 465, 200, false},
                              {"16-bit", 180, 220, false},   {"32-bit", 275, 220, true},
                              {"Enabled", 180, 260, true},   {"Disabled", 275, 260, false},
                              {"Enabled", 180, 280, false},  {"Disabled", 275, 280, true}};
    for (const Option& o : options) {
        s.Text(o._x, o._y, 95, 20, o._text, o._chosen ? 0xFFFF00 : 0xFFFFFF, 7, 16);
    }
    s.Text(560, 320, 95, 20, "Apply", 0xFFFFFF, 7, 17, true);
    s.Put("hud/back.pcx", 13, 420, 0x7E757A);
    return s.Frame();
}

Surface CreditsScreen(Screen& s) {
    s.Put("hud/credits.pcx", 0, 0);
    s.Put("hud/back.pcx", 13, 420, 0x7E757A);
    return s.Frame();
}

Surface GameScreen(Screen& s) {
    s.Ground();
    const Surface* tab = s.Find("hud/tabtrack.pcx");
    // Tabs are spaced by the real picture's width. At 87 they start at 25, 112, 199 and 373; the
    // fourth slot, at 286, stays empty.
    const int32_t t = tab ? tab->Width() : 87;
    s.Put("hud/tabtrack.pcx", 25, 450, KEY_MAGENTA);
    s.Put("hud/tabtrain.pcx", 25 + t, 450, KEY_MAGENTA);
    s.Put("hud/tabcars.pcx", 25 + 2 * t, 450, KEY_MAGENTA);
    s.Put("hud/tabtut.pcx", 25 + 4 * t, 450, KEY_MAGENTA);
    const Surface* panel = s.Find("hud/encyc_background.pcx");
    // The panel's bottom edge sits 30 pixels above the screen's: a height of 288 gives py = 480 -
    // 288 - 30 = 162.
    const int32_t px = 25, py = 480 - (panel ? panel->Height() : 288) - 30;
    s.Put("hud/encyc_background.pcx", px, py, KEY_MAGENTA, 0.7f);
    for (int k = 0; k < 3; ++k) {
        const std::string item = "hud/" + std::to_string(1000 + k) + ".pcx";
        const Surface* picture = s.Find(item);
        const int32_t w = picture ? picture->Width() : 86;
        // Centres each item on x = 91 whatever its width: 86 wide starts at 48. Rows are 73 apart,
        // at 215, 288 and 361 when py is 162.
        s.Put(item, px + 23 + 43 - w / 2, py + 53 + 73 * k);
    }
    s.Put("hud/slide.pcx", px + 110, py + 72, 0xFFFFFFFF, 0.75f);
    s.Text(px + 155, py + 148, 208, 127, "Track Pieces.", 0xE1E1E1, 5, 12);
    const Surface* icon = s.Find("hud/steamicon.pcx");
    const int32_t iw = icon ? icon->Width() : 32;
    s.Put("hud/steamicon.pcx", 15, 15);
    s.Put("hud/steamicon.pcx", iw + 30, 15);
    s.Put("hud/si.pcx", 640 - 149, 10, KEY_MAGENTA, 0.65f);
    // Lands at (35, 42) inside the frame drawn just before, which starts at (491, 10).
    s.Put(s.Find("hud/1000.pcx") ? "hud/1000.pcx" : "hud/blank.pcx", 640 - 114, 52, 0xFFFFFFFF, 0.65f);
    s.Text(530, 445, 100, 25, "$99999.00", 0xFFFFFF, 8, 18);
    s.Put("arrow.pcx", 70, 250, 0x000000);
    return s.Frame();
}

Surface RuntimeMenuScreen(Screen& s) {
    s.Ground();
    s.Put("hud/quit.pcx", 0, 0, KEY_MAGENTA, 0.75f);
    s.Put("hud/save.pcx", 450, 426, 0xFFFFFFFF, 0.75f);
    s.Text(40, 185, 560, 241, SAMPLE_TEXT, 0xFFFFFF, 7, 15);
    return s.Frame();
}

Surface DialogScreen(Screen& s) {
    s.Ground();
    // Centred for a 280 x 150 board; the button and text below are offset from this corner by (90,
    // 115) and (16, 16).
    s.Put("hud/db_bg.pcx", 180, 165);
    s.Put("hud/db_ok.pcx", 270, 280, KEY_MAGENTA);
    s.Text(196, 181, 248, 100, "Your layout has been saved.", 0xFFFFFF, 8, 16);
    return s.Frame();
}

Surface LoadDialogScreen(Screen& s) {
    s.Put("hud/loaddialog.pcx", 0, 0);
    s.Text(116, 33, 522, 17, "Select a Saved Layout", 0xFFFFFF, 7, 16);
    for (int k = 0; k < 20; ++k) {
        // Six sample entries, 9:30 to 14:30, then blank rows; row 2, at y 107, is lettered yellow
        // as the selected one.
        const std::string row = k < 6 ? "Meadow Basin, 19 December, " + std::to_string(9 + k) + ":30" : " ";
        s.Text(96, 73 + 17 * k, 502, 17, row, k == 2 ? 0xFFFF00 : 0xFFFFFF, 7, 16);
    }
    s.Put("hud/ok.pcx", 576, 435, KEY_MAGENTA);
    s.Put("hud/cancel.pcx", 96, 435, KEY_MAGENTA);
    s.Put("hud/scrollup.pcx", 600, 73);
    s.Put("hud/scrolldn.pcx", 600, 396);
    s.Put("hud/slide.pcx", 601, 89);
    return s.Frame();
}

Surface TutorialScreen(Screen& s, int page) {
    // The returned copy is dropped on purpose: the painting stays in the frame of s, and the page
    // goes over it. A missing page leaves the plain game screen.
    GameScreen(s);
    const std::string name = "hud/tutorials/tutorial_" + std::to_string(page) + ".pcx";
    const Surface* picture = s.Find(name);
    if (picture) {
        s.Put(name, (640 - picture->Width()) / 2, (480 - picture->Height()) / 2, 0x0000FF);
    }
    return s.Frame();
}

} // namespace

Surface ScreenSheet(const std::vector<AssetWriter::WrittenImage>& images) {
    std::vector<Surface> screens;
    // A new Screen each time keeps one screen's painting from showing through in the next.
    auto fresh = [&]() { return Screen(images); };
    {
        Screen s = fresh();
        screens.push_back(MainMenuScreen(s));
    }
    {
        Screen s = fresh();
        screens.push_back(LevelMenuScreen(s));
    }
    {
        Screen s = fresh();
        screens.push_back(SettingsScreen(s));
    }
    {
        Screen s = fresh();
        screens.push_back(CreditsScreen(s));
    }
    {
        Screen s = fresh();
        screens.push_back(GameScreen(s));
    }
    {
        Screen s = fresh();
        screens.push_back(RuntimeMenuScreen(s));
    }
    {
        Screen s = fresh();
        screens.push_back(DialogScreen(s));
    }
    {
        Screen s = fresh();
        screens.push_back(LoadDialogScreen(s));
    }
    for (int page : {1, 4}) {
        Screen s = fresh();
        screens.push_back(TutorialScreen(s, page));
    }
    // Rounds up, so an odd last screen gets its own row; the ten screens here make 5 rows and a
    // sheet 1310 x 2460.
    const int32_t rows = int32_t(screens.size() + 1) / 2;
    Surface sheet(2 * 640 + 3 * GAP, rows * (480 + GAP) + GAP);
    sheet.Fill(nullptr, SHEET_GREY);
    for (size_t i = 0; i < screens.size(); ++i) {
        // Even indices go left, odd ones right: index 3 lands at (660, 500).
        sheet.DrawPlain(screens[i], nullptr, GAP + int32_t(i % 2) * (640 + GAP),
                        GAP + int32_t(i / 2) * (480 + GAP));
    }
    return sheet;
}
