/*
 * Collects an input script as text and, once the game has run it, judges the screenshots it took.
 * The action methods only append lines to _text; nothing is played until the caller hands Text()
 * to InstalledGame::Play, and Verify makes sense only after that. Shot ties both halves together
 * by writing a line and queuing a check under the current step. The free functions below measure
 * pixels for those checks.
 */
#include "tests/e2e/PlayScript.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

using media::Surface;

void PlayScript::Line(const std::string& line) {
    _text += line + "\n";
}

void PlayScript::Step(const std::string& what) {
    _step = what;
    Line("# " + what);
}

void PlayScript::Frames(int count) {
    // A count of zero or less writes no line, so Press with 0 frames releases straight after
    // pressing.
    if (count > 0) {
        Line("wait " + std::to_string(count));
    }
}

void PlayScript::Seconds(double seconds) {
    // A stream prints 25.0 as "25", giving "wait 25s", where std::to_string would give 25.000000.
    // The "s" sets this apart from a count of frames.
    std::ostringstream line;
    line << "wait " << seconds << "s";
    Line(line.str());
}

void PlayScript::Move(int x, int y) {
    Line("move " + std::to_string(x) + " " + std::to_string(y));
}

void PlayScript::Click(int x, int y, const char* button) {
    Move(x, y);
    Line(std::string("click ") + button + " " + std::to_string(x) + " " + std::to_string(y));
    Frames(2);
}

void PlayScript::Press(int x, int y, int frames) {
    Move(x, y);
    Line("press left " + std::to_string(x) + " " + std::to_string(y));
    Frames(frames);
    Line("release left " + std::to_string(x) + " " + std::to_string(y));
    Frames(2);
}

void PlayScript::Key(const std::string& name) {
    Line("key " + name);
    Frames(2);
}

void PlayScript::Hold(const std::string& name, int frames) {
    Line("keydown " + name);
    Frames(frames);
    Line("keyup " + name);
    Frames(1);
}

void PlayScript::Command(int command) {
    Line("command " + std::to_string(command));
    Frames(2);
}

void PlayScript::Shot(const std::string& file, ShotCheck check) {
    Line("screenshot " + file);
    // The step's name is copied now, since later steps overwrite _step. The check runs only in
    // Verify, so whatever it captures by reference must live until then.
    _checks.push_back({_step, file, std::move(check)});
}

void PlayScript::Quit() {
    Line("quit");
}

::testing::AssertionResult PlayScript::Verify(const InstalledGame& game,
                                              const std::string& playThrough) const {
    for (const Checkpoint& c : _checks) {
        std::optional<Surface> shot = game.Screenshot(c._file);
        if (!shot) {
            return ::testing::AssertionFailure()
                   << "step \"" << c._step << "\": no screenshot " << c._file << " (the run ended early?)\n"
                   << game.Output();
        }
        const std::string wrong = c._check(*shot);
        if (!wrong.empty()) {
            // The copy is needed because the game's folder normally goes with its object. For
            // play-through "settings", chosen.png lands in settings/chosen.png under the failures
            // folder. Copy errors are ignored so that the check's own message is still reported.
            const std::filesystem::path kept =
                std::filesystem::path(FERROLAN_E2E_FAILURES) / playThrough / c._file;
            std::error_code ignored;
            std::filesystem::create_directories(kept.parent_path(), ignored);
            std::filesystem::copy_file(game.Path("Bin/" + c._file), kept,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
            return ::testing::AssertionFailure() << "step \"" << c._step << "\": " << wrong
                                                 << "\nits screenshot is kept at " << kept.string();
        }
    }
    return ::testing::AssertionSuccess();
}

double PictureShown(const Surface& shot, const Surface& picture, int x, int y, int step, int keyColour) {
    int sampled = 0, shown = 0;
    for (int py = 0; py < picture.Height(); py += step) {
        for (int px = 0; px < picture.Width(); px += step) {
            const int sx = x + px, sy = y + py;
            const uint32_t want = picture.Pixel(px, py) & 0xFFFFFF;
            // Points off the screenshot or in the key colour count neither for nor against, so a
            // picture partly off screen is judged by its visible part. A negative keyColour turns
            // the colour test off.
            if (sx < 0 || sy < 0 || sx >= shot.Width() || sy >= shot.Height() ||
                (keyColour >= 0 && want == uint32_t(keyColour))) {
                continue;
            }
            ++sampled;
            shown += (shot.Pixel(sx, sy) & 0xFFFFFF) == want ? 1 : 0;
        }
    }
    // With 16 points sampled and 12 equal the share is 0.75; with none sampled it is 0, which
    // reads as not shown.
    return sampled ? double(shown) / sampled : 0.0;
}

double ShareChanged(const Surface& a, const Surface& b, const PixelRect& rect, int by) {
    int total = 0, changed = 0;
    for (int y = rect._y; y < rect._y + rect._height; ++y) {
        for (int x = rect._x; x < rect._x + rect._width; ++x) {
            if (x < 0 || y < 0 || x >= a.Width() || y >= a.Height() || x >= b.Width() || y >= b.Height()) {
                continue;
            }
            ++total;
            const uint32_t p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int shift : {0, 8, 16}) {
                // The channels are compared as signed ints so that a negative difference does not
                // wrap. With by at 24, 100 against 124 is unchanged and 100 against 125 is
                // changed; the break counts a pixel once however many channels differ.
                if (std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) > by) {
                    ++changed;
                    break;
                }
            }
        }
    }
    return total ? double(changed) / total : 0.0;
}

std::string Percent(double share) {
    // Adding 0.5 before the cut rounds to the nearest whole: 0.126 gives "13 %", while 0.002 gives
    // "0 %".
    return std::to_string(int(share * 100.0 + 0.5)) + " %";
}
