// What the screens may ask of the client shell: the game state it keeps (money, landscape and
// mode, completed missions, placement mode, the pending layout load), its operations (start a
// landscape, the progress file, the save and load requests) and the other screens it built.
// Screens never include the shell itself; they call these through the one module-wide pointer
// kept in ModuleValues. Every screen accessor returns nullptr until the shell has built it.
#pragma once

#include <cstdint>

class CashDisplay;
class CategoryTab;
class CreditsScreen;
class DialogBox;
class EncyclopediaPanel;
class LevelMenu;
class LoadDialog;
class MainMenu;
class MessageLine;
class RuntimeMenu;
class SelectedItemPanel;
class SettingsScreen;
class TutorialScreen;

// Placement modes of the 3-D view's clicks, set by the build catalogue.
constexpr int32_t PLACEMENT_NONE = -1;
constexpr int32_t PLACEMENT_ROLLING_STOCK = 0;
constexpr int32_t PLACEMENT_TRACK = 1;

// Landscapes whose completed flag the shell keeps (index 0 the tutorial, 1-12 the missions).
constexpr int32_t COMPLETED_FLAG_COUNT = 41;

class ShellServices {
public:
    // --- The screens the shell built ------------------------------------------------------
    virtual EncyclopediaPanel* GetEncyclopedia() = 0;
    virtual MainMenu* GetMainMenu() = 0;
    virtual LevelMenu* GetLevelMenu() = 0;
    virtual CreditsScreen* GetCredits() = 0;
    virtual RuntimeMenu* GetRuntimeMenu() = 0;
    virtual CashDisplay* GetCashDisplay() = 0;
    virtual SettingsScreen* GetSettings() = 0;
    virtual TutorialScreen* GetTutorial() = 0;
    virtual SelectedItemPanel* GetSelectedItem() = 0;
    virtual LoadDialog* GetLoadDialog() = 0;
    virtual DialogBox* GetDialogBox() = 0;
    virtual MessageLine* GetMessageLine() = 0;

    // --- Game state ------------------------------------------------------------------------
    // The player's money in dollars; UNLIMITED_CASH (99999) means unlimited.
    virtual float GetCash() = 0;
    virtual void SetCash(float cash) = 0;
    // 0 the tutorial, 1-12 a mission, 1-6 a free-build landscape.
    virtual int32_t GetLandscape() = 0;
    virtual void SetLandscape(int32_t landscape) = 0;
    // 1 for a free build or the tutorial, 0 for a mission.
    virtual uint8_t GetFreeBuild() = 0;
    virtual void SetFreeBuild(uint8_t freeBuild) = 0;
    // A layout to load right after the next landscape start (pending 0 and "" drop it).
    virtual void SetPendingLoad(uint8_t pending, const char* path) = 0;
    // PLACEMENT_NONE, PLACEMENT_ROLLING_STOCK or PLACEMENT_TRACK.
    virtual int32_t GetPlacementMode() = 0;
    virtual void SetPlacementMode(int32_t mode) = 0;
    // Completed flags by landscape index; indices outside 0-40 read 0 and are not stored.
    virtual uint8_t IsCompleted(int32_t landscape) = 0;
    virtual void SetCompleted(int32_t landscape, uint8_t completed) = 0;

    // --- Operations ------------------------------------------------------------------------
    // Requests the landscape's world and tells the server the settings, the pending load and
    // the base height. False when the engine refused the start (a missing world): nothing was
    // sent and the caller's menu stays.
    virtual bool StartLandscape(const char* worldFile) = 0;
    // "../scripts/mission.usr": the completed flags, read and written.
    virtual void ReadMissionProgress() = 0;
    virtual void WriteMissionProgress() = 0;
    // Asks the server to save the layout under a name made from the local time, or to load one.
    virtual void RequestSaveLayout() = 0;
    virtual void RequestLoadLayout(const char* path) = 0;
    // Sets the tutorial's trigger when the tutorial runs and is at that step; nothing otherwise.
    virtual void SetTutorialTrigger(int32_t step, int32_t trigger) = 0;
    // The main menu's state; 6 brings the main menu back at its next update.
    virtual void SetMainMenuState(int32_t state) = 0;

protected:
    virtual ~ShellServices() = default;
};
