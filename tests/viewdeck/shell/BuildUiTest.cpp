// The interface the shell builds and what its frame does with it: the registration names, the
// bottom bar, the commands that open screens, the game's bar under the menus, and the tutorial's
// triggers that input, commands and clicks set.
#include "tests/viewdeck/shell/ShellFixture.h"
#include "viewdeck/hud/Panel.h"
#include "viewdeck/screens/CashDisplay.h"
#include "viewdeck/screens/CategoryTab.h"
#include "viewdeck/screens/CreditsScreen.h"
#include "viewdeck/screens/DialogBox.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/screens/LevelMenu.h"
#include "viewdeck/screens/LoadDialog.h"
#include "viewdeck/screens/MessageLine.h"
#include "viewdeck/screens/RuntimeMenu.h"
#include "viewdeck/screens/SelectedItemPanel.h"
#include "viewdeck/screens/SettingsScreen.h"
#include "viewdeck/screens/TutorialScreen.h"

using engine::ByteMessage;

namespace {

// Checks the widgets the shell builds and how commands, input and server messages move them,
// through the shell's services and the messages it sends. Commands go straight to the engine shell
// and act at once, while mouse and key changes show their effect after a frame has run. Tests of
// the game itself call Enter first, since the bottom bar and the run-time menu belong to the world
// and not to the menus. Message counts are taken after ClearSent, so that earlier frames do not
// add to them. The second fixture sets the tutorial to a step by writing its fields and then reads
// back which triggers were set.
class BuildUiTest : public ShellFixture {
protected:
    std::pair<int, int> Position(WidgetInterface* widget) {
        int x = 0, y = 0;
        widget->GetPosition(&x, &y);
        return {x, y};
    }
    // Reads the newest input report, so a frame must have run since the input changed; otherwise
    // this is still the earlier state.
    uint32_t LastBits() { return LastSent(MSG_INPUT_STATE).ReadDWord(); }
    WidgetInterface* RuntimeMenuWidget() { return _services->GetRuntimeMenu(); }
};

TEST_F(BuildUiTest, EveryScreenIsRegisteredUnderItsNameOnceThoughStartUpComesTwice) {
    Panel* hud = _shell->HudRoot();
    // The pointers are taken once, before the loop. In the second round they are compared with
    // what the root finds after another start-up, so a widget built again under the same name
    // would show as a different pointer.
    const std::pair<const char*, Widget*> screens[] = {
        {"encyclopedia", _services->GetEncyclopedia()},
        {"selecteditem", _services->GetSelectedItem()},
        {"mainmenu", _services->GetMainMenu()},
        {"runtimemenu", _services->GetRuntimeMenu()},
        {"levelmenu", _services->GetLevelMenu()},
        {"credits", _services->GetCredits()},
        {"settings", _services->GetSettings()},
        {"tutorial", _services->GetTutorial()},
        {"cash", _services->GetCashDisplay()},
        {"version", _shell->VersionText()},
        {"MessageBox", _services->GetMessageLine()},
        {"LoadDialog", _services->GetLoadDialog()},
        {"zDialogBox", _services->GetDialogBox()},
        {"TrackTab", _shell->TrackTab()},
        {"TrainTab", _shell->TrainTab()},
        {"MiscTab", _shell->MiscTab()},
    };
    RenderModeRecord mode = _session.Client().CurrentMode();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& [name, widget] : screens) {
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_EQ(hud->FindChild(name), widget) << name;
        }
        // The text box is a child of the cash display, not of the root, so it is looked up there.
        EXPECT_EQ(static_cast<Panel*>(_services->GetCashDisplay())->FindChild("cashTextBox"),
                  static_cast<Widget*>(_services->GetCashDisplay()->CashTextBox()));
        // Start-up comes again at the end of each round. The second round checks the names after
        // the first repeat, and the checks below the loop follow the second.
        _engineShell->OnEngineReady(&mode, nullptr);
    }
    EXPECT_EQ(_shell->TrackTab()->Category(), "Tracks");
    EXPECT_EQ(_shell->TrainTab()->Category(), "Trains");
    EXPECT_EQ(_shell->MiscTab()->Category(), "Misc");
    EXPECT_FALSE(static_cast<WidgetInterface*>(_shell->VersionText())->IsVisible());
    // The tutorial is ready to be updated but is not running until something makes it active.
    EXPECT_EQ(_services->GetTutorial()->_updateEnabled, 1);
    EXPECT_EQ(_services->GetTutorial()->_active, 0);
}

TEST_F(BuildUiTest, TheBottomBarSitsAlongTheBottomOfTheScreen) {
    int tabWidth = 0, tabHeight = 0;
    static_cast<WidgetInterface*>(_shell->TrackTab())->GetSize(&tabWidth, &tabHeight);
    // With a width of zero the three tabs would all be expected at x = 25, and the places below
    // would say nothing about their order.
    ASSERT_GT(tabWidth, 0) << "the tab pictures are part of the game";
    EXPECT_EQ(Position(_shell->TrackTab()), std::pair(25, 450));
    EXPECT_EQ(Position(_shell->TrainTab()), std::pair(25 + tabWidth, 450));
    EXPECT_EQ(Position(_shell->MiscTab()), std::pair(25 + 2 * tabWidth, 450));
    WidgetInterface* cash = _services->GetCashDisplay();
    // With its size of 100 x 25 the display ends at (630, 470), 10 pixels from the right and
    // bottom edges of a 640 x 480 screen.
    EXPECT_EQ(Position(cash), std::pair(530, 445));
    int w = 0, h = 0;
    cash->GetSize(&w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(100, 25));
    EXPECT_FLOAT_EQ(cash->GetAlpha(), 0.5f);
}

TEST_F(BuildUiTest, TheMenusHideTheGamesBarAndStopTheTick) {
    Enter();
    EXPECT_TRUE(static_cast<WidgetInterface*>(_shell->TrackTab())->IsVisible());
    EXPECT_TRUE(static_cast<WidgetInterface*>(_services->GetCashDisplay())->IsVisible());

    // This just marks the credits to be shown; the frames that follow bring them up and hide the
    // game's bar.
    _services->GetCredits()->SetShowPending(1);
    _session.Frames(2);
    ASSERT_TRUE(static_cast<WidgetInterface*>(_services->GetCredits())->IsVisible());
    for (Widget* bar :
         std::initializer_list<Widget*>{_shell->TrackTab(), _shell->TrainTab(), _shell->MiscTab(),
                                        _services->GetCashDisplay(), _services->GetSelectedItem()}) {
        EXPECT_FALSE(static_cast<WidgetInterface*>(bar)->IsVisible());
    }
    _session.ClearSent();
    _session.Frames(3);
    EXPECT_TRUE(_session.SentOf(MSG_FRAME_TICK).empty());
    // One report for each of the three frames, while the tick stays silent for as long as a menu
    // is up.
    EXPECT_EQ(_session.SentOf(MSG_INPUT_STATE).size(), 3u); // the menus report the input too

    static_cast<WidgetInterface*>(_services->GetCredits())->Hide();
    // Cleared after the credits are hidden, so the two ticks counted below belong to the two
    // frames run here.
    _session.ClearSent();
    _session.Frames(2);
    EXPECT_TRUE(static_cast<WidgetInterface*>(_shell->TrackTab())->IsVisible());
    EXPECT_EQ(_session.SentOf(MSG_FRAME_TICK).size(), 2u);
}

TEST_F(BuildUiTest, TheRuntimeMenuOpensOnlyInTheGameAndStopsMovementAndScrolling) {
    // In the menus (the game's bar hidden) the command does nothing.
    _engineShell->OnCommandOn(50);
    EXPECT_FALSE(RuntimeMenuWidget()->IsVisible());

    Enter();
    _engineShell->OnCommandOn(50);
    ASSERT_TRUE(RuntimeMenuWidget()->IsVisible());
    const float yaw = _shell->Yaw();
    // The cursor at the left edge and a held movement key would turn the view and set an input bit
    // if the menu did not hold both back.
    _session.MouseMove(2, 240);
    _session.KeyDown(_session.KeyFor(1));
    _session.Frames(2);
    EXPECT_EQ(LastBits(), 0u);
    EXPECT_EQ(_shell->Yaw(), yaw);
    _engineShell->OnCommandOn(50);
    EXPECT_FALSE(RuntimeMenuWidget()->IsVisible());
    _session.Frames(1);
    // The key and the cursor have not moved since the menu was open, so closing it is enough for
    // both to work again in the next frame. Command 1 reports as bit value 1, and the left edge
    // lowers the yaw.
    EXPECT_EQ(LastBits(), 1u);
    EXPECT_LT(_shell->Yaw(), yaw);
    _session.KeyUp(_session.KeyFor(1));
}

TEST_F(BuildUiTest, TheCatalogueAndLoadCommands) {
    Enter();
    WidgetInterface* catalogue = _services->GetEncyclopedia();
    // Command 51 is a toggle: the first call opens the catalogue on the trains, the second closes
    // it.
    _engineShell->OnCommandOn(51);
    ASSERT_TRUE(catalogue->IsVisible());
    EXPECT_EQ(Position(catalogue).first, 15);
    EXPECT_EQ(_services->GetEncyclopedia()->List()->_category, CATALOG_TRAINS);
    _engineShell->OnCommandOn(51);
    EXPECT_FALSE(catalogue->IsVisible());

    // Set before the command, because the dialog takes the landscape and the building mode when it
    // opens. Its mode of 1 is the free-build flag, and _fromMenus stays 0 because the game opened
    // it.
    _services->SetLandscape(4);
    _services->SetFreeBuild(1);
    _engineShell->OnCommandOn(55);
    LoadDialog* load = _services->GetLoadDialog();
    EXPECT_TRUE(static_cast<WidgetInterface*>(load)->IsVisible());
    EXPECT_EQ(load->_landscape, 4);
    EXPECT_EQ(load->_mode, 1);
    EXPECT_EQ(load->_fromMenus, 0);
}

TEST_F(BuildUiTest, NoticesReachTheMessageLineAndTheSavedNoticeOpensTheDialog) {
    Enter();
    Receive(MSG_NOTICE, [](ByteMessage& m) { m.WriteWord(30); });
    EXPECT_EQ(_services->GetMessageLine()->CurrentTextBox()->GetText(),
              "You do not have enough money to place that!");
    Receive(MSG_NOTICE, [](ByteMessage& m) { m.WriteWord(77); });
    EXPECT_TRUE(static_cast<WidgetInterface*>(_services->GetDialogBox())->IsVisible());
    // The text of notice 30 was on the line a moment ago, so an empty line shows that notice 77
    // clears it as well as opening the dialog.
    EXPECT_EQ(_services->GetMessageLine()->CurrentTextBox()->GetText(), "");
}

class TutorialTriggerTest : public ShellFixture {
protected:
    TutorialScreen* Tutorial() { return _services->GetTutorial(); }
    // The tutorial running at a step, its page folded away so that the player can act.
    void AtStep(int32_t step) {
        // Writing the fields jumps straight to the step without playing the ones before. The
        // triggers are cleared last, so Set reports just what happens from here on.
        Tutorial()->_active = 1;
        Tutorial()->_step = step;
        Tutorial()->_minimised = 1;
        std::fill(std::begin(Tutorial()->_triggers), std::end(Tutorial()->_triggers), 0);
    }
    // The numbers come out in ascending order whatever order the triggers were set in, so expected
    // lists must be sorted the same way.
    std::vector<int> Set() {
        std::vector<int> set;
        for (int i = 0; i < TUTORIAL_TRIGGER_COUNT; ++i) {
            if (Tutorial()->_triggers[i]) {
                set.push_back(i);
            }
        }
        return set;
    }
};

TEST_F(TutorialTriggerTest, ScrollingMovingAndTheCommandsSetTheirTriggersAtTheirStepsOnly) {
    Enter();
    AtStep(2);
    // One point within three pixels of each edge: left, right, top, bottom. The bottom point is at
    // x = 400 because the tutorial keeps the bottom edge from tilting the view further left, up to
    // x = 358.
    for (auto [x, y] : {std::pair{2, 240}, std::pair{637, 240}, std::pair{400, 2}, std::pair{400, 477}}) {
        _session.MouseMove(x, y);
        _session.Frames(1);
    }
    EXPECT_EQ(Set(), (std::vector<int>{1, 2, 3, 4}));

    _session.MouseMove(320, 240);
    AtStep(3);
    for (int command = 1; command <= 4; ++command) {
        // The key is held over a whole frame, since a press and release between two frames would
        // not be seen in the input state.
        _session.KeyDown(_session.KeyFor(command));
        _session.Frames(1);
        _session.KeyUp(_session.KeyFor(command));
    }
    _session.Frames(1);
    EXPECT_EQ(Set(), (std::vector<int>{5, 6, 7, 8}));

    AtStep(10);
    _engineShell->OnCommandOn(10);
    EXPECT_EQ(Set(), std::vector<int>{16});
    AtStep(4); // not the step for it
    _engineShell->OnCommandOn(10);
    EXPECT_TRUE(Set().empty());

    AtStep(9);
    _engineShell->OnCommandOn(50);
    EXPECT_EQ(Set(), std::vector<int>{13});
    // AtStep is not called in between, so trigger 13 from opening the menu is still set when
    // closing it adds 14.
    _engineShell->OnCommandOn(50);
    EXPECT_EQ(Set(), (std::vector<int>{13, 14}));
}

TEST_F(TutorialTriggerTest, TheTutorialsTabKeepsTheBottomEdgeFromTilting) {
    Enter();
    AtStep(5);
    const float pitch = _shell->Pitch();
    // The last column that belongs to the tutorial's tab; one pixel further right, the same height
    // tilts the view by 0.02 in one frame.
    _session.MouseMove(358, 470);
    _session.Frames(1);
    EXPECT_EQ(_shell->Pitch(), pitch);
    _session.MouseMove(359, 470);
    _session.Frames(1);
    EXPECT_FLOAT_EQ(_shell->Pitch(), pitch + 0.02f);
}

TEST_F(TutorialTriggerTest, APageUpStopsInputAndClicksInTheWorld) {
    Enter();
    AtStep(5);
    // AtStep folded the page away, so it is unfolded and shown again here to cover the view.
    Tutorial()->_minimised = 0;
    static_cast<WidgetInterface*>(Tutorial())->Show();
    _session.MouseMove(2, 240);
    _session.KeyDown(_session.KeyFor(2));
    // Taken after the input is given but before a frame runs, so any turn made by the left edge
    // would show as a difference.
    const float yaw = _shell->Yaw();
    _session.Frames(2);
    EXPECT_EQ(LastSent(MSG_INPUT_STATE).ReadDWord(), 0u);
    EXPECT_EQ(_shell->Yaw(), yaw);
    _session.KeyUp(_session.KeyFor(2));
}

} // namespace
