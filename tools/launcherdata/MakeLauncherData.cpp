// Builds the launcher's pictures and sounds into a folder: the page backgrounds with the game's
// title and the buttons drawn in their resting look, the highlighted button pictures at exactly
// the sizes the pages give, and the hover, click and opening sounds. The pictures are drawn with
// the game's interface style and lettered with FreeType and the shipped fonts.
#include "assets/InterfaceStyle.h"
#include "tools/media/MediaFiles.h"

#include <cstdio>
#include <string>
#include <vector>

using media::PIXEL_RGB_MASK;
using media::Surface;

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int BUTTON_X = 220;
constexpr int BUTTON_WIDTH = 200;
constexpr int BUTTON_HEIGHT = 45;
constexpr int FIRST_BUTTON_Y = 170;
constexpr int BUTTON_STEP = 55;
constexpr int RATE = 22050;

struct Button {
    const char* file;
    const char* label;
};

// The same look as the game's own interface: a green board with the title in brass, the buttons
// raised and brass-rimmed, lettered with the shipped fonts.
Canvas Background(const char* subtitle, const std::vector<Button>& buttons) {
    Canvas page(WIDTH, HEIGHT);
    DrawBackdrop(page);
    DrawTitle(page, "FERROLAN", WIDTH / 2.0f, 28, 76);
    page.CentredText(GetFont(22, Weight::Italic), subtitle, WIDTH / 2.0f, 125, style::CREAM);
    DrawTrack(page, {{40, 150}, {600, 150}}, 10);
    DrawSignal(page, 110, 440, 1.1f);
    DrawSideRail(page, 440, 620, 443);
    DrawLocomotive(page, 455, 443, 0.9f);
    for (size_t i = 0; i < buttons.size(); ++i) {
        DrawButton(page, BUTTON_X, float(FIRST_BUTTON_Y + int(i) * BUTTON_STEP), BUTTON_WIDTH, BUTTON_HEIGHT,
                   buttons[i].label);
    }
    return page;
}

launcher_media::Picture ToPicture(const Surface& surface) {
    launcher_media::Picture picture(surface.Width(), surface.Height(), 0);
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            picture.pixels[size_t(y) * size_t(surface.Width()) + size_t(x)] =
                surface.Pixel(x, y) & PIXEL_RGB_MASK;
        }
    }
    return picture;
}

bool WritePage(const std::string& dir, const char* background, const char* subtitle,
               const std::vector<Button>& buttons) {
    const Canvas page = Background(subtitle, buttons);
    bool ok = launcher_media::WriteBmp(dir + "/" + background, ToPicture(page.Opaque()));
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The highlighted look, over the very piece of background it covers.
        Canvas lit =
            page.Region(BUTTON_X, FIRST_BUTTON_Y + int(i) * BUTTON_STEP, BUTTON_WIDTH, BUTTON_HEIGHT);
        DrawButton(lit, 0, 0, BUTTON_WIDTH, BUTTON_HEIGHT, buttons[i].label, true);
        ok = launcher_media::WriteBmp(dir + "/" + buttons[i].file, ToPicture(lit.Opaque())) && ok;
    }
    return ok;
}

std::vector<int16_t> Jingle() {
    std::vector<int16_t> out;
    for (double f : {392.0, 523.25, 659.25, 783.99}) {
        auto note = launcher_media::Tone(f, 420, RATE, 0.35);
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    if (!GetFont(12)._sized) {
        std::fprintf(stderr,
                     "no font face found for the launcher pictures (Liberation Sans or DejaVu Sans)\n");
        return 1;
    }
    std::string dir = argv[1];
    bool ok = WritePage(dir, "launcher_bg.bmp", "The model railway",
                        {{"btn_install.bmp", "Install"},
                         {"btn_play.bmp", "Play"},
                         {"btn_readme.bmp", "Read Me"},
                         {"btn_extras.bmp", "Extras"},
                         {"btn_quit.bmp", "Quit"}});
    ok = WritePage(dir, "extras_bg.bmp", "Extras",
                   {{"btn_driver.bmp", "Driver Check"}, {"btn_back.bmp", "Back"}}) &&
         ok;
    ok = launcher_media::WriteWave(dir + "/hover.wav", launcher_media::Tone(880, 60, RATE, 0.3), RATE) && ok;
    ok = launcher_media::WriteWave(dir + "/click.wav", launcher_media::Tone(440, 90, RATE, 0.4), RATE) && ok;
    ok = launcher_media::WriteWave(dir + "/theme.wav", Jingle(), RATE) && ok;
    if (!ok) {
        std::fprintf(stderr, "could not write the launcher data into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
