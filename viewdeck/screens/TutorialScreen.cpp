/*
 * Runs a step machine that shows the page whose index equals _step. Once a frame Update lets
 * CheckTriggers move on the steps that wait for deeds in the game, then shows either the tab or
 * the page, and hands a fresh press in the continue area to Advance. Advance moves to another step
 * or folds the page by setting _minimised; GoToStep and the tab unfold it. SetTrigger has no
 * effect before Start, and Update none until _updateEnabled is set from outside.
 */
#include "viewdeck/screens/TutorialScreen.h"

#include <cstdio>

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/screens/TutorialLayout.h"

namespace {

// The steps that go on by themselves: the triggers that must all be set, and the delay after the
// condition was first seen complete.
struct TimedStep {
    int32_t _step;
    int32_t _triggers[4];
    int32_t _triggerCount;
    float _delay;
    bool _resetPlacements;
};

// Steps missing here (0, 1, 8, 10 and 11) go on by a click in Advance. Step 7 has both ways: the
// click works from 7 pieces, the timer from 10.
constexpr TimedStep TIMED_STEPS[] = {
    {2, {1, 2, 3, 4}, 4, 1.0f, false}, {3, {5, 6, 7, 8}, 4, 1.0f, false}, {4, {9}, 1, 1.0f, false},
    {5, {10}, 1, 1.0f, false},         {6, {11}, 1, 1.0f, true},          {7, {12}, 1, 1.0f, true},
    {9, {13, 14}, 2, 0.2f, true},
};

constexpr int32_t TRIGGER_PAGE_TWO_FOLDED = 0;
constexpr int32_t TRIGGER_TEN_PIECES = 12;
constexpr int32_t TRIGGER_STOCK_BOUGHT = 15;
constexpr int32_t TRIGGER_FASTER = 16;

} // namespace

TutorialScreen::TutorialScreen() {
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    Hide();
    for (int k = 0; k < TUTORIAL_PAGE_COUNT; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, TUTORIAL_PAGE_IMAGE, k + 1);
        Button* page = new Button(this);
        AddChild(page, "");
        page->SetTransparentColour(0, 0, 255);
        page->SetImage(name, 1);
        page->SetSurfaceUpdate(1);
        page->Hide();
        _pages[k] = page;
    }
    _tab = new Button(this);
    // The tab hangs on the HudManager, not on this panel, so Update, HideTab and Finish show or
    // hide it on its own.
    g_hudManager.AddChild(_tab, "");
    _tab->SetTransparentColour(255, 0, 255);
    _tab->SetImage(TUTORIAL_TAB_IMAGE, 1);
    _tab->SetSurfaceUpdate(1);
    _tab->Hide();
    PlacePages();
}

// Every page centred on the screen, the continue area from the first page, the tab in the bar.
void TutorialScreen::PlacePages() {
    // Worked out again on each Update, so a changed screen size is picked up. On 1024 x 768 a 640
    // x 480 page lands at 192, 144.
    for (Button* page : _pages) {
        int w = 0;
        int h = 0;
        page->GetSize(&w, &h);
        page->SetPosition(int((g_screenWidth - float(w)) * 0.5f), int((g_screenHeight - float(h)) * 0.5f));
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    _pages[0]->GetPosition(&x, &y);
    _pages[0]->GetSize(&w, &h);
    // For that same page the area runs from 732, 564 to 812, 604. It serves every page, whatever
    // the page's own size.
    _hotRect[0] = x + w - CONTINUE_FROM_RIGHT;
    _hotRect[1] = y + h - CONTINUE_FROM_BOTTOM;
    _hotRect[2] = _hotRect[0] + CONTINUE_W;
    _hotRect[3] = _hotRect[1] + CONTINUE_H;
    int tabW = 0;
    int tabH = 0;
    _tab->GetSize(&tabW, &tabH);
    // Slot 4 in the spacing the shell uses for its tabs 0 to 2: a tab 100 pixels wide goes to x
    // 425.
    _tab->SetPosition(4 * tabW + TAB_LEFT, int(g_screenHeight) - TAB_FROM_BOTTOM);
}

void TutorialScreen::Start() {
    _active = 1;
    _minimised = 0;
    _step = 0;
    for (uint8_t& trigger : _triggers) {
        trigger = 0;
    }
    Show();
}

void TutorialScreen::SetTrigger(int32_t step, int32_t trigger) {
    if (_active && _step == step && trigger >= 0 && trigger < TUTORIAL_TRIGGER_COUNT) {
        _triggers[trigger] = 1;
    }
}

void TutorialScreen::HideTab() {
    _tab->Hide();
}

void TutorialScreen::Update() {
    if (!_updateEnabled || _step == TUTORIAL_FINISHED) {
        return;
    }
    // Runs before the _minimised test, so a step that completes brings up the next page in this
    // same frame.
    CheckTriggers();
    PlacePages();
    if (_minimised) {
        for (Button* page : _pages) {
            page->Hide();
        }
        _tab->Show();
        _buttonSeen = 0;
        return;
    }
    if (Widget* catalogue = g_hudManager.FindChild("encyclopedia"); catalogue && catalogue->IsVisible()) {
        catalogue->Hide();
    }
    int x = 0;
    int y = 0;
    g_hudManager.GetCursorPos(&x, &y);
    if (LeftButtonHeld) {
        // A press counts once, however long it is held, and one begun outside the area does not
        // count when dragged in. If Advance folds the page, the loop below still shows it and the
        // next Update hides it.
        if (!_buttonSeen) {
            _buttonSeen = 1;
            if (_hotRect[0] < x && x < _hotRect[2] && _hotRect[1] < y && y < _hotRect[3]) {
                Advance();
            }
        }
    } else {
        _buttonSeen = 0;
    }
    // The last page's click finishes the tutorial and hides everything; nothing is left to show.
    if (_step == TUTORIAL_FINISHED) {
        return;
    }
    _tab->Hide();
    for (int k = 0; k < TUTORIAL_PAGE_COUNT; ++k) {
        if (k == _step) {
            _pages[k]->Show();
        } else {
            _pages[k]->Hide();
        }
    }
}

void TutorialScreen::GoToStep(int32_t step) {
    _step = step;
    _minimised = 0;
    _triggerTime = 0.0f;
}

void TutorialScreen::CheckTriggers() {
    if (_step == 7 && _placements >= PLACEMENTS_TO_ADVANCE) {
        _triggers[TRIGGER_TEN_PIECES] = 1;
    }
    for (const TimedStep& timed : TIMED_STEPS) {
        if (timed._step != _step) {
            continue;
        }
        for (int k = 0; k < timed._triggerCount; ++k) {
            if (!_triggers[timed._triggers[k]]) {
                return;
            }
        }
        const float now = g_client->GetTime();
        // Zero means the delay has not begun. With the triggers complete at 40.0 and a delay of
        // 1.0, the step goes on in the first frame at 41.0 or later.
        if (_triggerTime == 0.0f) {
            _triggerTime = now;
        }
        if (now - _triggerTime >= timed._delay) {
            GoToStep(_step + 1);
            if (timed._resetPlacements) {
                _placements = 0;
            }
        }
        return;
    }
}

void TutorialScreen::Advance() {
    switch (_step) {
    case 0:
        _step = 1;
        break;
    case 1:
        // The first click folds the page and records that in the trigger; a click after it is
        // reopened leads to step 2.
        if (!_triggers[TRIGGER_PAGE_TWO_FOLDED]) {
            _minimised = 1;
            _triggers[TRIGGER_PAGE_TWO_FOLDED] = 1;
        } else {
            _step = 2;
        }
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 9:
        _minimised = 1;
        break;
    case 5:
        // Folding matters here: with the page still up, the next Update would hide the catalogue
        // again.
        _minimised = 1;
        if (EncyclopediaPanel* catalogue = g_shellServices ? g_shellServices->GetEncyclopedia() : nullptr) {
            catalogue->SelectCategory(TUTORIAL_CATEGORY, TUTORIAL_CATEGORY_X);
        }
        break;
    case 7:
        if (_placements >= PLACEMENTS_TO_CONTINUE) {
            GoToStep(8);
            _placements = 0;
        } else {
            _minimised = 1;
        }
        break;
    case 8:
        _step = 9;
        break;
    case 10:
        if (_triggers[TRIGGER_STOCK_BOUGHT] && _triggers[TRIGGER_FASTER]) {
            GoToStep(11);
            _placements = 0;
        } else {
            _minimised = 1;
        }
        break;
    case 11:
        Finish();
        break;
    default:
        break;
    }
}

void TutorialScreen::Finish() {
    // Update returns early from now on, so the tab and the pages have to be hidden here.
    _step = TUTORIAL_FINISHED;
    _minimised = 1;
    _tab->Hide();
    for (Button* page : _pages) {
        page->Hide();
    }
    if (g_shellServices) {
        g_shellServices->SetCompleted(0, 1);
        g_shellServices->WriteMissionProgress();
    }
}

void TutorialScreen::OnCommand(Button* sender) {
    Widget* menu = g_hudManager.FindChild("runtimemenu");
    // While the run-time menu is open the tab is ignored and the page stays folded.
    if (menu && menu->IsVisible()) {
        return;
    }
    if (sender == _tab) {
        _minimised = 0;
    }
}
