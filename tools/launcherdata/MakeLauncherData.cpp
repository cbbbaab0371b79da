// Builds the launcher's pictures and sounds into a folder: the page backgrounds with the game's
// title and the buttons drawn in their resting look, the highlighted button pictures at exactly
// the sizes the pages give, and the hover, click and opening sounds.
#include "tools/media/MediaFiles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int ButtonX = 220;
constexpr int ButtonWidth = 200;
constexpr int ButtonHeight = 45;
constexpr int FirstButtonY = 170;
constexpr int ButtonStep = 55;
constexpr int Rate = 22050;

constexpr uint32_t Night = 0x0C2A1A;
constexpr uint32_t Rail = 0xD8B44A;
constexpr uint32_t Panel = 0x1E4A30;
constexpr uint32_t PanelEdge = 0x6FA07C;
constexpr uint32_t Lit = 0xF2D36B;
constexpr uint32_t Ink = 0xF4F1E4;
constexpr uint32_t DarkInk = 0x14301E;

struct Button {
    const char* file;
    const char* label;
};

void DrawButton(media::Picture& p, int x, int y, const char* label, bool lit) {
    p.Fill(x, y, ButtonWidth, ButtonHeight, lit ? PanelEdge : PanelEdge);
    p.Fill(x + 2, y + 2, ButtonWidth - 4, ButtonHeight - 4, lit ? Lit : Panel);
    int scale = 3;
    int textWidth = media::Picture::TextWidth(label, scale);
    p.Text(x + (ButtonWidth - textWidth) / 2, y + (ButtonHeight - 7 * scale) / 2, label, scale,
           lit ? DarkInk : Ink);
}

media::Picture Background(const char* title, const char* subtitle, const std::vector<Button>& buttons) {
    media::Picture p(Width, Height, Night);
    for (int y = 0; y < Height; ++y) {
        uint32_t shade = uint32_t(y * 24 / Height);
        p.Fill(0, y, Width, 1, Night + (shade << 8) + shade);
    }
    int titleScale = 8;
    p.Text((Width - media::Picture::TextWidth(title, titleScale)) / 2, 36, title, titleScale, Lit);
    p.Text((Width - media::Picture::TextWidth(subtitle, 2)) / 2, 106, subtitle, 2, Ink);
    // A length of track under the title: two rails on sleepers.
    for (int x = 40; x < Width - 40; x += 16) {
        p.Fill(x, 128, 8, 18, 0x5A3A22);
    }
    p.Fill(40, 131, Width - 80, 3, Rail);
    p.Fill(40, 140, Width - 80, 3, Rail);
    for (size_t i = 0; i < buttons.size(); ++i) {
        DrawButton(p, ButtonX, FirstButtonY + int(i) * ButtonStep, buttons[i].label, false);
    }
    return p;
}

bool WritePage(const std::string& dir, const char* background, const char* title, const char* subtitle,
               const std::vector<Button>& buttons) {
    bool ok = media::WriteBmp(dir + "/" + background, Background(title, subtitle, buttons));
    for (const Button& b : buttons) {
        media::Picture lit(ButtonWidth, ButtonHeight, 0);
        DrawButton(lit, 0, 0, b.label, true);
        ok = media::WriteBmp(dir + "/" + b.file, lit) && ok;
    }
    return ok;
}

std::vector<int16_t> Jingle() {
    std::vector<int16_t> out;
    for (double f : {392.0, 523.25, 659.25, 783.99}) {
        auto note = media::Tone(f, 420, Rate, 0.35);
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
    std::string dir = argv[1];
    bool ok = WritePage(dir, "launcher_bg.bmp", "FERROLAN", "THE MODEL RAILWAY",
                        {{"btn_install.bmp", "INSTALL"},
                         {"btn_play.bmp", "PLAY"},
                         {"btn_readme.bmp", "READ ME"},
                         {"btn_extras.bmp", "EXTRAS"},
                         {"btn_quit.bmp", "QUIT"}});
    ok = WritePage(dir, "extras_bg.bmp", "FERROLAN", "EXTRAS",
                   {{"btn_driver.bmp", "DRIVER CHECK"}, {"btn_back.bmp", "BACK"}}) &&
         ok;
    ok = media::WriteWave(dir + "/hover.wav", media::Tone(880, 60, Rate, 0.3), Rate) && ok;
    ok = media::WriteWave(dir + "/click.wav", media::Tone(440, 90, Rate, 0.4), Rate) && ok;
    ok = media::WriteWave(dir + "/theme.wav", Jingle(), Rate) && ok;
    if (!ok) {
        std::fprintf(stderr, "could not write the launcher data into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
