// The tutorial as a new player goes through it in the installed game: entry 0 of the level menu,
// its twelve pages one after another, each done as the page asks with mouse and keys only (the
// continue mark, the folded page and its tab, the four screen edges, the four movement keys, the
// Tracks tab, the 10 inch straight, a loop laid piece by piece, the run-time menu, a train made
// faster), to the completed stamp on entry 0 and the progress file that records it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "object/track/TrackTypes.h"
#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/PlayScript.h"
#include "tests/e2e/PlayerActions.h"
#include "tests/e2e/ViewGeometry.h"
#include "tests/worlds/LoopPlanner.h"

using media::Surface;

namespace {

constexpr int PAGE_KEY = 0x0000FF;
constexpr int TAB_KEY = 0xFF00FF;
// The tutorial landscape's baseboard lies at height 0 round the player's place.
constexpr float TUTORIAL_GROUND = 0.0f;
// The pieces the seventh page's continue mark needs, and those after which it goes on by itself.
constexpr int PIECES_TO_CONTINUE = 7;
constexpr int PIECES_TO_GO_ON = 10;

// The tutorial's pages and tab where the game draws them: every page centred, its continue mark in
// the 80 x 40 area 20 pixels in from the first page's bottom-right corner, the tab right of the
// catalogue tabs with a tab's room between.
class TutorialPages {
public:
    explicit TutorialPages(Screen& screen) : _screen(screen) {}

    static std::string Name(int page) { return "hud/tutorials/tutorial_" + std::to_string(page) + ".pcx"; }
    std::pair<int, int> PageAt(int page) {
        const Surface& p = _screen.Picture(Name(page));
        return {(_screen.W() - p.Width()) / 2, (_screen.H() - p.Height()) / 2};
    }
    // The middle of the continue area, which is strict at its bounds.
    std::pair<int, int> Continue() {
        const Surface& first = _screen.Picture(Name(1));
        auto [x, y] = PageAt(1);
        return {x + first.Width() - 100 + 40, y + first.Height() - 60 + 20};
    }
    std::pair<int, int> TabAt() {
        const Surface& tab = _screen.Picture("hud/tabtut.pcx");
        return {4 * tab.Width() + 25, _screen.H() - 30};
    }
    std::pair<int, int> Tab() {
        const Surface& tab = _screen.Picture("hud/tabtut.pcx");
        auto [x, y] = TabAt();
        return {x + tab.Width() / 2, y + tab.Height() / 2};
    }

    double PageShown(const Surface& shot, int page) {
        auto [x, y] = PageAt(page);
        return PictureShown(shot, _screen.Picture(Name(page)), x, y, 3, PAGE_KEY);
    }
    double TabShown(const Surface& shot) {
        auto [x, y] = TabAt();
        return PictureShown(shot, _screen.Picture("hud/tabtut.pcx"), x, y, 2, TAB_KEY);
    }

    // The page is up, over the view, and its tab is hidden.
    ShotCheck Shows(int page) {
        return [this, page](const Surface& shot) {
            const double shown = PageShown(shot, page), tab = TabShown(shot);
            if (shown < 0.9) {
                return "page " + std::to_string(page) + " shows on only " + Percent(shown) + " of its place";
            }
            return tab < 0.5 ? std::string() : "the tutorial tab shows beside page " + std::to_string(page);
        };
    }
    // The page is folded away: only the tab shows.
    ShotCheck Folded(int page) {
        return [this, page](const Surface& shot) {
            const double shown = PageShown(shot, page), tab = TabShown(shot);
            if (shown > 0.3) {
                return "page " + std::to_string(page) + " is still up (" + Percent(shown) + ")";
            }
            return tab > 0.8 ? std::string()
                             : "the tutorial tab shows on only " + Percent(tab) + " of its place";
        };
    }
    // Neither a page nor the tab.
    ShotCheck Gone() {
        return [this](const Surface& shot) {
            for (int page = 1; page <= 12; ++page) {
                if (PageShown(shot, page) > 0.3) {
                    return "page " + std::to_string(page) + " is still up";
                }
            }
            return TabShown(shot) < 0.5 ? std::string() : std::string("the tutorial tab still shows");
        };
    }

private:
    Screen& _screen;
};

// The tutorial's loop round the player's place: the 10 inch straight the sixth page asks for, two
// half curves and three curves round one end, a straight back and four curves round the other end,
// which close the loop onto the first straight. Eleven pieces: one for the seventh page and ten for
// the eighth, which goes on by itself after ten.
void PlanTutorialLoop(LoopPlanner& planner) {
    TrackPiece* first = planner.Seed(TRACK_STRAIGHT_10, LoopPlanner::CornerWidth(), 0.0f);
    TrackPiece* end = planner.ExtendRun(first, 1, TRACK_HALF_CURVE, 2);
    end = planner.ExtendRun(end, 1, TRACK_CURVE, 3);
    end = planner.Extend(end, 1, TRACK_STRAIGHT_10);
    planner.ExtendRun(end, 1, TRACK_CURVE, 4);
}

TEST_F(PlayThrough, TutorialAllTwelvePagesToTheCompletedStamp) {
    Screen screen(_game, 640, 480);
    TutorialPages pages(screen);
    ASSERT_GT(screen.Picture(TutorialPages::Name(1)).Width(), 0) << "the tutorial's pages are installed";
    const auto [continueX, continueY] = pages.Continue();
    const auto [tabX, tabY] = pages.Tab();
    // The 3-D view between the interface's edges, where the view and the track show.
    const PixelRect world{40, 70, screen.W() - 200, screen.H() - 115};

    LoopPlanner planner(TUTORIAL_GROUND);
    planner.SetClickFilter(ClientAccepts(planner, screen));
    PlanTutorialLoop(planner);
    ASSERT_FALSE(planner.Failed()) << planner.Error();
    ASSERT_TRUE(planner.Closed());
    ASSERT_EQ(int(planner.Clicks().size()), 1 + PIECES_TO_GO_ON);

    PlayScript script;
    ReachMainMenu(script, screen);
    OpenMission(script, screen, 0);
    script.Step("the tutorial is started");
    StartEntry(script, screen);
    script.Frames(20);
    PlayerView view(script, screen, TUTORIAL_BOTTOM_SCROLL_FROM);
    view.Rest();
    script.Shot("page01.png", pages.Shows(1));

    script.Step("page 1 goes on at its continue mark");
    script.Press(continueX, continueY);
    script.Shot("page02.png", pages.Shows(2));

    script.Step("page 2 folds into the tab and comes back from it");
    script.Press(continueX, continueY);
    view.Rest();
    script.Shot("page02-folded.png", pages.Folded(2));
    script.Press(tabX, tabY);
    view.Rest();
    script.Shot("page02-back.png", pages.Shows(2));
    script.Press(continueX, continueY);
    script.Shot("page03.png", pages.Shows(3));

    script.Step("the view is scrolled at the four edges");
    script.Press(continueX, continueY);
    view.Rest();
    script.Shot("page03-folded.png", pages.Folded(3));
    view.Scroll(-1, 0, 10);
    view.Scroll(1, 0, 10);
    view.Scroll(0, -1, 10);
    view.Scroll(0, 1, 10);
    script.Frames(50);
    script.Shot("page04.png", pages.Shows(4));

    script.Step("the four movement keys are held");
    script.Press(continueX, continueY);
    view.Rest();
    script.Shot("standing.png", pages.Folded(4));
    // Forward and back, right and left for the same time: the body comes back to its place, and
    // the clicks planned from there still hold.
    const char* keys[] = {"W", "S", "D", "A"};
    for (int k = 0; k < 4; ++k) {
        script.Hold(keys[k], 8);
        if (k == 0) {
            script.Shot("moved.png", [this, world](const Surface& shot) {
                std::optional<Surface> before = _game.Screenshot("standing.png");
                const double moved = before ? ShareChanged(shot, *before, world) : 0.0;
                return moved > 0.004 ? "" : "the view did not move forward (" + Percent(moved) + " changed)";
            });
        }
        script.Frames(k == 3 ? 30 : 40);
    }
    script.Shot("back.png", [this, world](const Surface& shot) {
        std::optional<Surface> before = _game.Screenshot("standing.png");
        if (!before) {
            return std::string("no screenshot from before the moves");
        }
        const double moved = ShareChanged(shot, *before, world);
        return moved < 0.002
                   ? ""
                   : "the body is not back at its place (" + Percent(moved) + " of the view differs)";
    });
    script.Frames(30);
    script.Shot("page05.png", pages.Shows(5));

    script.Step("the catalogue is opened at the Tracks tab");
    Catalogue catalogue(script, screen, view);
    script.Press(continueX, continueY);
    catalogue.Open(0);
    const Surface& panel = screen.Picture("hud/encyc_background.pcx");
    const int panelY = screen.H() - panel.Height() - 30;
    // The catalogue is drawn see-through over the view: its place differs from the view alone.
    auto catalogueAt = [this, &panel, panelY](int x) -> ShotCheck {
        return [this, &panel, panelY, x](const Surface& shot) {
            std::optional<Surface> alone = _game.Screenshot("back.png");
            const double shown =
                alone ? ShareChanged(shot, *alone, PixelRect{x, panelY, panel.Width(), panel.Height()}) : 0.0;
            return shown > 0.5 ? ""
                               : "no catalogue at x " + std::to_string(x) + " (" + Percent(shown) + " drawn)";
        };
    };
    script.Shot("tracks.png", catalogueAt(25));
    view.Rest();
    script.Frames(55);
    script.Shot("page06.png", pages.Shows(6));

    script.Step("the 10 inch straight is picked in the catalogue the page opens");
    script.Press(continueX, continueY);
    view.Rest();
    // The page opens the catalogue on its Tracks list, a little left of the tab.
    script.Shot("page06-catalogue.png", catalogueAt(15));
    script.Press(15 + 23 + 43, panelY + 53 + 29);
    view.Rest();
    script.Frames(55);
    script.Shot("page07.png", pages.Shows(7));

    // The tutorial has chosen the 10" straight through the catalogue's page above.
    int32_t chosen = TRACK_STRAIGHT_10;
    auto lay = [&](size_t from, size_t to) {
        ASSERT_TRUE(LayPieces(script, view, catalogue, planner, from, to, chosen));
    };

    script.Step("the first piece is laid");
    script.Press(continueX, continueY);
    view.TiltDown();
    lay(0, 1);
    ASSERT_FALSE(HasFatalFailure());
    script.Frames(55);
    script.Shot("page08.png", pages.Shows(8));

    script.Press(continueX, continueY);
    lay(1, 1 + PIECES_TO_CONTINUE);
    ASSERT_FALSE(HasFatalFailure());
    script.Step("seven pieces are laid and the page stays folded");
    script.Frames(60);
    script.Shot("seven.png", pages.Folded(8));
    lay(1 + PIECES_TO_CONTINUE, 1 + PIECES_TO_GO_ON);
    ASSERT_FALSE(HasFatalFailure());
    const float loopYaw = view.Geometry().Yaw();
    script.Step("after ten pieces the next page comes by itself");
    script.Frames(55);
    script.Shot("page09.png", pages.Shows(9));

    script.Press(continueX, continueY);
    script.Shot("page10.png", pages.Shows(10));

    script.Step("the run-time menu is opened and closed");
    script.Press(continueX, continueY);
    view.Rest();
    script.Shot("loop.png", pages.Folded(10));
    script.Key("Escape");
    script.Frames(3);
    script.Shot("runtime-menu.png", [this, &screen](const Surface& shot) {
        // The menu is drawn see-through over the whole screen.
        std::optional<Surface> alone = _game.Screenshot("loop.png");
        const double shown =
            alone ? ShareChanged(shot, *alone, PixelRect{0, 0, screen.W(), screen.H()}) : 0.0;
        return shown > 0.6 ? "" : "the run-time menu covers only " + Percent(shown) + " of the screen";
    });
    script.Key("Escape");
    script.Frames(15);
    script.Shot("page11.png", pages.Shows(11));

    script.Step("an engine is put on the track and made faster");
    script.Press(continueX, continueY);
    catalogue.Choose(1, 0);
    const Vector3 firstPiece = planner.Clicks().front()._position;
    view.Face(firstPiece);
    std::optional<ScreenPoint> onTrack = view.Aim(firstPiece);
    ASSERT_TRUE(onTrack) << "the first piece cannot be clicked";
    script.Click(onTrack->_x, onTrack->_y);
    script.Frames(40);
    for (int i = 0; i < 5; ++i) {
        script.Command(10);
    }
    view.FaceYaw(loopYaw);
    script.Seconds(2.0);
    script.Shot("train.png", [](const Surface&) { return std::string(); });
    script.Seconds(1.0);
    script.Shot("train-later.png", [this, world](const Surface& shot) {
        std::optional<Surface> earlier = _game.Screenshot("train.png");
        const double moved = earlier ? ShareChanged(shot, *earlier, world) : 0.0;
        return moved > 0.002 ? "" : "nothing moved on the track in a second (" + Percent(moved) + " changed)";
    });
    script.Press(tabX, tabY);
    view.Rest();
    script.Press(continueX, continueY);
    script.Shot("page12.png", pages.Shows(12));

    script.Step("the last page finishes the tutorial");
    script.Press(continueX, continueY);
    view.Rest();
    script.Shot("finished.png", pages.Gone());

    script.Step("the game is left from the run-time menu");
    LeaveFromRuntimeMenu(script, screen);
    script.Frames(20);
    OpenMission(script, screen, 0);
    script.Shot("stamped.png", [&screen](const Surface& shot) {
        const double stamp = PictureShown(shot, screen.Picture("hud/complete.pcx"), screen.OX() + 223,
                                          screen.OY() + 40, 2, 0xFF00FF);
        return stamp > 0.9 ? "" : "the completed stamp shows on only " + Percent(stamp) + " of the tutorial";
    });
    script.Quit();

    ASSERT_EQ(_game.Play(script.Text()), 0) << _game.Output();
    EXPECT_TRUE(script.Verify(_game, "tutorial"));
    const std::string progress = _game.Read("scripts/mission.usr").value_or("");
    EXPECT_EQ(Lines(progress, 0, 1).substr(0, 1), "1") << "the tutorial is marked completed:\n" << progress;
}

} // namespace
