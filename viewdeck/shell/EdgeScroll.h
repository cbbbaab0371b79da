// Scrolling the view at the screen edges: the cursor within 30 pixels of the left or top edge,
// or 31 of the right or bottom edge, turns the view by 0.02 radians a frame. At the bottom the
// cursor must also be right of the bottom-left interface (the catalogue tabs, and the tutorial's
// tab while the tutorial runs).
#pragma once

#include <cstdint>

constexpr int EDGE_MARGIN_NEAR = 30; // left and top
constexpr int EDGE_MARGIN_FAR = 31;  // right and bottom
constexpr float EDGE_STEP = 0.02f;
constexpr float PITCH_LIMIT = 1.0f;
constexpr int BOTTOM_EDGE_MIN_X = 286;
constexpr int BOTTOM_EDGE_MIN_X_TUTORIAL = 358;
// Input commands 1-6 travel as the bits 0x01-0x20 of the input report.
constexpr int INPUT_COMMAND_COUNT = 6;

struct EdgeScroll {
    float _yawStep = 0.0f;   // - left, + right
    float _pitchStep = 0.0f; // - up, + down
};

inline EdgeScroll EdgeScrollAt(int x, int y, float width, float height, bool tutorialActive) {
    EdgeScroll scroll;
    if (x < EDGE_MARGIN_NEAR) {
        scroll._yawStep = -EDGE_STEP;
    } else if (float(x) > width - EDGE_MARGIN_FAR) {
        scroll._yawStep = EDGE_STEP;
    }
    const int bottomMinX = tutorialActive ? BOTTOM_EDGE_MIN_X_TUTORIAL : BOTTOM_EDGE_MIN_X;
    if (y < EDGE_MARGIN_NEAR) {
        scroll._pitchStep = -EDGE_STEP;
    } else if (float(y) > height - EDGE_MARGIN_FAR && x > bottomMinX) {
        scroll._pitchStep = EDGE_STEP;
    }
    return scroll;
}
