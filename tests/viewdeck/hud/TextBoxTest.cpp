// Text boxes and buttons: the word wrap (with a measure of our own), and the rendering on the
// real engine's fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/ClientInterface.h"
#include "tests/viewdeck/support/ViewdeckTestEngine.h"
#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/TextBox.h"
#include "viewdeck/hud/TextLayout.h"

using media::Surface;

namespace {

using Lines = std::vector<std::string>;

// Word widths by word (blank included); any other word is 10 pixels per character.
MeasureWord Widths(std::map<std::string, int> widths) {
    // The map is captured by value, so the measure stays usable after the argument is gone. The
    // lookup includes the trailing blank: "aa " can be found where "aa" would not, and an unlisted
    // "xx " is 30 wide.
    return [widths](const std::string& word) {
        auto found = widths.find(word);
        return found != widths.end() ? found->second : int32_t(word.size() * 10);
    };
}

TEST(TextLayoutTest, WrapsByWholeWords) {
    const MeasureWord measure = Widths({{"aa ", 40}, {"bb ", 40}, {"c ", 10}, {"wide ", 200}});
    struct Case {
        const char* text;
        int available;
        Lines lines;
    };
    // Each word is laid out with one blank after it, the last one too. The text is split at blanks
    // before markup is recognised, so "<br>aa" is a single markup word: it ends an empty line and
    // its "aa" is lost. For the same reason "<b r>" leaves "r>" as plain text. A mark at the very
    // end adds no empty line after it.
    const Case cases[] = {
        {"", 85, {}},
        {"   \t\n ", 85, {}},
        {"aa bb c", 85, {"aa bb ", "c "}},           // 80 < 85; 90 is not
        {"aa bb c", 91, {"aa bb c "}},               // 90 < 91
        {"aa bb", 80, {"aa ", "bb "}},               // 80 is not < 80
        {"wide aa", 85, {"", "wide ", "aa "}},       // a first word wider than the box: empty line first
        {"aa wide bb", 85, {"aa ", "wide ", "bb "}}, // never split
        {"aa\tbb\nc\r\vaa", 200, {"aa bb c aa "}},   // any blank separates words
        {"aa bb <xxxxxxxxxx> c", 91, {"aa bb c "}},  // markup takes no width and is not drawn
        {"aa <b>bb c", 85, {"aa c "}},               // a word that begins with "<" is all markup
        {"<only> <markup>", 85, {}},
        {"aa <br> bb", 200, {"aa ", "bb "}}, // the mark ends the line there
        {"aa <BR> <Center> bb", 200, {"aa ", "", "bb "}},
        {"<br> aa", 200, {"", "aa "}},
        {"<br>aa", 200, {""}},
        {"aa <br>", 200, {"aa "}},
        {"aa <br>x <center>ed bb", 200, {"aa ", "", "bb "}}, // the first 4 or 8 characters count
        {"aa <brx> <centered> bb", 200, {"aa bb "}},
        {"aa <b r> bb", 200, {"aa r> bb "}},
        {"aa <cent> bb", 200, {"aa bb "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutTextLines(c.text, c.available, measure), c.lines) << '"' << c.text << '"';
    }
}

// At 10 pixels a character the long word is 50010 wide with its blank, far over 1000, and it still
// gets a line of its own, uncut. The second pair adds up to 990 + 1000 = 1990, which fits, so both
// words must come back complete on one line.
TEST(TextLayoutTest, WordsOfAnyLengthStayWhole) {
    const std::string longWord(5000, 'x');
    const Lines lines = LayoutTextLines("a " + longWord + " b", 1000, Widths({}));
    EXPECT_EQ(lines, (Lines{"a ", longWord + " ", "b "}));
    const std::string word98(98, 'y'), word99(99, 'z');
    EXPECT_EQ(LayoutTextLines(word98 + " " + word99, 1 << 30, Widths({})),
              (Lines{word98 + " " + word99 + " "}));
}

// Two words of INT32_MAX add up to -2 in 32 bits, which would pass for a fit and put both on one
// line. A word as wide as the box does not fit either, because the test is a strict "less than",
// hence the empty first line. In a box of -15 nothing fits, and the lines come out the same.
TEST(TextLayoutTest, HugeWidthsAndNegativeBoxesDoNotWrapRound) {
    const MeasureWord huge = [](const std::string&) { return INT32_MAX; };
    EXPECT_EQ(LayoutTextLines("a b", INT32_MAX, huge), (Lines{"", "a ", "b "}));
    EXPECT_EQ(LayoutTextLines("a b", -15, Widths({})), (Lines{"", "a ", "b "}));
}

// The screen is painted one flat grey before each test, so a scan for any other colour finds
// whatever was drawn.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override { _engine.ClearScreen(0x404040); }

    // The first row with a pixel other than `background` on the surface, -1 for none.
    static int FirstInkRow(const Surface& surface, int fromRow, uint32_t background) {
        // Rows are the outer loop, so the first hit is the topmost one. A start row at or past the
        // height scans nothing and gives -1.
        for (int y = fromRow; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                if (surface.Pixel(x, y) != background) {
                    return y;
                }
            }
        }
        return -1;
    }

    ViewdeckTestEngine& _engine = ViewdeckTestEngine::Get();
};

// Setting a font also sets the line gap to half its height in whole numbers, 18 / 2 = 9. A gap of
// one's own therefore has to be set after the font, or the font replaces it.
TEST_F(TextBoxTest, StartsWithTheDefaultFontAndItsLineGap) {
    TextBox box;
    EXPECT_NE(box.GetFont(), 0u);
    EXPECT_EQ(box.GetLineSpacing(), 7); // 15 / 2
    FontRecord font{255, 255, 255, "Arial", 8, 18, 0, 0, 0};
    box.SetFont(&font);
    EXPECT_EQ(box.GetLineSpacing(), 9);
    box.SetLineSpacing(3);
    EXPECT_EQ(box.GetLineSpacing(), 3);
    box.SetFont(nullptr); // nothing changes
    EXPECT_EQ(box.GetLineSpacing(), 3);
}

TEST_F(TextBoxTest, AFaceThatFillsItsFieldIsReadNoFurther) {
    FontRecord font{};
    // The whole field is filled, so the name has no terminating zero, and whoever reads it must
    // stop at the size of the field.
    std::memset(font._face, 'A', sizeof font._face);
    font._width = 8;
    font._height = 18;
    TextBox box;
    box.SetFont(&font); // the address sanitizer would see a read past the field
    EXPECT_NE(box.GetFont(), 0u);
}

// Font and size are set before the text, because SetText is what renders. The blanks around the
// mark matter: "<br>Hi" would be read as markup alone and the second line would have no ink. No
// key colour is set, so the surfaces are black where there is no text.
TEST_F(TextBoxTest, SecondLineStandsOneLineHeightAndGapBelowTheFirst) {
    FontRecord font{255, 255, 255, "Arial", 8, 18, 0, 0, 0};
    TextBox one, two;
    for (TextBox* box : {&one, &two}) {
        box->SetFont(&font);
        box->SetSize(200, 80);
    }
    one.SetText("Hi");
    two.SetText("Hi <br> Hi");
    ASSERT_EQ(one.LineCount(), 1u);
    ASSERT_EQ(two.LineCount(), 2u);
    int32_t w = 0, h = 0;
    _engine.Engine().GetStringDims(two.GetFont(), two.Line(0), &w, &h);
    // The expected distance below rests on this height, so it is checked first.
    EXPECT_EQ(h, 18);
    const Surface* single = _engine.Find(one.GetTextSurface());
    const Surface* pair = _engine.Find(two.GetTextSurface());
    ASSERT_NE(single, nullptr);
    ASSERT_NE(pair, nullptr);
    const int top = FirstInkRow(*single, 0, 0);
    ASSERT_GE(top, 0);
    EXPECT_EQ(FirstInkRow(*pair, 0, 0), top);
    // The scan starts at row 18, just under the first line, so the first line's ink cannot be
    // taken for the second's.
    EXPECT_EQ(FirstInkRow(*pair, 18, 0), top + 27); // 18 + gap 9
}

TEST_F(TextBoxTest, TextShowsOverThePictureInTheFontsColour) {
    TextBox box;
    FontRecord font{255, 255, 0, "Arial", 8, 18, 0, 0, 0};
    box.SetFont(&font);
    box.SetTransparentColour(255, 0, 255);
    box.SetSize(100, 25);
    box.SetText("Ferrolan");
    box.SetPosition(20, 30);
    box.Show();
    box.Draw(0);
    // The loops cover exactly the box, 100 x 25 from (20, 30). A comparison adds 1 for each match,
    // so these are pixel counts. The yellow limit is a loose one, as the exact number depends on
    // how the glyphs are drawn.
    int yellow = 0, magenta = 0;
    for (int y = 30; y < 55; ++y) {
        for (int x = 20; x < 120; ++x) {
            const uint32_t p = _engine.Screen().Pixel(x, y);
            yellow += p == 0xFFFF00;
            magenta += p == 0xFF00FF;
        }
    }
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(magenta, 0); // the key colour never shows
    EXPECT_EQ(box.GetText(), "Ferrolan");
}

// SetText makes no text surface while the box has no size, and Draw has to cope with that even
// when the box is visible.
TEST_F(TextBoxTest, ABoxWithoutPictureOrSizeShowsNothing) {
    TextBox box;
    box.SetText("nothing to draw on");
    EXPECT_EQ(box.GetTextSurface(), 0u);
    box.Show();
    box.Draw(0);
    EXPECT_EQ(FirstInkRow(_engine.Screen(), 0, 0x404040), -1);
}

// Empty text still makes the surface, filled with the key colour from edge to edge, so a blit that
// skips the key shows nothing.
TEST_F(TextBoxTest, EmptyTextGivesNoLinesAndAKeyFilledSurface) {
    TextBox box;
    box.SetTransparentColour(255, 0, 255);
    box.SetSize(30, 20);
    box.SetText("");
    EXPECT_EQ(box.LineCount(), 0u);
    const Surface* text = _engine.Find(box.GetTextSurface());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(FirstInkRow(*text, 0, 0xFF00FF), -1);
}

TEST_F(TextBoxTest, NewTextFreesTheOldLines) {
    TextBox box;
    box.SetSize(300, 100);
    box.SetText("one two three");
    const StringHandle old = box.Line(0);
    ASSERT_NE(old, 0u);
    box.SetText("four");
    // A handle can be freed once, so a second attempt that fails shows that SetText gave the old
    // line back.
    EXPECT_NE(_engine.Engine().FreeString(old), LT_OK); // already freed
    EXPECT_EQ(box.LineCount(), 1u);
}

// The first SetText makes the text surface, at 50 x 20. A later SetSize does not remake it, and
// the next text is drawn on the same handle in the old dimensions.
TEST_F(TextBoxTest, TheTextSurfaceKeepsItsFirstSize) {
    TextBox box;
    box.SetSize(50, 20);
    box.SetText("a");
    const SurfaceHandle text = box.GetTextSurface();
    box.SetSize(200, 100);
    box.SetText("a b c");
    EXPECT_EQ(box.GetTextSurface(), text);
    uint32_t w = 0, h = 0;
    _engine.Engine().GetSurfaceDims(text, &w, &h);
    EXPECT_EQ(w, 50u);
    EXPECT_EQ(h, 20u);
}

TEST_F(TextBoxTest, LongTextsAndAnyBytesRenderWithoutHarm) {
    TextBox box;
    box.SetSize(120, 40);
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        // 37 shares no factor with 256, so each run of 256 characters holds every byte value once.
        // The first is a zero byte: if reading stopped there, the text would have no lines at all.
        text += char(i * 37 % 256);
    }
    text += " " + std::string(300, 'W');
    box.SetText(text);
    EXPECT_GT(box.LineCount(), 1u);
}

// Keeps the senders in order of arrival, so a test can check both who reported and how often.
class Listener : public CommandListener {
public:
    void OnCommand(Button* sender) override { _senders.push_back(sender); }
    std::vector<Button*> _senders;
};

// The button is given no position or size and still reports a click at (1, 2), so it makes no hit
// test of its own. It takes the left click even with no listener to tell, and leaves the right one
// to others by returning 0.
TEST_F(TextBoxTest, ButtonsReportTheirClickAndAlwaysTakeIt) {
    Listener listener;
    Button button(&listener);
    EXPECT_EQ(button.OnLButtonDown(1, 2, 0), 1);
    EXPECT_EQ(button.OnLButtonDown(1, 2, 1), 1);
    EXPECT_EQ(listener._senders, (std::vector<Button*>{&button, &button}));
    EXPECT_EQ(button.OnRButtonDown(1, 2, 0), 0);

    Button lonely(nullptr);
    EXPECT_EQ(lonely.OnLButtonDown(0, 0, 0), 1);
}

} // namespace
