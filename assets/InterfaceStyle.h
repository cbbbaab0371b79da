// The interface's one look, shared by every picture: dark green boards with brass trim, cream
// sans-serif lettering, and a few railway motifs (track, an engine, a signal) drawn from shapes.
#pragma once

#include <string>
#include <vector>

#include "assets/Canvas.h"

// A full-screen background: a deep green gradient, darker at the edges.
void DrawBackdrop(Canvas& canvas);
// A board with a brass double rule, for dialogs and screens.
void DrawBoard(Canvas& canvas, float x, float y, float w, float h, float radius = 10.0f);
// A raised brass-rimmed button with a centred label (the font shrinks until the label fits);
// `lit` draws the brass face used for the one action that matters most on a screen.
void DrawButton(Canvas& canvas, float x, float y, float w, float h, const std::string& label,
                bool lit = false);
// A button with an arrow head before (-1) or after (+1) the label.
void DrawArrowButton(Canvas& canvas, float x, float y, float w, float h, const std::string& label, int arrow,
                     bool lit = false);
// An arrow head pointing left, right, up or down (dx, dy one of -1, 0, 1), centred on (cx, cy).
void DrawArrowHead(Canvas& canvas, float cx, float cy, float size, int dx, int dy, uint32_t colour);
// Sleepers and two rails along a path of points.
void DrawTrack(Canvas& canvas, const std::vector<Point2>& path, float gauge);
// A line of track seen from the side, rail top at `railY`, from x0 to x1, on ballast.
void DrawSideRail(Canvas& canvas, float x0, float x1, float railY);
// A side view of a small steam engine and tender standing on the rail top at `railY`.
void DrawLocomotive(Canvas& canvas, float x, float railY, float scale);
// A goods wagon or a coach coupled behind, same scale.
void DrawWagon(Canvas& canvas, float x, float railY, float scale, bool coach);
// A semaphore signal whose post stands on (x, groundY).
void DrawSignal(Canvas& canvas, float x, float groundY, float scale);
// A title in brass capitals with a dark shadow, centred on cx.
void DrawTitle(Canvas& canvas, const std::string& text, float cx, int32_t y, int32_t height);
