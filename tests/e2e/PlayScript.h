// A play-through's input script, written step by step as a player acts, with the screenshots it
// takes and what each must show. After the run, Verify reads the screenshots in order; the first
// that does not show what it should names its step, and is kept for the person who looks into it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/Surface.h"
#include "tests/e2e/InstalledGame.h"

// What a screenshot must show: "" when it does, else what is wrong.
using ShotCheck = std::function<std::string(const media::Surface& shot)>;

class PlayScript {
public:
    // The step the next lines belong to, named as a player would say it.
    void Step(const std::string& what);
    void Frames(int count);
    void Seconds(double seconds);
    void Move(int x, int y);
    // Moves there, clicks and lets two frames pass.
    void Click(int x, int y, const char* button = "left");
    // Moves there and holds the left button down over whole frames, as a hand clicks: screens
    // that look at the held button from frame to frame see it.
    void Press(int x, int y, int frames = 1);
    void Key(const std::string& name);
    // Holds the key down for whole frames, then lets it go.
    void Hold(const std::string& name, int frames);
    void Command(int command);
    // A screenshot of the last frame, and what it must show.
    void Shot(const std::string& file, ShotCheck check);
    void Quit();

    const std::string& Text() const { return _text; }
    // Every screenshot checked in order; the first failing one fails with its step named and is
    // copied to FERROLAN_E2E_FAILURES/<play-through>/.
    ::testing::AssertionResult Verify(const InstalledGame& game, const std::string& playThrough) const;

private:
    struct Checkpoint {
        std::string _step;
        std::string _file;
        ShotCheck _check;
    };

    void Line(const std::string& line);

    std::string _text;
    std::string _step;
    std::vector<Checkpoint> _checks;
};

// Pixel helpers for the checks.
struct PixelRect {
    int _x = 0, _y = 0, _width = 0, _height = 0;
};
// The share of sampled points (a grid of `step` pixels) at which the screen shows the picture
// drawn at (x, y); pixels of the picture's key colour are not sampled.
double PictureShown(const media::Surface& shot, const media::Surface& picture, int x, int y, int step = 3,
                    int keyColour = -1);
// The share of pixels in the rectangle that differ between two screenshots by more than `by` in
// some channel.
double ShareChanged(const media::Surface& a, const media::Surface& b, const PixelRect& rect, int by = 24);
std::string Percent(double share);
