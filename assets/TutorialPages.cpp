// The twelve tutorial pages, one per step, all of one size and keyed pure blue. Each says what its
// step asks and carries its continue mark in the 80 x 40 area 100 pixels in from the right and
// 60 up from the bottom, where the tutorial takes its clicks. The keys named are the defaults of
// Bin/bindings.cfg.
#include <string>
#include <vector>

#include "assets/AssetWriter.h"
#include "assets/InterfaceStyle.h"

using media::Surface;

using namespace style;

namespace {

// The layout below is measured from these two sizes or in fixed pixels that assume them. The
// continue mark, for instance, covers x 340 to 420 and y 240 to 280, so a new size moves the mark
// and the click area must move with it.
constexpr int32_t PAGE_W = 440;
constexpr int32_t PAGE_H = 300;
constexpr uint32_t BLUE = 0x0000FF;

// What a page shows under its text.
enum class Illustration { None, Tab, Edges, Keys, Pick, Lay, Line, Train };

// Both strings are drawn by DrawKey, the cap on the key and the meaning to its right. They point
// at string literals, so nothing is owned or freed.
struct Key {
    const char* _cap;
    const char* _meaning;
};

// One row of the table in Pages. A blank line in the text is written as two newlines, and the keys
// are read only when the illustration is Keys; other pages leave the list empty.
struct Page {
    const char* _title;
    const char* _text;
    const char* _mark; // the label of the continue mark
    bool _folds;       // a click on the mark folds the page so the player can try
    Illustration _illustration;
    std::vector<Key> _keys;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The order matters: a page's index plus one is both its step number and the number in its file
// name. The count of 12 is written out separately in DrawPage, so adding or removing a page means
// changing it there too.
const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"Welcome to Ferrolan",
         "This tutorial shows you how to lay a model railway and run a train on it, one step at a time. "
         "Each page tells you what to do next. Funds are unlimited here, so try whatever you like.\n\n"
         "Click Continue, at the bottom right of each page, to go on.",
         "Continue",
         false,
         Illustration::Train,
         {}},
        {"Pages fold away",
         "Many pages fold away so you can try what they say. Click Continue now: this page folds down into "
         "the Tutorial tab at the bottom of the screen.\n\n"
         "Then click the Tutorial tab to bring the page back, and click Continue once more to go on.",
         "Continue",
         true,
         Illustration::Tab,
         {}},
        {"Look around",
         "Turn the view by moving the mouse pointer against an edge of the screen. Try all four edges: "
         "the left, the right, the top and the bottom.\n\n"
         "Click Try it to fold this page. The next page opens by itself once you have used all four edges.",
         "Try it",
         true,
         Illustration::Edges,
         {}},
        {"Move over the landscape",
         "Hold a movement key to travel: W or Up goes forward, S or Down back, D or Right to the right and "
         "A or Left to the left. Hold each of the four once.\n\n"
         "Click Try it to fold this page; the next page opens by itself when you have used all four.",
         "Try it",
         true,
         Illustration::Keys,
         {{"W", "forward"}, {"S", "back"}, {"D", "right"}, {"A", "left"}}},
        {"Open the Tracks tab",
         "Everything you can build is in the build catalogue. Move the mouse pointer over the Tracks tab "
         "at the bottom left of the screen: the catalogue opens above it with the track pieces.\n\n"
         "Click Try it, then point at the Tracks tab.",
         "Try it",
         true,
         Illustration::Tab,
         {}},
        {"Pick a 10 inch straight",
         "In the catalogue, click the 10 inch straight: the first piece of the Tracks list. It then shows "
         "in the top right corner as your chosen item.\n\n"
         "Click Try it: the catalogue opens for you.",
         "Try it",
         true,
         Illustration::Pick,
         {}},
        {"Lay a 10 inch straight",
         "With the straight chosen, click on the ground where the track should go: the piece is laid "
         "there.\n\n"
         "Click Try it, then click a flat piece of ground.",
         "Try it",
         true,
         Illustration::Lay,
         {}},
        {"Lay more track",
         "Keep clicking to lay more pieces. Click near the free end of a laid piece and the new piece joins "
         "on to it, so the line grows.\n\n"
         "Lay at least 7 pieces, then click Continue. After 10 pieces the next page comes by itself.",
         "Continue",
         true,
         Illustration::Line,
         {}},
        {"Good to know",
         "The catalogue also holds curves and shorter straights. In a mission every piece and every "
         "vehicle costs money; your funds show at the bottom right.",
         "Continue",
         false,
         Illustration::Keys,
         {{"Tab", "engines"}, {"F5", "save layout"}, {"F9", "load layout"}}},
        {"The menu",
         "Press Escape to open the menu: it shows what the mission asks, and lets you save your layout or "
         "quit. Press Escape again to close it.\n\n"
         "Click Try it, then open and close the menu.",
         "Try it",
         true,
         Illustration::Keys,
         {{"Esc", "menu"}}},
        {"Run a train",
         "Point at the Trains tab, click an engine, then click a laid piece of track: the engine is put on "
         "it. Press + (the = key, or + on the keypad) to speed it up. Cars from the Cars tab are added "
         "behind the engine.\n\n"
         "Then bring this page back with the Tutorial tab and click Continue.",
         "Continue",
         true,
         Illustration::Keys,
         {{"+", "faster"}, {"-", "slower"}, {"Space", "stop"}}},
        {"Well done!",
         "You have laid a railway and run a train on it. Choose a mission in the level menu to build "
         "towards a goal on a budget, or Free Build to build as you like on six landscapes.\n\n"
         "Click Finish to end the tutorial.",
         "Finish",
         false,
         Illustration::Train,
         {}},
    };
    return pages;
}

// A key cap with its meaning beside it; returns the x after both.
float DrawKey(Canvas& c, float x, float y, const Key& key) {
    const Font capFont = GetFont(14, Weight::Bold);
    // The cap is at least 26 wide and grows once its label passes 12 pixels: a label 30 wide gives
    // a cap of 44, with 7 pixels free on each side.
    const float w = std::max(26.0f, float(TextWidth(capFont, key._cap)) + 14.0f);
    c.RoundRect(x, y, w, 26, 4, INK);
    // Drawn one pixel inside the INK shape, which leaves a one-pixel outline showing round the
    // key.
    c.RoundGradient(x + 1, y + 1, w - 2, 24, 3.5f, CREAM, Mix(CREAM, BRASS_DARK, 0.45f));
    c.CentredText(capFont, key._cap, x + w * 0.5f, y + 12, INK);
    const Font meaning = GetFont(14);
    c.Text(meaning, key._meaning, int32_t(x + w + 6), int32_t(y + 5), CREAM);
    // The 6 is the gap between cap and meaning, the 16 the gap before the next key. From x = 24
    // with a 26-wide cap and a 50-wide meaning this returns 122.
    return x + w + 6 + float(TextWidth(meaning, key._meaning)) + 16;
}

// The mouse pointer, as a hint to click there.
void DrawCursorMark(Canvas& c, float x, float y) {
    // The outline runs from the tip down the left edge, round the tail and back up to the right
    // corner. The tip is exactly at (x, y), so callers pass the spot being pointed at.
    const std::vector<Point2> arrow = {{x, y},
                                       {x, y + 17},
                                       {x + 4, y + 13},
                                       {x + 7, y + 19.5f},
                                       {x + 10, y + 18.3f},
                                       {x + 7.1f, y + 12},
                                       {x + 12.3f, y + 12}};
    c.Polygon(arrow, CREAM);
    for (size_t i = 0; i < arrow.size(); ++i) {
        // The remainder closes the shape: the last of the seven points, index 6, joins back to
        // index 0. The outline comes after the fill so that the fill does not cover it.
        c.Line(arrow[i].x, arrow[i].y, arrow[(i + 1) % arrow.size()].x, arrow[(i + 1) % arrow.size()].y, 1.2f,
               INK);
    }
}

// Draws downwards from y, which DrawPage sets just under the text, and starts at x 24 to line up
// with the text's left edge. Each case uses fixed offsets from y, so a longer text pushes the
// whole drawing down towards the continue mark.
void DrawIllustration(Canvas& c, const Page& page, float y) {
    switch (page._illustration) {
    case Illustration::None:
        break;
    case Illustration::Tab: {
        // The bottom bar with its tabs, the Tracks tab first and the Tutorial tab last.
        const char* labels[] = {"Tracks", "Trains", "Cars", "Tutorial"};
        for (int k = 0; k < 4; ++k) {
            // Tabs are 60 wide at steps of 64, leaving gaps of 4; the four span x 24 to 276.
            const float x = 24 + float(k) * 64;
            // The choice rests on the first letter of the title. "Pages fold away" lights tab 3,
            // Tutorial, and "Open the Tracks tab" lights tab 0, Tracks. Rewording either title, or
            // giving another page this illustration, has to keep that in mind.
            const bool hot = k == (page._title[0] == 'P' ? 3 : 0); // the tab the page is about
            c.RoundRect(x, y, 60, 24, 5, INK);
            c.RoundGradient(x + 1, y + 1, 58, 22, 4, hot ? BRASS_LIGHT : GREEN_LIGHT,
                            hot ? BRASS : GREEN_DARK);
            c.CentredText(GetFont(12, Weight::Bold), labels[k], x + 30, y + 12, hot ? INK : CREAM);
        }
        break;
    }
    case Illustration::Edges: {
        // A screen with an arrow against each edge.
        const float x = 24, w = 120, h = 70;
        // The screen starts 6 above y, so its vertical middle is y - 6 + 35 = y + 29. The arrows
        // below repeat the y - 6 for that reason.
        c.RoundRect(x, y - 6, w, h, 3, INK);
        c.Rect(x + 3, y - 3, w - 6, h - 6, Mix(GREEN, 0x5C8A4A, 0.5f));
        const uint32_t a = BRASS_LIGHT;
        // The pair of numbers before the colour is the direction, with y growing downwards: (0,
        // -1) points up. Each arrow is placed 10 pixels in from its own edge; the top one is at y
        // + 4 because the frame begins at y - 6.
        DrawArrowHead(c, x + 10, y - 6 + h * 0.5f, 12, -1, 0, a);
        DrawArrowHead(c, x + w - 10, y - 6 + h * 0.5f, 12, 1, 0, a);
        DrawArrowHead(c, x + w * 0.5f, y + 4, 12, 0, -1, a);
        DrawArrowHead(c, x + w * 0.5f, y - 6 + h - 10, 12, 0, 1, a);
        break;
    }
    case Illustration::Pick: {
        // The catalogue's list with the straight, its first piece, picked.
        c.RoundRect(24, y, 110, 64, 4, INK);
        for (int k = 0; k < 3; ++k) {
            // Three slots 30 wide at steps of 34 start at x 30, 64 and 98. The last ends at 128,
            // so the frame from 24 to 134 has 6 pixels to spare on both sides.
            const float sx = 30 + float(k) * 34;
            c.RoundRect(sx, y + 8, 30, 48, 3, k == 0 ? BRASS_LIGHT : GREEN_DARK);
            // The pieces get shorter along the list. Each is centred on y + 32, the middle of its
            // slot, so the picked one runs from y + 13 to y + 51 and stays inside the 48-pixel
            // height.
            const float length = k == 0 ? 38.0f : (k == 1 ? 26.0f : 18.0f);
            DrawTrack(c, {{sx + 15, y + 32 - length * 0.5f}, {sx + 15, y + 32 + length * 0.5f}}, 7);
        }
        break;
    }
    case Illustration::Lay:
    case Illustration::Line: {
        // Ground seen from above with the track laid on it.
        c.RoundRect(24, y, 200, 70, 4, INK);
        c.RoundGradient(26, y + 2, 196, 66, 3, 0x5E8A3C, 0x3F6A2A);
        // Both cases share the ground. Lay shows one straight piece with the pointer beside it,
        // while Line shows a longer track bending up to the right and no pointer.
        if (page._illustration == Illustration::Lay) {
            DrawTrack(c, {{60, y + 35}, {130, y + 35}}, 9);
            DrawCursorMark(c, 150, y + 30);
        } else {
            DrawTrack(c, {{36, y + 55}, {90, y + 55}, {130, y + 45}, {160, y + 25}, {210, y + 15}}, 9);
        }
        break;
    }
    case Illustration::Train:
        // Rail top low enough that the engine's steam stays clear of the text.
        DrawSideRail(c, 24, 260, y + 84);
        // Wagon and engine take the same y + 84 as the rail, so all three must change together.
        DrawWagon(c, 30, y + 84, 0.8f, true);
        DrawLocomotive(c, 86, y + 84, 0.8f);
        break;
    case Illustration::Keys: {
        float x = 24;
        for (const Key& key : page._keys) {
            // DrawKey returns where the next key starts, so the keys form one row. The row does
            // not wrap, so a page's keys and meanings have to fit the page width.
            x = DrawKey(c, x, y, key);
        }
        break;
    }
    }
}

// Paints from back to front: the board first, then the texts, the illustration and the mark. The
// number counts from 1 and is used only for the step line.
Surface DrawPage(const Page& page, int number) {
    Canvas c(PAGE_W, PAGE_H);
    DrawBoard(c, 0, 0, PAGE_W, PAGE_H, 14);
    const Font small = GetFont(12);
    const std::string step = "Step " + std::to_string(number) + " of 12";
    // Subtracting the text's width aligns it to the right, ending at x 418 whatever the number of
    // digits: a text 70 wide starts at 348.
    c.Text(small, step, PAGE_W - 22 - TextWidth(small, step), 18, Mix(CREAM, GREEN, 0.3f));
    c.ShadowText(GetFont(23, Weight::Bold), page._title, 24, 16, BRASS_LIGHT, INK);
    // The returned y is where the text stopped, so the illustration follows the real length of the
    // paragraph instead of a fixed position.
    const int32_t end = c.Paragraph(GetFont(15), page._text, 24, 52, PAGE_W - 48, 19, CREAM);
    DrawIllustration(c, page, float(end + 6));
    // Only pages that fold need the reminder. It starts at y 250 and is at most 290 wide, ending
    // by x 314, clear of the mark at 340.
    if (page._folds) {
        c.Paragraph(GetFont(12, Weight::Italic),
                    "The Tutorial tab at the bottom of the screen brings this page back.", 24, PAGE_H - 50,
                    290, 15, Mix(CREAM, GREEN, 0.3f));
    }
    // The continue mark fills the area where the tutorial takes its clicks.
    DrawArrowButton(c, PAGE_W - 100, PAGE_H - 60, 80, 40, page._mark, 1, true);
    // Keying comes last, once nothing more is drawn on the canvas.
    return c.Keyed(BLUE);
}

// Writes the pages in table order as tutorial_1.pcx to tutorial_12.pcx, without leading zeros.
// File name and step line both use i + 1, so they agree.
void WriteTutorialPages(AssetWriter& writer) {
    const std::vector<Page>& pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        writer.Image("hud/tutorials/tutorial_" + std::to_string(i + 1) + ".pcx",
                     DrawPage(pages[i], int(i) + 1));
    }
}

} // namespace

// WriteTutorialPages is local to this file through the unnamed namespace, so it has to be handed
// over here.
FERROLAN_ASSET_FAMILY(TutorialPages, WriteTutorialPages);
