// The tutorial's twelve instruction pages over the tutorial landscape: a step machine (steps 0-11,
// 12 finished) driven by clicks in a page's continue area and by trigger flags that the rest of
// the client sets while the tutorial runs. A page folds away behind a tab in the bottom bar while
// the player does what it asks, and comes back by itself once the game has seen it done.
#pragma once

#include <cstdint>

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"

constexpr int32_t TUTORIAL_PAGE_COUNT = 12;
constexpr int32_t TUTORIAL_FINISHED = 12;
constexpr int32_t TUTORIAL_TRIGGER_COUNT = 20;

class TutorialScreen : public Panel, public CommandListener {
public:
    TutorialScreen();

    // Entry 0 started: active at step 0, every trigger cleared, the first page up.
    void Start();
    // Every frame while active.
    void Update();
    void CheckTriggers();
    // A click in the continue area of the page shown.
    void Advance();
    // The reopen tab.
    void OnCommand(Button* sender) override;
    void HideTab();
    // Sets the trigger when the tutorial is active at that step; nothing otherwise.
    void SetTrigger(int32_t step, int32_t trigger);

    Button* _pages[TUTORIAL_PAGE_COUNT] = {};
    Button* _tab = nullptr;
    uint8_t _active = 0;
    int32_t _step = 0;
    uint8_t _minimised = 0;
    uint8_t _updateEnabled = 0;
    uint8_t _buttonSeen = 0;
    uint8_t _triggers[TUTORIAL_TRIGGER_COUNT] = {};
    float _triggerTime = 0.0f;
    int32_t _hotRect[4] = {}; // left, top, right, bottom (screen)
    int32_t _placements = 0;

private:
    void PlacePages();
    void GoToStep(int32_t step);
    void Finish();
};
