// Panels on the real engine: naming and order of children, forwarding of presses, composing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/ClientInterface.h"
#include "tests/viewdeck/support/ViewdeckTestEngine.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/Panel.h"

namespace {

constexpr uint32_t GREY = 0x404040;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t BLUE = 0x0000FF;
// The same colour as SetTransparentColour(255, 0, 255), which the panels below use as their key.
constexpr uint32_t MAGENTA = 0xFF00FF;

// A widget that logs the events it gets under its name and answers `_answer`.
class Probe : public Widget {
public:
    // The log is borrowed and must outlive the probe. The answer is what both press handlers
    // return; with 0 a test can tell a count of children from a sum of answers.
    Probe(std::vector<std::string>* log, std::string name, int answer = 0)
        : _log(log), _name(std::move(name)), _answer(answer) {}
    void OnMouseMove(int x, int y) override { Log("move", x, y); }
    int OnLButtonDown(int x, int y, int flag) override {
        Log("left" + std::to_string(flag), x, y);
        return _answer;
    }
    int OnRButtonDown(int x, int y, int flag) override {
        Log("right" + std::to_string(flag), x, y);
        return _answer;
    }
    void Draw(SurfaceHandle target) override {
        _log->push_back(_name + " draw");
        // The widget is still drawn after the entry is logged, so tests can check the order and
        // the pixels together.
        Widget::Draw(target);
    }

private:
    void Log(const std::string& what, int x, int y) {
        _log->push_back(_name + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string>* _log;
    std::string _name;
    int _answer;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        _engine.ClearScreen(GREY);
        _engine.AddPicture("test/red.pcx", 10, 10, RED);
        _engine.AddPicture("test/blue.pcx", 10, 10, BLUE);
        // Panel backgrounds all of the key colour, so the compose surface shows through them.
        _engine.AddPicture("test/keyed20.pcx", 20, 20, MAGENTA);
        _engine.AddPicture("test/keyed25.pcx", 25, 25, MAGENTA);
        _engine.AddPicture("test/keyed30.pcx", 30, 30, MAGENTA);
    }

    // The position is set before AddChild, and adding moves the child by the panel's position: at
    // (10,10) in a panel at (100,100) it ends up at (110,110). The panel takes ownership, so the
    // returned pointer is good only while the panel holds the child.
    Probe* AddProbe(Panel& panel, const std::string& name, int x, int y, int w, int h, int answer = 0) {
        Probe* probe = new Probe(&_log, name, answer);
        probe->SetPosition(x, y);
        probe->SetSize(w, h);
        probe->Show();
        panel.AddChild(probe, name);
        return probe;
    }

    // Gives the names in the order the panel walks its children, which is also the order of
    // presses and drawing.
    std::vector<std::string> Names(const Panel& panel) {
        std::vector<std::string> names;
        for (const auto& [name, child] : panel.Children()) {
            names.push_back(name);
        }
        return names;
    }

    ViewdeckTestEngine& _engine = ViewdeckTestEngine::Get();
    // A member of the fixture, so it outlives the panels local to a test and the probes they
    // delete.
    std::vector<std::string> _log;
};

TEST_F(PanelTest, UnnamedChildrenAreNumberedAcrossPanels) {
    Panel a, b;
    // The counter is global and earlier tests may have raised it, so the expected names are worked
    // out from its present value.
    const int before = g_unnamedChildCount;
    Widget* first = new Widget();
    Widget* second = new Widget();
    a.AddChild(first, "");
    b.AddChild(second, "");
    EXPECT_EQ(a.FindChild("!!" + std::to_string(before + 1)), first);
    EXPECT_EQ(b.FindChild("!!" + std::to_string(before + 2)), second);
    EXPECT_EQ(g_unnamedChildCount, before + 2);
}

TEST_F(PanelTest, ChildrenGoInTheByteOrderOfTheirNames) {
    Panel panel;
    for (const char* name :
         {"zDialogBox", "mainmenu", "_cam1", "TrackTab", "!!9", "!!10", "LoadDialog", "Track", "\xff", "9"}) {
        panel.AddChild(new Widget(), name);
    }
    // Bytes are compared, not numbers: "!!10" comes before "!!9" because '1' is less than '9'.
    // Capitals precede the underscore, which precedes small letters, and \xff comes last, so bytes
    // count as unsigned. From the tenth unnamed child on, name order is therefore not the order of
    // adding.
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"!!10", "!!9", "9", "LoadDialog", "Track", "TrackTab",
                                                      "_cam1", "mainmenu", "zDialogBox", "\xff"}));
}

TEST_F(PanelTest, AddChildRefusesNullsAndNamesAlreadyHeld) {
    Panel panel;
    panel.AddChild(nullptr, "x");
    panel.AddChild(nullptr, "");
    EXPECT_TRUE(panel.Children().empty());
    Widget* first = new Widget();
    // It lives on the stack, so a panel that took it would later delete an object that never came
    // from new.
    Widget second; // refused, so it stays ours
    panel.AddChild(first, "same");
    panel.AddChild(&second, "same");
    EXPECT_EQ(panel.FindChild("same"), first);
    EXPECT_EQ(panel.FindChild(""), nullptr);
    EXPECT_EQ(second.GetParent(), nullptr);
    // The explicit length keeps the zero byte inside the string. Names are compared over their
    // whole length, so "a" does not find this child.
    const std::string binary("a\0b", 3);
    Widget* odd = new Widget();
    panel.AddChild(odd, binary);
    EXPECT_EQ(panel.FindChild(binary), odd);
    EXPECT_EQ(panel.FindChild("a"), nullptr);
}

TEST_F(PanelTest, OverlappingChildrenBothTakeThePressInNameOrder) {
    Panel panel;
    panel.SetPosition(100, 100);
    // "b" is added before "a", so that the order of adding cannot pass for name order.
    AddProbe(panel, "b", 0, 0, 20, 20);
    AddProbe(panel, "a", 10, 10, 20, 20);
    Probe* hidden = AddProbe(panel, "c", 0, 0, 50, 50, 1);
    hidden->Hide();
    // Children stand at panel position + their own; the point goes over as (x - 100, y - 100).
    EXPECT_EQ(panel.OnLButtonDown(215, 215, 0), 2);
    // The point becomes (115,115); "a" spans 110 to 130 and "b" 100 to 120, so both contain it.
    // The result 2 is the number of children reached, since each probe answered 0.
    EXPECT_EQ(_log, (std::vector<std::string>{"a left0 115,115", "b left0 115,115"}));
    _log.clear();
    EXPECT_EQ(panel.OnRButtonDown(205, 205, 7), 1);
    // (105,105) lies in "b" alone, and the flag 7 arrives unchanged.
    EXPECT_EQ(_log, (std::vector<std::string>{"b right7 105,105"}));
    _log.clear();
    panel.OnMouseMove(229, 229);
    // (129,129) is beyond the end of "b" at 120 but still inside "a".
    EXPECT_EQ(_log, (std::vector<std::string>{"a move 129,129"}));
    _log.clear();
    EXPECT_EQ(panel.OnLButtonDown(400, 400, 0), 0);
    EXPECT_TRUE(_log.empty());
}

// A child whose click empties its panel and adds another child: the walk goes on by name.
class Rebuilder : public Widget {
public:
    explicit Rebuilder(Panel* panel) : _panel(panel) {}
    int OnLButtonDown(int, int, int) override {
        // Removing does not delete, so this object stays alive while its own handler runs.
        _panel->RemoveAllChildren();
        // Back under its old name, so the walk, which goes on from "m", comes to "z" next. Adding
        // moves a child by the panel's position, but this test's panel stands at (0,0), so nothing
        // shifts.
        _panel->AddChild(this, "m");
        Widget* late = new Widget();
        late->SetSize(10, 10);
        late->Show();
        _panel->AddChild(late, "z");
        return 1;
    }
    Panel* _panel;
};

TEST_F(PanelTest, AChildMayChangeItsPanelsChildrenDuringAPress) {
    Panel panel;
    Widget* before = new Widget();
    before->SetSize(10, 10);
    before->Show();
    panel.AddChild(before, "a");
    Rebuilder* rebuilder = new Rebuilder(&panel);
    rebuilder->SetSize(10, 10);
    rebuilder->Show();
    panel.AddChild(rebuilder, "m");
    EXPECT_EQ(panel.OnLButtonDown(5, 5, 0), 3); // a, m, then the z that m added
    delete before;                              // removed by the rebuild, so ours again
}

// No result is checked; the calls only have to return when sums and differences of coordinates
// leave the 32-bit range.
TEST_F(PanelTest, ExtremePositionsAreHarmless) {
    Panel panel;
    panel.SetPosition(INT32_MAX, INT32_MIN);
    // With wrapping, x becomes INT32_MAX + INT32_MAX = -2, while y is INT32_MIN + INT32_MAX = -1.
    Probe* child = AddProbe(panel, "a", INT32_MAX, INT32_MAX, 10, 10); // moved by the panel: wraps
    panel.Show();
    panel.OnLButtonDown(INT32_MIN, INT32_MAX, 0);
    panel.OnMouseMove(INT32_MAX, INT32_MAX);
    child->SetPosition(INT32_MIN, 0);
    panel.Draw(0);
}

TEST_F(PanelTest, DrawsChildrenInNameOrderIntoItsComposeSurface) {
    Panel panel;
    panel.SetTransparentColour(255, 0, 255);
    panel.SetImage("test/keyed30.pcx", 1);
    // Added first but drawn second, since the names decide the order.
    Probe* second = AddProbe(panel, "b", 5, 5, 10, 10);
    second->SetImage("test/blue.pcx", 1);
    Probe* first = AddProbe(panel, "a", 0, 0, 10, 10);
    first->SetImage("test/red.pcx", 1);
    panel.SetPosition(200, 100); // after the children: they keep their panel coordinates
    panel.Show();
    panel.Draw(0);
    EXPECT_EQ(_log, (std::vector<std::string>{"a draw", "b draw"}));
    EXPECT_EQ(_engine.Screen().Pixel(200, 100), RED);
    // In panel coordinates this is (6,6), where "a" (0 to 9) and "b" (5 to 14) overlap.
    EXPECT_EQ(_engine.Screen().Pixel(206, 106), BLUE); // b over a
    // (20,20) is inside the 30 x 30 panel but outside both children, so the key colour there is
    // left out when the panel is copied to the screen.
    EXPECT_EQ(_engine.Screen().Pixel(220, 120), GREY); // key-filled compose surface
    EXPECT_EQ(_engine.Screen().Pixel(231, 100), GREY);
}

TEST_F(PanelTest, TheComposeSurfaceIsReusedUntilTheSizeChanges) {
    Panel panel;
    panel.SetTransparentColour(255, 0, 255);
    panel.SetImage("test/keyed20.pcx", 1);
    Probe* child = AddProbe(panel, "a", 0, 0, 10, 10);
    child->SetImage("test/red.pcx", 1);
    panel.Show();
    panel.Draw(0);
    const SurfaceHandle compose = panel.GetComposeSurface();
    ASSERT_NE(compose, 0u);

    child->SetPosition(10, 10);
    panel.Draw(0);
    EXPECT_EQ(panel.GetComposeSurface(), compose);
    // The compose surface is not cleared between draws of the same size, so a child that moves
    // stays visible at its old place as well.
    EXPECT_EQ(_engine.Find(compose)->Pixel(0, 0), RED); // the first draw's pixels stay
    EXPECT_EQ(_engine.Find(compose)->Pixel(10, 10), RED);

    // Going from 20 x 20 to 25 x 25 is what forces a new compose surface.
    panel.SetImage("test/keyed25.pcx", 1);
    child->SetPosition(0, 0);
    // With the child hidden, the new surface must hold the key colour alone; a red pixel would
    // have come over from the old one.
    child->Hide();
    panel.Draw(0);
    const SurfaceHandle fresh = panel.GetComposeSurface();
    EXPECT_NE(fresh, compose);
    // The replaced surface is freed, not just dropped.
    EXPECT_EQ(_engine.Find(compose), nullptr);
    EXPECT_EQ(_engine.Find(fresh)->Pixel(0, 0), MAGENTA);
    EXPECT_EQ(_engine.Find(fresh)->Pixel(10, 10), MAGENTA);
}

TEST_F(PanelTest, APanelWithoutSizeDrawsItsChildrenStraightOntoTheScreen) {
    Panel panel;
    panel.SetPosition(300, 300); // does not move what the children draw
    Probe* child = AddProbe(panel, "a", 0, 0, 10, 10);
    child->SetImage("test/red.pcx", 1);
    child->SetPosition(40, 30); // after adding: its own screen position
    panel.Show();
    // Passed as the target to show that a panel without a size does not hand it on: the child
    // appears on the screen and this surface stays 0.
    const SurfaceHandle other = _engine.Engine().CreateSurface(50, 50);
    panel.Draw(other);
    EXPECT_EQ(panel.GetComposeSurface(), 0u);
    EXPECT_EQ(_engine.Screen().Pixel(40, 30), RED);
    // Where the child would be if the panel's position were added: 300 + 40 and 300 + 30.
    EXPECT_EQ(_engine.Screen().Pixel(340, 330), GREY);
    EXPECT_EQ(_engine.Find(other)->Pixel(40, 30), 0u);
    // The engine is shared by the tests, so a surface made here has to be given back here.
    _engine.Engine().DeleteSurface(other);
}

TEST_F(PanelTest, HiddenPanelsDrawNothing) {
    Panel panel;
    // The child is visible and has a picture; only the panel, which was never shown, keeps it from
    // being drawn.
    Probe* child = AddProbe(panel, "a", 0, 0, 10, 10);
    child->SetImage("test/red.pcx", 1);
    panel.Draw(0);
    EXPECT_TRUE(_log.empty());
    EXPECT_EQ(_engine.Screen().Pixel(0, 0), GREY);
}

TEST_F(PanelTest, RemoveAllChildrenKeepsThemAlive) {
    Panel panel;
    Widget* child = new Widget();
    child->SetSize(4, 4);
    panel.AddChild(child, "");
    panel.RemoveAllChildren();
    EXPECT_TRUE(panel.Children().empty());
    // The child's surface still exists, so the child was not destroyed with the list. From here on
    // the test owns it and deletes it.
    EXPECT_NE(_engine.Find(child->GetSurface()), nullptr);
    delete child;
}

TEST_F(PanelTest, DestroyingAPanelFreesItsChildrenAndSurfaces) {
    const size_t before = _engine.LiveSurfaces();
    {
        Panel panel;
        panel.SetSize(10, 10);
        Panel* inner = new Panel();
        inner->SetSize(5, 5);
        inner->Show();
        panel.AddChild(inner, "inner");
        Widget* leaf = new Widget();
        leaf->SetSize(3, 3);
        leaf->Show();
        inner->AddChild(leaf, "");
        panel.Show();
        panel.Draw(0);
        // Each of the three widgets has a surface of its own, and drawing gives the two panels a
        // compose surface each: 3 + 2 = 5. The leaf is a plain widget and has none.
        EXPECT_EQ(_engine.LiveSurfaces(), before + 5);
    }
    // Only the outer panel went out of scope; it freed the inner panel, which in turn freed the
    // leaf, along with all five surfaces.
    EXPECT_EQ(_engine.LiveSurfaces(), before);
}

} // namespace
