// The widget base on the real engine: sizes and surfaces, hit tests, the three blits, colours.
#include <gtest/gtest.h>

#include "engine/sdk/ClientInterface.h"
#include "tests/viewdeck/support/ViewdeckTestEngine.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/Panel.h"
#include "viewdeck/hud/Widget.h"

using media::Surface;

namespace {

constexpr uint32_t MAGENTA = 0xFF00FF;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t BLUE = 0x0000FF;
constexpr uint32_t GREY = 0x404040;

// A panel that counts the notices its children give it.
class RecordingPanel : public Panel {
public:
    void OnChildMoved(WidgetInterface*) override { ++_moved; }
    void OnChildResized(WidgetInterface*) override { ++_resized; }
    int _moved = 0;
    int _resized = 0;
};

// SetUp registers two pictures under names the tests load later. The small one has a different
// colour for each part, so single pixels show which blit was used, and the large one is plain red.
// The grey screen shows where nothing was drawn.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        _engine.ClearScreen(GREY);
        // 4x2: the left half magenta (the screens' key colour), then red, then blue.
        Surface picture(4, 2);
        // A null rectangle fills the whole surface, so this has to come before the red and blue
        // columns, which are painted over it at x = 2 and x = 3.
        picture.Fill(nullptr, MAGENTA);
        const SurfaceRect red{2, 0, 1, 2};
        picture.Fill(&red, RED);
        const SurfaceRect blue{3, 0, 1, 2};
        picture.Fill(&blue, BLUE);
        _engine.AddPicture("test/picture.pcx", picture);
        _engine.AddPicture("test/big.pcx", 30, 40, RED);
    }

    uint32_t ScreenAt(int x, int y) { return _engine.Screen().Pixel(x, y); }

    ViewdeckTestEngine& _engine = ViewdeckTestEngine::Get();
};

TEST_F(WidgetTest, StartsHiddenAtTheOriginWithNothing) {
    Widget widget;
    // The -1 values make a getter that writes nothing stand out from one that reports 0.
    int x = -1, y = -1, w = -1, h = -1;
    widget.GetPosition(&x, &y);
    widget.GetSize(&w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(widget.IsVisible(), 0);
    EXPECT_EQ(widget.GetSurface(), 0u);
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_FLOAT_EQ(widget.GetAlpha(), 1.0f);
    EXPECT_EQ(widget.GetSurfaceUpdate(), 1);
}

// The parent hears of a resize only when the size really changes, and so does the surface. Setting
// the same size keeps the handle, while one more pixel of width gives a new surface and frees the
// old one.
TEST_F(WidgetTest, SetSizeMakesASurfaceOnlyWhenTheSizeChanges) {
    RecordingPanel parent;
    Widget* widget = new Widget();
    parent.AddChild(widget, "w");
    widget->SetSize(20, 10);
    const SurfaceHandle first = widget->GetSurface();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(parent._resized, 1);

    // Taking a mark moves the engine's count on by one. A surface made between two marks would
    // push the second one further than mark + 1.
    const uint32_t mark = _engine.SurfaceMark();
    widget->SetSize(20, 10);
    EXPECT_EQ(widget->GetSurface(), first);
    EXPECT_EQ(parent._resized, 1);
    EXPECT_EQ(_engine.SurfaceMark(), mark + 1); // nothing made in between

    widget->SetSize(21, 10);
    EXPECT_NE(widget->GetSurface(), first);
    EXPECT_EQ(_engine.Find(first), nullptr); // the old one freed
    EXPECT_EQ(parent._resized, 2);
}

// The sizes are empty, negative or beyond reason: 100000 x 100000 is ten thousand million pixels,
// more than 32 bits can count. Each must leave the handle at 0, and a visible widget with no
// surface must still get through Draw.
TEST_F(WidgetTest, SizesTheEngineCannotMakeGiveNoSurface) {
    Widget widget;
    for (auto [w, h] : {std::pair{0, 0}, {-5, 10}, {10, -1}, {100000, 100000}, {INT32_MIN, INT32_MAX}}) {
        widget.SetSize(w, h);
        EXPECT_EQ(widget.GetSurface(), 0u) << w << "x" << h;
        widget.Show();
        widget.Draw(0); // draws nothing, must not fail
    }
    EXPECT_EQ(ScreenAt(0, 0), GREY);
}

// The far edge belongs to the widget: from 10 with a size of 20 it reaches to 30 inclusive, 21
// points on each axis, and 31 is the first one outside.
TEST_F(WidgetTest, HitTestsIncludeBothBounds) {
    Widget widget;
    widget.SetPosition(10, 10);
    widget.SetSize(20, 20);
    struct Case {
        int x, y;
        bool hit;
    };
    for (const Case& c : {Case{10, 10, true}, Case{30, 30, true}, Case{31, 30, false}, Case{30, 31, false},
                          Case{9, 10, false}, Case{20, 9, false}, Case{20, 20, true}}) {
        EXPECT_EQ(HitTestWidget(&widget, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    EXPECT_FALSE(HitTestWidget(nullptr, 10, 10));
}

// The inclusive far edge has this effect at size 0: the range from 5 to 5 + 0 still holds one
// point.
TEST_F(WidgetTest, AnEmptyWidgetIsHitAtItsPointOnly) {
    Widget widget;
    widget.SetPosition(5, 5);
    EXPECT_TRUE(HitTestWidget(&widget, 5, 5));
    EXPECT_FALSE(HitTestWidget(&widget, 6, 5));
    EXPECT_FALSE(HitTestWidget(&widget, 5, 4));
}

// The first field is a flag, and any rectangle with it set to 1 here is refused even for a point
// inside. The far edge of the huge one is INT32_MAX - 1 + INT32_MAX, which would wrap to -3 in 32
// bits and lose the point at INT32_MAX. With a width of -5 the far edge, 5, lies before the near
// one, 10, so no point fits between.
TEST_F(WidgetTest, PointInRectRefusesFlaggedRectanglesAndDoesNotWrap) {
    const WidgetRect flagged{1, 0, 0, 10, 10};
    EXPECT_FALSE(PointInRect(&flagged, 5, 5));
    EXPECT_FALSE(PointInRect(nullptr, 0, 0));
    const WidgetRect huge{0, INT32_MAX - 1, 0, INT32_MAX, 10};
    EXPECT_TRUE(PointInRect(&huge, INT32_MAX, 5));
    EXPECT_FALSE(PointInRect(&huge, 0, 5));
    const WidgetRect negative{0, 10, 10, -5, 5};
    EXPECT_FALSE(PointInRect(&negative, 10, 10));
}

// The picture drawn at (50, 50) over grey by each choice of blit.
TEST_F(WidgetTest, TheThreeBlitsGiveTheirPixels) {
    struct Case {
        const char* name;
        bool key, fill;
        uint32_t left, red, blue;
    };
    // Without a key the magenta is drawn like any other colour. With a key it is skipped and the
    // screen shows through. With a fill colour as well, the picture serves as a stencil: each
    // pixel that is not the key comes out in the fill colour.
    for (const Case& c :
         {Case{"plain", false, false, MAGENTA, RED, BLUE}, Case{"key", true, false, GREY, RED, BLUE},
          Case{"fill", true, true, GREY, 0x00FF00, 0x00FF00}}) {
        SCOPED_TRACE(c.name);
        _engine.ClearScreen(GREY);
        Widget widget;
        if (c.key) {
            widget.SetTransparentColour(255, 0, 255);
        }
        if (c.fill) {
            widget.SetFillColour(0, 255, 0);
        }
        widget.SetImage("test/picture.pcx", 1);
        widget.SetPosition(50, 50);
        widget.Show();
        widget.Draw(0);
        // The picture starts at x = 50, so 50 is its magenta part, 52 its red column and 53 its
        // blue one. At 54 the picture, 4 wide, has ended.
        EXPECT_EQ(ScreenAt(50, 51), c.left);
        EXPECT_EQ(ScreenAt(52, 50), c.red);
        EXPECT_EQ(ScreenAt(53, 51), c.blue);
        EXPECT_EQ(ScreenAt(54, 50), GREY);
    }
}

// BlitWidget draws to a surface and place of the caller's choice and does not ask whether the
// widget is visible. Drawn at (1, 1), the picture's red pixel (2, 0) lands on (3, 1). A null
// widget is passed over.
TEST_F(WidgetTest, BlitWidgetDrawsWhateverTheVisibility) {
    const SurfaceHandle handle = _engine.Engine().CreateSurface(8, 8);
    Widget widget;
    widget.SetTransparentColour(255, 0, 255);
    widget.SetImage("test/picture.pcx", 1);
    ASSERT_EQ(widget.IsVisible(), 0);
    BlitWidget(&widget, handle, 1, 1);
    EXPECT_EQ(_engine.Find(handle)->Pixel(3, 1), RED);
    EXPECT_EQ(_engine.Find(handle)->Pixel(1, 1), 0u); // key skipped: black stays
    BlitWidget(nullptr, handle, 0, 0);
    // The test made this surface itself, so it has to delete it.
    _engine.Engine().DeleteSurface(handle);
}

TEST_F(WidgetTest, HiddenWidgetsDrawNothing) {
    Widget widget;
    widget.SetImage("test/big.pcx", 1);
    widget.Draw(0);
    EXPECT_EQ(ScreenAt(0, 0), GREY);
    widget.Show();
    widget.Draw(0);
    EXPECT_EQ(ScreenAt(0, 0), RED);
}

// On a black screen half of the red value 255 is about 0x80, and the limits leave room for
// rounding. Draw hands the alpha to the surface only while the update is on, so a later SetAlpha
// has no visible effect once it is off.
TEST_F(WidgetTest, AlphaIsAppliedBeforeEveryDrawWhileSurfaceUpdateIsOn) {
    _engine.ClearScreen(0);
    Widget widget;
    widget.SetImage("test/big.pcx", 1);
    widget.Show();
    widget.SetAlpha(0.5f);
    widget.Draw(0);
    // Shifting by 16 leaves the red byte, the highest of the three colour bytes.
    const uint32_t half = ScreenAt(0, 0);
    EXPECT_GT(half >> 16, 0x70u);
    EXPECT_LT(half >> 16, 0x90u);

    _engine.ClearScreen(0);
    widget.SetSurfaceUpdate(0);
    widget.SetAlpha(1.0f); // not applied: the surface keeps 0.5
    widget.Draw(0);
    EXPECT_EQ(ScreenAt(0, 0), half);
}

// SetImage takes the size from the picture, while LoadImage swaps the picture and leaves the size
// alone. After it the widget holds a 30 x 40 picture but is still hit as 4 x 2, so (10, 10)
// misses.
TEST_F(WidgetTest, ImagesSetTheSizeLoadImageKeepsIt) {
    Widget widget;
    widget.SetImage("test/picture.pcx", 1);
    int w = 0, h = 0;
    widget.GetSize(&w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    widget.LoadImage("test/big.pcx");
    widget.GetSize(&w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(HitTestWidget(&widget, 10, 10));
    widget.SetImage("test/big.pcx", 0); // no load: nothing changes
    widget.GetSize(&w, &h);
    EXPECT_EQ(w, 4);
}

// A good picture is loaded first, so the missing one has something to clear: both the surface and
// the size must go, or the widget would still draw or be hit where the old picture stood.
TEST_F(WidgetTest, AMissingPictureDrawsNothingAndHasNoSize) {
    Widget widget;
    widget.SetImage("test/big.pcx", 1);
    widget.SetPosition(100, 100);
    widget.SetImage("test/missing.pcx", 1);
    EXPECT_EQ(widget.GetSurface(), 0u);
    int w = -1, h = -1;
    widget.GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(HitTestWidget(&widget, 101, 101));
    widget.Show();
    widget.Draw(0);
    EXPECT_EQ(ScreenAt(100, 100), GREY);
    widget.LoadImage("");
    EXPECT_EQ(widget.GetSurface(), 0u);
}

// The value is taken modulo 256 and then divided by 255, so 511 leaves 255 and gives 1.0 while 256
// gives 0. In C++ a remainder has the sign of the dividend, so -257 leaves -1 and not 255.
TEST_F(WidgetTest, ColourComponentsKeepTheRemaindersSign) {
    struct Case {
        int value;
        float expected;
    };
    for (const Case& c :
         {Case{-1, -1.0f / 255}, Case{256, 0.0f}, Case{255, 1.0f}, Case{511, 1.0f}, Case{-256, 0.0f},
          Case{-257, -1.0f / 255}, Case{INT32_MIN, 0.0f}, Case{128, 128.0f / 255}}) {
        EXPECT_FLOAT_EQ(ColourComponent255(c.value), c.expected) << c.value;
    }
}

// A red of 511 wraps to 255 and 256 wraps to 0. A red of -1 stays slightly negative and comes out
// as black. No key colour is set, so the fill covers the whole picture.
TEST_F(WidgetTest, FillColoursWrapAt256) {
    for (auto [red, pixel] : {std::pair{256 + 255, 0xFF0000u}, {256, 0x000000u}, {-1, 0x000000u}}) {
        _engine.ClearScreen(GREY);
        Widget widget;
        widget.SetImage("test/big.pcx", 1);
        widget.SetFillColour(red, 0, 0);
        widget.Show();
        widget.Draw(0);
        EXPECT_EQ(ScreenAt(1, 1), pixel) << red;
    }
}

TEST_F(WidgetTest, ReplacedAndReleasedColoursAreFreed) {
    Widget widget;
    widget.SetFillColour(1, 2, 3);
    const ColorHandle first = widget.GetFillColour();
    widget.SetFillColour(4, 5, 6);
    EXPECT_NE(widget.GetFillColour(), first);
    // Deleting the old colour again fails, which shows that the replacement had already freed it.
    EXPECT_NE(_engine.Engine().DeleteColor(first), LT_OK); // already gone
    widget.ReleaseFillColour();
    EXPECT_EQ(widget.GetFillColour(), 0u);
    widget.SetTransparentColour(255, 0, 255);
    widget.ReleaseTransparentColour();
    EXPECT_EQ(widget.GetTransparentColour(), 0u);
    widget.ReleaseTransparentColour(); // twice is fine
}

// AddChild shifts the child by the parent's position, 5 + 100 and 6 + 50, without a notice: the
// count is 1 only after SetPosition. SetRect gives a notice too, and after ClearParent a move no
// longer reaches the panel.
TEST_F(WidgetTest, ParentsOffsetTheirChildrenOnceAndHearOfMoves) {
    RecordingPanel parent;
    parent.SetPosition(100, 50);
    Widget* child = new Widget();
    child->SetPosition(5, 6);
    parent.AddChild(child, "c");
    int x = 0, y = 0;
    child->GetPosition(&x, &y);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 56);
    EXPECT_EQ(child->GetParent(), static_cast<WidgetInterface*>(&parent));
    child->SetPosition(1, 2);
    EXPECT_EQ(parent._moved, 1);
    const WidgetRect rect{0, 3, 4, 0, 0};
    child->SetRect(&rect);
    EXPECT_EQ(parent._moved, 2);
    child->ClearParent();
    child->SetPosition(0, 0);
    EXPECT_EQ(parent._moved, 2);
}

// Reset sets the handle to 0 but leaves the surface alive in the engine. The handle has to be
// saved beforehand, since the widget can no longer free the surface and the test must do it.
TEST_F(WidgetTest, ResetForgetsWithoutFreeing) {
    Widget widget;
    widget.SetSize(5, 5);
    const SurfaceHandle surface = widget.GetSurface();
    widget.Show();
    widget.Reset();
    EXPECT_EQ(widget.GetSurface(), 0u);
    EXPECT_EQ(widget.IsVisible(), 0);
    EXPECT_NE(_engine.Find(surface), nullptr);
    _engine.Engine().DeleteSurface(surface);
}

} // namespace
