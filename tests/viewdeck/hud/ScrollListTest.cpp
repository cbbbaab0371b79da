// The scroll list on the real engine, in the build catalogue's geometry: 101 x 223, spacing 15.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sdk/ClientInterface.h"
#include "tests/viewdeck/support/ViewdeckTestEngine.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ScrollList.h"

namespace {

// The slider picture is solid green and the cleared screen grey, so a single pixel tells whether
// the slider was drawn there.
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t GREY = 0x404040;

// Answers with its running count of presses. The first press gives 1, while the list gives 0 for a
// click in its scroll column, so the return value alone shows who took the click.
class Item : public Widget {
public:
    int OnLButtonDown(int, int, int) override { return ++_presses; }
    int _presses = 0;
};

// SetUp sizes the list before any item is added. An item of 80 x 20 then takes a step of 20 + 15 =
// 35 down the list, the number behind most positions below. The list stays at the origin unless a
// test moves it, so item positions read as offsets within the list.
class ScrollListTest : public ::testing::Test {
protected:
    void SetUp() override {
        _engine.ClearScreen(GREY);
        _list.SetSize(101, 223);
        _list.SetSpacing(15);
        _list.Show();
    }

    // The list emptied of its slider, then n items of 80 x 20.
    std::vector<Item*> Fill(int n) {
        // Clear has to come before the deletes, or the list would still hold pointers to items
        // that are gone.
        _list.Clear();
        for (Item* item : _filled) {
            delete item; // no longer the list's: a clear lets its items go
        }
        _filled.clear();
        std::vector<Item*> items;
        for (int i = 0; i < n; ++i) {
            Item* item = new Item();
            item->SetSize(80, 20);
            _list.AddItem(item, "item" + std::to_string(i));
            items.push_back(item);
        }
        _filled = items;
        return items;
    }

    static int Y(Widget* w) {
        int x = 0, y = 0;
        w->GetPosition(&x, &y);
        return y;
    }

    // The slider picture is there before the list loads it.
    static ViewdeckTestEngine& EngineWithSlider() {
        ViewdeckTestEngine& engine = ViewdeckTestEngine::Get();
        engine.AddPicture("hud/slide.pcx", 15, 51, GREEN);
        return engine;
    }

    // Members are built in the order they are declared, so the slider picture is registered before
    // the constructor of _list needs it. Keep this above _list.
    ViewdeckTestEngine& _engine = EngineWithSlider();
    ScrollList _list;
    std::vector<Item*> _filled; // the list's children until the next Fill
};

TEST_F(ScrollListTest, AFreshListHoldsItsSliderAsItsOneItem) {
    EXPECT_EQ(_list.Items().size(), 1u);
    EXPECT_EQ(_list.FindChild("scrollimage"), _list.Slider());
    EXPECT_TRUE(_list.Slider()->IsVisible());
    EXPECT_FLOAT_EQ(_list.Slider()->GetAlpha(), 0.75f);
    EXPECT_EQ(_list.SliderY(), 72);
    // The slider is the one item here, and that leaves nothing to scroll to, so First stays 0.
    _list.ScrollForward();
    EXPECT_EQ(_list.First(), 0);
}

TEST_F(ScrollListTest, ItemsAreLaidOutDownTheListAndCentredAcross) {
    const std::vector<Item*> items = Fill(3);
    for (int i = 0; i < 3; ++i) {
        int x = 0, y = 0;
        items[i]->GetPosition(&x, &y);
        EXPECT_EQ(y, i * 35);
        EXPECT_EQ(x, 3); // (101 - 15) / 2 - 80 / 2
        EXPECT_TRUE(items[i]->IsVisible());
    }
    // The new orientation lays the items out at once, without a draw. It writes x only: the third
    // item goes to 190 and keeps the y of 70 from the layout down the list.
    _list.SetOrientation(1);
    int x = 0, y = 0;
    items[2]->GetPosition(&x, &y);
    EXPECT_EQ(x, 2 * (80 + 15));
    EXPECT_EQ(y, 70); // unchanged across
}

// A scroll changes First at once but leaves the items where they are until Draw. The last item
// then stands at 4 * 35 - 35 = 105. The slider has 140 rows of travel from 72 to 212, shared by
// the two steps that five items allow, so one step adds 70.
TEST_F(ScrollListTest, TheBottomArrowScrollsOneItemAndMovesTheSlider) {
    const std::vector<Item*> items = Fill(5);
    EXPECT_EQ(_list.SliderY(), 72);
    EXPECT_EQ(_list.OnLButtonDown(90, 215, 0), 0);
    EXPECT_EQ(_list.First(), 1);
    EXPECT_EQ(Y(items[0]), 0); // moved at the next draw
    _list.Draw(0);
    EXPECT_EQ(Y(items[0]), -35);
    EXPECT_EQ(Y(items[4]), 105);
    EXPECT_EQ(_list.SliderY(), 142);
    // One row below the slider's top edge at 142 is green, and one row above it is still grey.
    EXPECT_EQ(_engine.Screen().Pixel(111, 143), GREEN);
    EXPECT_EQ(_engine.Screen().Pixel(111, 141), GREY);
}

// The column is the last 15 pixels of the width, from x = 86, and the bottom arrow begins at 223 -
// 15 = 208. An arrow moves one item, while a click on the track goes from 0 to 2 or back in one
// go. With first 1, SliderY is 142 and the picture 51 high: y = 91 (142 - 51) already counts as
// track above, and y = 100 scrolls nothing.
TEST_F(ScrollListTest, ClicksInTheScrollColumn) {
    struct Case {
        const char* area;
        int first, x, y;
        int expectedFirst;
    };
    // Five items: the slider stands at 72 (first 0), 142 (first 1) or 212 (first 2).
    for (const Case& c :
         {Case{"top arrow", 2, 90, 5, 1}, Case{"top arrow at the top", 0, 90, 5, 0},
          Case{"bottom arrow", 0, 100, 208, 1}, Case{"bottom arrow at the end", 2, 86, 222, 2},
          Case{"track above", 2, 90, 18, 0}, Case{"track above, edge", 1, 90, 91, 0},
          Case{"track below", 0, 90, 100, 2}, Case{"track below, edge", 0, 90, 72, 2},
          Case{"slider", 0, 90, 40, 0}, Case{"slider", 1, 95, 100, 1}}) {
        // A refill for each case drops the scroll the case before it left, so First starts from 0.
        Fill(5);
        for (int i = 0; i < c.first; ++i) {
            _list.ScrollForward();
        }
        EXPECT_EQ(_list.OnLButtonDown(c.x, c.y, 0), 0) << c.area;
        EXPECT_EQ(_list.First(), c.expectedFirst) << c.area << " from " << c.first;
    }
}

TEST_F(ScrollListTest, ClicksElsewhereGoToTheItems) {
    _list.SetPosition(23, 53);
    const std::vector<Item*> items = Fill(2);
    // Within the list this is (10, 40), inside the second item, which covers y 35 to 55. The 1 is
    // the item's own answer handed back.
    EXPECT_EQ(_list.OnLButtonDown(23 + 10, 53 + 40, 0), 1);
    EXPECT_EQ(items[1]->_presses, 1);
    EXPECT_EQ(_list.OnLButtonDown(23 + 90, 53 + 30, 0), 0); // over the column
    EXPECT_EQ(items[1]->_presses, 1);
}

// Five items allow First to go up to 5 - 3 = 2, so only two of the five forward calls count. Each
// adds -35 to the pending offset, and a step back before any draw takes one of them off again.
TEST_F(ScrollListTest, ScrollingStopsAtBothEnds) {
    Fill(5);
    _list.ScrollBack();
    EXPECT_EQ(_list.First(), 0);
    EXPECT_EQ(_list.PendingOffset(), 0);
    for (int i = 0; i < 5; ++i) {
        _list.ScrollForward();
    }
    EXPECT_EQ(_list.First(), 2);
    EXPECT_EQ(_list.PendingOffset(), -70);
    _list.ScrollBack();
    EXPECT_EQ(_list.PendingOffset(), -35);
}

TEST_F(ScrollListTest, WithThreeItemsOrFewerTheSliderStandsAtTheTop) {
    for (int n = 0; n <= 3; ++n) {
        Fill(n);
        _list.ScrollForward();
        EXPECT_EQ(_list.First(), 0);
        EXPECT_EQ(_list.SliderY(), 72) << n;
        _list.Draw(0);
    }
    // Four items leave a single step, so it carries the slider over its whole travel: 72 + 140 =
    // 212.
    Fill(4);
    _list.ScrollForward();
    EXPECT_EQ(_list.SliderY(), 212);
}

// Two scrolls leave an offset of -70 waiting for the next draw. If Clear did not drop it, the new
// items would be drawn at -70 and -35.
TEST_F(ScrollListTest, ClearThenAddLaysOutFromTheTopAgain) {
    Fill(5);
    _list.ScrollForward();
    _list.ScrollForward();
    const std::vector<Item*> items = Fill(2); // before any draw: the scroll no longer applies
    EXPECT_EQ(_list.First(), 0);
    _list.Draw(0);
    EXPECT_EQ(Y(items[0]), 0);
    EXPECT_EQ(Y(items[1]), 35);
    EXPECT_EQ(_list.FindChild("scrollimage"), nullptr);
}

// The white item covers (3, 0) to (82, 19), so the probe at (10, 5) falls inside it. Once the item
// is hidden, the same pixel must show the list's key colour again; white there would mean the last
// frame was left on the surface.
TEST_F(ScrollListTest, TheComposeSurfaceStartsClearEveryFrame) {
    _engine.AddPicture("test/keyed.pcx", 101, 223, 0xFF00FF);
    _list.SetTransparentColour(255, 0, 255);
    _list.SetImage("test/keyed.pcx", 1);
    const std::vector<Item*> items = Fill(1);
    _engine.AddPicture("test/white.pcx", 80, 20, 0xFFFFFF);
    items[0]->SetImage("test/white.pcx", 1);
    _list.Draw(0);
    ASSERT_NE(_list.GetComposeSurface(), 0u);
    EXPECT_EQ(_engine.Find(_list.GetComposeSurface())->Pixel(10, 5), 0xFFFFFFu);
    items[0]->Hide();
    _list.Draw(0);
    EXPECT_EQ(_engine.Find(_list.GetComposeSurface())->Pixel(10, 5), 0xFF00FFu);
}

// There is no expectation to check: the test passes if nothing crashes. With this spacing even one
// step of 20 + INT32_MAX goes past 32 bits, and the second half takes the same values through the
// other orientation.
TEST_F(ScrollListTest, ExtremeGeometryIsHarmless) {
    Fill(5);
    _list.SetSpacing(INT32_MAX);
    _list.SetPosition(INT32_MAX, INT32_MIN);
    _list.SetSize(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 3; ++i) {
        _list.ScrollForward();
    }
    _list.Draw(0);
    for (auto [x, y] : {std::pair{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, 0}}) {
        _list.OnLButtonDown(x, y, 0);
    }
    _list.SetOrientation(1);
    _list.ScrollForward();
    _list.Draw(0);
}

TEST_F(ScrollListTest, NullItemsAreRefused) {
    _list.AddItem(nullptr, "none");
    EXPECT_EQ(_list.Items().size(), 1u);
}

// After Clear the slider is no longer among the items, so the list itself has to free it at the
// end of the inner scope. The fixture's own list is alive at both counts and cancels out.
TEST_F(ScrollListTest, TheSliderIsFreedOnceAClearHasLetItGo) {
    const size_t before = _engine.LiveSurfaces();
    {
        ScrollList list;
        list.Clear();
    }
    EXPECT_EQ(_engine.LiveSurfaces(), before);
}

} // namespace
