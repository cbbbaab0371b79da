/*
 * Paints the shared look of the interface pictures straight onto a Canvas that the caller
 * supplies: backdrop, framed boards, buttons, track, rolling stock, a signal and titles. Nothing
 * is kept between calls, and later shapes cover earlier ones, so the order of calls inside each
 * function is what builds outlines, bevels and shadows. Both kinds of button share one body and
 * add their own lettering, and the rolling stock shares one wheel. The vehicles and the signal
 * take a scale and measure upwards from a rail or ground line, so y offsets are subtracted.
 */
#include "assets/InterfaceStyle.h"

#include <algorithm>
#include <cmath>

using namespace style;

void DrawBackdrop(Canvas& canvas) {
    const float w = float(canvas.Width()), h = float(canvas.Height());
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            // Offsets are fractions of the canvas size, so the dark edge follows the canvas's
            // proportions, centred a little above the middle. Halfway down the left edge, about
            // (-0.5, 0.05), the vignette is about 0.56; in a bottom corner, (0.5, 0.55), it
            // reaches 1.2 and is capped at 1.
            const float dx = (float(x) - w * 0.5f) / w, dy = (float(y) - h * 0.45f) / h;
            const float vignette = std::min(1.0f, (dx * dx + dy * dy) * 2.2f);
            // The weight runs from 0.2 in the top row to just under 0.7 in the bottom one.
            const uint32_t base = Mix(GREEN, NIGHT, float(y) / h * 0.5f + 0.2f);
            canvas.Blend(x, y, Mix(base, NIGHT, vignette), 1.0f);
        }
    }
    // A faint baseboard grid, as on a layout board seen from above.
    for (int32_t x = 20; x < canvas.Width(); x += 40) {
        canvas.Rect(float(x), 0, 1, h, GREEN_LIGHT, 0.08f);
    }
    for (int32_t y = 20; y < canvas.Height(); y += 40) {
        canvas.Rect(0, float(y), w, 1, GREEN_LIGHT, 0.08f);
    }
}

// Each layer is inset further and its corner radius shrinks along with it, so the curves stay
// nearly parallel. The innermost frame takes 14 off both sides and 6 off the radius, so callers
// need sizes and a radius above those.
void DrawBoard(Canvas& canvas, float x, float y, float w, float h, float radius) {
    canvas.RoundRect(x, y, w, h, radius, INK);
    canvas.RoundGradient(x + 1, y + 1, w - 2, h - 2, radius - 1, Mix(GREEN_DARK, GREEN, 0.35f), GREEN_DARK);
    canvas.RoundFrame(x + 3, y + 3, w - 6, h - 6, radius - 3, 2.0f, BRASS);
    canvas.RoundFrame(x + 7, y + 7, w - 14, h - 14, radius - 6, 1.0f, BRASS_DARK);
}

namespace {

// Outline, brass rim and face are stacked at insets of 0, 1 and 3 pixels; only the face changes
// with lit. The radius follows the height up to a limit: 20 high gives 6, while 30 would give 9
// and is held at 8.
void ButtonBody(Canvas& canvas, float x, float y, float w, float h, bool lit) {
    const float radius = std::min(8.0f, h * 0.3f);
    canvas.RoundRect(x, y, w, h, radius, INK);
    canvas.RoundGradient(x + 1, y + 1, w - 2, h - 2, radius - 1, BRASS_LIGHT, BRASS_DARK);
    if (lit) {
        canvas.RoundGradient(x + 3, y + 3, w - 6, h - 6, radius - 2, Mix(BRASS_LIGHT, CREAM, 0.4f), BRASS);
    } else {
        canvas.RoundGradient(x + 3, y + 3, w - 6, h - 6, radius - 2, GREEN_LIGHT, GREEN_DARK);
    }
}

} // namespace

void DrawButton(Canvas& canvas, float x, float y, float w, float h, const std::string& label, bool lit) {
    ButtonBody(canvas, x, y, w, h, lit);
    // Labels may take two lines ("Free\nBuild").
    std::vector<std::string> lines;
    size_t start = 0;
    // Each pass cuts off the text before one line break, and the remainder is added after the
    // loop. "Free\nBuild" yields "Free" here and "Build" below. An empty label still leaves one
    // empty line, so the division by the line count is never by zero.
    for (size_t end; (end = label.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(label.substr(start, end - start));
    }
    lines.push_back(label.substr(start));
    const int32_t room = int32_t(w) - 10;
    // The lines share 62% of the button's height. At h = 30 one line gets 18 + 2, capped to 18,
    // and two lines get 9 + 2 = 11 each.
    int32_t height = std::min(18, int32_t(h * 0.62f / float(lines.size())) + 2);
    Font font = GetFont(height, Weight::Bold);
    for (const std::string& line : lines) {
        Font fitted = FitFont(line, room, height);
        // The smallest fitted font is used for every line, so a long word shrinks its neighbours
        // too and the lettering stays even.
        if (fitted._height < font._height) {
            font = fitted;
        }
    }
    const uint32_t ink = lit ? INK : CREAM;
    const float lineHeight = float(font._height) * 0.95f;
    // Moves up by half the distance between the first and last line centres, which keeps the block
    // centred; a single line sits exactly at mid-height.
    const float first = y + h * 0.5f - lineHeight * float(lines.size() - 1) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float cy = first + lineHeight * float(i);
        // A lit label is already lettered in INK, so the dark offset copy is drawn only under the
        // cream one.
        if (!lit) {
            canvas.CentredText(font, lines[i], x + w * 0.5f + 1, cy + 1, INK);
        }
        canvas.CentredText(font, lines[i], x + w * 0.5f, cy, ink);
    }
}

// The signs of dx and dy choose the direction, and dx wins if both are set. With size 10 at (50,
// 50) and dx = 1, the tip is (55, 50) and the back corners are (45, 45) and (45, 55).
void DrawArrowHead(Canvas& canvas, float cx, float cy, float size, int dx, int dy, uint32_t colour) {
    const float s = size * 0.5f;
    std::vector<Point2> points;
    if (dx != 0) {
        points = {{cx + s * float(dx), cy}, {cx - s * float(dx), cy - s}, {cx - s * float(dx), cy + s}};
    } else {
        points = {{cx, cy + s * float(dy)}, {cx - s, cy - s * float(dy)}, {cx + s, cy - s * float(dy)}};
    }
    canvas.Polygon(points, colour);
}

// A negative arrow puts the head left of the label, pointing left; zero or more puts it on the
// right, pointing right.
void DrawArrowButton(Canvas& canvas, float x, float y, float w, float h, const std::string& label, int arrow,
                     bool lit) {
    ButtonBody(canvas, x, y, w, h, lit);
    const float head = std::min(h * 0.42f, 14.0f);
    // The 16 pixels held back cover the 5 pixel gap between head and label, plus 11 for the
    // button's edges.
    const Font font = FitFont(label, int32_t(w - head - 16), std::min(17, int32_t(h * 0.55f) + 2));
    const float textWidth = float(TextWidth(font, label));
    const float total = head + 5 + textWidth;
    // Head, gap and label are centred as one group, so the label alone sits off centre.
    const float left = x + (w - total) * 0.5f;
    const uint32_t ink = lit ? INK : CREAM;
    const float cy = y + h * 0.5f;
    if (arrow < 0) {
        DrawArrowHead(canvas, left + head * 0.5f + 1, cy + 1, head, -1, 0, INK);
        DrawArrowHead(canvas, left + head * 0.5f, cy, head, -1, 0, ink);
        if (!lit) {
            canvas.CentredText(font, label, left + head + 5 + textWidth * 0.5f + 1, cy + 1, INK);
        }
        canvas.CentredText(font, label, left + head + 5 + textWidth * 0.5f, cy, ink);
    } else {
        if (!lit) {
            canvas.CentredText(font, label, left + textWidth * 0.5f + 1, cy + 1, INK);
        }
        canvas.CentredText(font, label, left + textWidth * 0.5f, cy, ink);
        DrawArrowHead(canvas, left + textWidth + 5 + head * 0.5f + 1, cy + 1, head, 1, 0, INK);
        DrawArrowHead(canvas, left + textWidth + 5 + head * 0.5f, cy, head, 1, 0, ink);
    }
}

void DrawTrack(Canvas& canvas, const std::vector<Point2>& path, float gauge) {
    if (path.size() < 2) {
        return;
    }
    // Resample the path evenly so sleepers stand at equal steps.
    std::vector<Point2> points;
    std::vector<Point2> normals;
    const float step = 1.0f;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const float dx = path[i + 1].x - path[i].x, dy = path[i + 1].y - path[i].y;
        const float length = std::hypot(dx, dy);
        // Rounding down and then dividing evenly keeps steps equal within a segment: a length of
        // 10.7 gives 10 steps of 1.07. The segment's end is left out because the next segment
        // begins with it.
        const int steps = std::max(1, int(length / step));
        for (int k = 0; k < steps; ++k) {
            const float t = float(k) / float(steps);
            points.push_back({path[i].x + dx * t, path[i].y + dy * t});
            // The direction turned by a quarter and scaled to length 1, so multiplying it by a
            // distance gives an offset to the side of the track.
            normals.push_back({-dy / length, dx / length});
        }
    }
    points.push_back(path.back());
    // The final point has no segment of its own and borrows the last normal, keeping both lists
    // the same length for the shared index below.
    normals.push_back(normals.back());
    const float half = gauge * 0.5f;
    // Counted in points, which lie about a pixel apart: a gauge of 12 gives a sleeper every 10
    // points.
    const int spacing = std::max(4, int(gauge * 0.9f));
    for (size_t i = 0; i < points.size(); i += size_t(spacing)) {
        const Point2 p = points[i], n = normals[i];
        canvas.Line(p.x - n.x * (half + gauge * 0.35f), p.y - n.y * (half + gauge * 0.35f),
                    p.x + n.x * (half + gauge * 0.35f), p.y + n.y * (half + gauge * 0.35f), gauge * 0.32f,
                    SLEEPER);
    }
    // Rails come after all the sleepers so that they lie on top. Both ends of each piece use the
    // same normal, which keeps it parallel to the centre line.
    for (float side : {-1.0f, 1.0f}) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Point2 a = points[i], b = points[i + 1], n = normals[i];
            canvas.Line(a.x + n.x * half * side, a.y + n.y * half * side, b.x + n.x * half * side,
                        b.y + n.y * half * side, std::max(1.5f, gauge * 0.16f), RAIL);
        }
    }
}

void DrawSideRail(Canvas& canvas, float x0, float x1, float railY) {
    canvas.Rect(x0, railY + 2, x1 - x0, 8, 0x3B3328); // ballast
    // Sleepers are 7 wide at a pitch of 12. From x0 = 0 to x1 = 40 they start at 4, 16 and 28.
    for (float x = x0 + 4; x < x1 - 4; x += 12) {
        canvas.Rect(x, railY + 1, 7, 4, SLEEPER);
    }
    canvas.Rect(x0, railY - 1, x1 - x0, 3, RAIL);
}

namespace {

void Wheel(Canvas& canvas, float cx, float cy, float r) {
    canvas.Disc(cx, cy, r, INK);
    canvas.Disc(cx, cy, r - 1.2f, 0x3A3A36);
    canvas.Ring(cx, cy, r - 1.2f, std::max(1.0f, r * 0.18f), BRASS_DARK);
    // Four lines through the hub, 45 degrees apart, show as eight spokes.
    for (int k = 0; k < 4; ++k) {
        const float a = float(k) * 3.14159265f / 4.0f;
        canvas.Line(cx - std::cos(a) * r * 0.7f, cy - std::sin(a) * r * 0.7f, cx + std::cos(a) * r * 0.7f,
                    cy + std::sin(a) * r * 0.7f, std::max(0.8f, r * 0.12f), BRASS_DARK);
    }
    canvas.Disc(cx, cy, r * 0.22f, BRASS);
}

} // namespace

// Faces right, with x at the tender's left end. At scale s it reaches x + 123 * s at the cow
// catcher. Wheel centres sit one radius above railY, so wheels of different sizes all touch the
// rail.
void DrawLocomotive(Canvas& canvas, float x, float railY, float s) {
    const uint32_t body = 0x1F5A3A;
    const uint32_t trim = BRASS;
    // Tender behind (to the left), then the cab, boiler and smoke box to the right.
    canvas.RoundRect(x, railY - 30 * s, 34 * s, 20 * s, 2 * s, INK);
    canvas.RoundRect(x + 1 * s, railY - 29 * s, 32 * s, 18 * s, 2 * s, body);
    canvas.Rect(x + 1 * s, railY - 27 * s, 32 * s, 1.5f * s, trim);
    canvas.Rect(x + 3 * s, railY - 33 * s, 28 * s, 4 * s, 0x22221F); // coal
    Wheel(canvas, x + 9 * s, railY - 6 * s, 6 * s);
    Wheel(canvas, x + 25 * s, railY - 6 * s, 6 * s);
    const float cab = x + 38 * s;
    canvas.Rect(x + 33 * s, railY - 16 * s, 6 * s, 2 * s, INK); // coupling
    canvas.RoundRect(cab, railY - 46 * s, 24 * s, 36 * s, 2 * s, INK);
    canvas.RoundRect(cab + 1 * s, railY - 45 * s, 22 * s, 34 * s, 2 * s, body);
    canvas.RoundRect(cab - 2 * s, railY - 50 * s, 28 * s, 6 * s, 2 * s, INK); // roof
    canvas.RoundRect(cab + 5 * s, railY - 40 * s, 13 * s, 11 * s, 1.5f * s, Mix(CREAM, BRASS_LIGHT, 0.3f));
    // Starts 23 units into a cab 24 units wide; the overlap of one leaves no gap between them.
    const float boiler = cab + 23 * s;
    canvas.RoundRect(boiler, railY - 38 * s, 50 * s, 22 * s, 10 * s, INK);
    canvas.RoundGradient(boiler + 1 * s, railY - 37 * s, 48 * s, 20 * s, 9 * s, GREEN_LIGHT, 0x123D27);
    for (float band : {10.0f, 26.0f, 42.0f}) {
        canvas.Rect(boiler + band * s, railY - 37 * s, 2 * s, 20 * s, trim);
    }
    canvas.RoundRect(boiler + 44 * s, railY - 40 * s, 10 * s, 26 * s, 3 * s, 0x202320); // smoke box
    canvas.RoundRect(boiler + 35 * s, railY - 56 * s, 9 * s, 20 * s, 1.5f * s, INK);    // chimney
    canvas.RoundRect(boiler + 33 * s, railY - 58 * s, 13 * s, 4 * s, 1.5f * s, INK);
    canvas.RoundRect(boiler + 17 * s, railY - 46 * s, 10 * s, 9 * s, 4 * s, trim); // dome
    canvas.Rect(x + 38 * s, railY - 14 * s, 78 * s, 4 * s, INK);                   // footplate
    canvas.Polygon({{boiler + 52 * s, railY - 12 * s},
                    {boiler + 62 * s, railY - 2 * s},
                    {boiler + 48 * s, railY - 2 * s}},
                   SIGNAL); // cow catcher
    Wheel(canvas, cab + 10 * s, railY - 9 * s, 9 * s);
    Wheel(canvas, cab + 30 * s, railY - 9 * s, 9 * s);
    Wheel(canvas, boiler + 34 * s, railY - 5 * s, 5 * s);
    // Joins the hubs of the two large wheels, and is drawn after them so that it shows in front.
    canvas.Line(cab + 10 * s, railY - 9 * s, cab + 30 * s, railY - 9 * s, 2 * s, Mix(RAIL, CREAM, 0.4f));
    // A few puffs of steam from the chimney.
    for (int k = 0; k < 4; ++k) {
        // Each puff is further back, higher, larger and fainter: the radius grows from 5 to 12.5
        // units while the opacity falls from 0.5 to 0.2.
        const float px = boiler + 38 * s - float(k) * 12 * s, py = railY - 64 * s - float(k) * 7 * s;
        canvas.Disc(px, py, (5.0f + float(k) * 2.5f) * s, CREAM, 0.5f - float(k) * 0.1f);
    }
}

// Coach and goods wagon share length, wheels and an underside 10 units above the rail; only the
// upper part differs. The coupling sticks out 4 units at the left end alone, so vehicles placed 64
// * s apart just meet.
void DrawWagon(Canvas& canvas, float x, float railY, float s, bool coach) {
    const uint32_t body = coach ? 0x7A2E26 : 0x5B4630;
    canvas.RoundRect(x, railY - (coach ? 40 : 30) * s, 60 * s, (coach ? 30 : 20) * s, 2 * s, INK);
    canvas.RoundRect(x + 1 * s, railY - (coach ? 39 : 29) * s, 58 * s, (coach ? 28 : 18) * s, 2 * s, body);
    if (coach) {
        canvas.RoundRect(x - 1 * s, railY - 43 * s, 62 * s, 5 * s, 2.5f * s, INK);
        for (int k = 0; k < 4; ++k) {
            canvas.RoundRect(x + (5 + float(k) * 13.5f) * s, railY - 34 * s, 9 * s, 10 * s, 1.5f * s,
                             Mix(CREAM, BRASS_LIGHT, 0.4f));
        }
        canvas.Rect(x + 1 * s, railY - 20 * s, 58 * s, 1.5f * s, BRASS);
    } else {
        for (int k = 1; k < 6; ++k) {
            canvas.Rect(x + float(k) * 10 * s, railY - 29 * s, 1 * s, 18 * s, INK, 0.5f);
        }
    }
    canvas.Rect(x - 4 * s, railY - 16 * s, 4 * s, 2 * s, INK);
    Wheel(canvas, x + 12 * s, railY - 6 * s, 6 * s);
    Wheel(canvas, x + 48 * s, railY - 6 * s, 6 * s);
}

void DrawSignal(Canvas& canvas, float x, float groundY, float s) {
    canvas.Rect(x - 2 * s, groundY - 90 * s, 4 * s, 90 * s, INK);
    canvas.Rect(x - 1.2f * s, groundY - 89 * s, 2.4f * s, 88 * s, CREAM);
    canvas.Rect(x - 8 * s, groundY - 4 * s, 16 * s, 4 * s, INK);
    // The arm raised to "line clear", with its red face and white band.
    const float ax = x + 2 * s, ay = groundY - 82 * s;
    const float cosA = std::cos(-0.6f), sinA = std::sin(-0.6f);
    // Turns arm coordinates, u along and v across, about the pivot at (ax, ay). With y growing
    // downwards the negative angle lifts the arm: its end at u = 40 lands about 33 units right and
    // 23 up.
    auto arm = [&](float u, float v) { return Point2{ax + u * cosA - v * sinA, ay + u * sinA + v * cosA}; };
    canvas.Polygon({arm(0, -4 * s), arm(40 * s, -4 * s), arm(40 * s, 4 * s), arm(0, 4 * s)}, SIGNAL);
    canvas.Polygon({arm(30 * s, -4 * s), arm(34 * s, -4 * s), arm(34 * s, 4 * s), arm(30 * s, 4 * s)}, CREAM);
    canvas.Disc(x - 4 * s, groundY - 78 * s, 4 * s, INK);
    canvas.Disc(x - 4 * s, groundY - 78 * s, 2.6f * s, 0x5FD06A);
    canvas.Disc(x, groundY - 92 * s, 3 * s, INK);
}

// Centred on cx by its measured width. Four offset copies build a raised look, and their order
// matters: shadow down and to the right, dark brass edge, brass face up and to the left, then a
// faint highlight one pixel higher.
void DrawTitle(Canvas& canvas, const std::string& text, float cx, int32_t y, int32_t height) {
    const Font font = GetFont(height, Weight::Bold);
    const int32_t x = int32_t(cx - float(TextWidth(font, text)) * 0.5f);
    canvas.Text(font, text, x + 3, y + 3, INK, 0.85f);
    canvas.Text(font, text, x, y, BRASS_DARK);
    canvas.Text(font, text, x - 1, y - 1, BRASS);
    canvas.Text(font, text, x - 1, y - 2, BRASS_LIGHT, 0.35f);
}
