// The screen on which the player chooses what to play: the tutorial or one of the twelve missions,
// or in free-build mode one of six landscapes with unlimited funds. It shows the entry's picture
// (stamped when the entry was completed), title and description, steps through the entries,
// starts one, or opens the saved layouts of the entry.
#pragma once

#include <cstdint>

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"
#include "viewdeck/screens/MissionList.h"

class LevelMenu : public Panel, public CommandListener {
public:
    LevelMenu();
    ~LevelMenu() override; // the stamp is no child: deleted here

    // Asked by the main menu: the next frame shows the menu at entry 0 (missions) or at landscape
    // 1 (free build).
    void Open(uint8_t freeBuild);
    // While _refreshPending is set: shows the menu and the entry.
    void Refresh();
    void SetTexts(const char* title, const char* description);
    void OnCommand(Button* sender) override;
    // Starts the entry shown: the mission log, the money, the world; the menu closes.
    void StartMission();
    void Close();
    void ReadMissions();
    void WriteMissionLog(int32_t index, bool freeBuildOrTutorial);

    const MissionRecord& Mission(int index) const { return _missions[index]; }

    uint8_t _refreshPending = 0;
    int32_t _index = 0;
    Button* _picture = nullptr;
    Button* _title = nullptr;
    Button* _description = nullptr;
    Button* _previousButton = nullptr;
    Button* _stamp = nullptr;
    Button* _nextButton = nullptr;
    Button* _startButton = nullptr;
    Button* _loadButton = nullptr;
    Button* _backButton = nullptr;
    uint8_t _swallowNext = 0;
    uint8_t _freeBuild = 0;
    uint8_t _textsDirty = 0;
    MissionRecord _missions[MISSION_COUNT];

private:
    Button* AddButton(const char* image, int x, int y);
    void SetEntryTexts();
};
