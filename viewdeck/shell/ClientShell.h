// The client shell the engine runs: it keeps the client's game state (money, landscape and mode,
// completed missions, view angles, placement mode), builds the interface once, turns commands
// into messages to the server, routes the server's messages, and runs the frame: screens, input
// report, picking in the 3-D view, smoke and rendering.
#pragma once

#include <cstdint>

#include "engine/sdk/ClientRecords.h"
#include "engine/sdk/ClientShellBase.h"
#include "viewdeck/camera/CameraManager.h"
#include "viewdeck/hud/ShellServices.h"

class Panel;
class TextBox;
struct EdgeScroll;

// The ground heights of a landscape, chosen by its world file.
struct LandscapeHeights {
    float _minPlaceHeight = -100000.0f; // lowest height that counts for picking
    float _baseHeight = 0.0f;           // base ground height
};
LandscapeHeights HeightsForWorld(const char* worldFile);

class ClientShell : public ClientShellBase, public ShellServices {
public:
    ClientShell();
    ~ClientShell() override;
    ClientShell(const ClientShell&) = delete;
    ClientShell& operator=(const ClientShell&) = delete;

    // --- Engine callbacks -----------------------------------------------------------------
    void OnCommandOn(int32_t command) override;
    void OnServerMessage(uint8_t id, EngineMessage* message) override;
    void OnWorldEnter() override;
    void OnWorldExit() override;
    void OnFrameUpdate() override;
    LTRESULT OnEngineReady(RenderModeRecord* mode, void* unused) override;
    uint32_t OnEngineEvent(uint32_t event, uint32_t unused) override;

    // --- Interface ---------------------------------------------------------------------------
    // Builds every screen and registers it; runs once.
    void BuildUi();
    // Places the bottom-bar tabs, the cash display and the run-time menu for the screen size.
    void LayoutBottomBar();
    // The in-game bar (tabs, cash, selected item); the track tab's visibility tells which.
    void HideGameHud();
    void ShowGameHud();

    // --- Frame (Frame.cpp) ------------------------------------------------------------------
    void SendInputState();
    LTRESULT Render();

    // --- Picking and world clicks (Picking.cpp) ---------------------------------------------
    // True for an object hit, false for the ground or no pick; point and object are left
    // alone when nothing counts.
    bool PickWorldPoint(int x, int y, Vector3* point, ObjectHandle* object);
    // False (with the too-steep notice) when the ground around the point is not flat enough.
    bool IsGroundFlat(const Vector3& point);
    // button 1 left, 2 right.
    void HandleWorldClick(int x, int y, int button);
    static void OnWorldMouseMove(int x, int y);
    static void OnWorldLeftDown(int x, int y, int doubleClick);
    static void OnWorldLeftUp(int x, int y);
    static void OnWorldRightDown(int x, int y, int flag);
    static void OnWorldRightUp(int x, int y);
    static void HighlightHoveredModel(ModelHookData* data, void* user);

    // --- Smoke (Smoke.cpp) ------------------------------------------------------------------
    void EmitSmoke(EngineMessage* message);
    void FadeSmoke();

    // --- ShellServices ------------------------------------------------------------------------
    EncyclopediaPanel* GetEncyclopedia() override { return _encyclopedia; }
    MainMenu* GetMainMenu() override { return _mainMenu; }
    LevelMenu* GetLevelMenu() override { return _levelMenu; }
    CreditsScreen* GetCredits() override { return _credits; }
    RuntimeMenu* GetRuntimeMenu() override { return _runtimeMenu; }
    CashDisplay* GetCashDisplay() override { return _cashDisplay; }
    SettingsScreen* GetSettings() override { return _settings; }
    TutorialScreen* GetTutorial() override { return _tutorial; }
    SelectedItemPanel* GetSelectedItem() override { return _selectedItem; }
    LoadDialog* GetLoadDialog() override { return _loadDialog; }
    DialogBox* GetDialogBox() override { return _dialogBox; }
    MessageLine* GetMessageLine() override { return _messageLine; }

    float GetCash() override { return _cash; }
    void SetCash(float cash) override { _cash = cash; }
    int32_t GetLandscape() override { return _landscape; }
    void SetLandscape(int32_t landscape) override { _landscape = landscape; }
    uint8_t GetFreeBuild() override { return _freeBuild; }
    void SetFreeBuild(uint8_t freeBuild) override { _freeBuild = freeBuild; }
    void SetPendingLoad(uint8_t pending, const char* path) override;
    int32_t GetPlacementMode() override { return _placementMode; }
    void SetPlacementMode(int32_t mode) override { _placementMode = mode; }
    uint8_t IsCompleted(int32_t landscape) override;
    void SetCompleted(int32_t landscape, uint8_t completed) override;

    bool StartLandscape(const char* worldFile) override;
    // Progress.cpp
    void ReadMissionProgress() override;
    void WriteMissionProgress() override;
    void RequestSaveLayout() override;
    void RequestLoadLayout(const char* path) override;
    void SetTutorialTrigger(int32_t step, int32_t trigger) override;
    void SetMainMenuState(int32_t state) override;

    // --- State the frame and the tests read ------------------------------------------------
    float MinPlaceHeight() const { return _minPlaceHeight; }
    float BaseHeight() const { return _baseHeight; }
    uint8_t RenderOn() const { return _renderOn; }
    float Yaw() const { return _yaw; }
    float Pitch() const { return _pitch; }
    CameraManager& Cameras() { return _cameras; }
    ObjectHandle SmokeSystem() const { return _smokeSystem; }
    uint8_t LoadPending() const { return _loadPending; }
    const char* PendingLoadPath() const { return _pendingLoadPath; }
    CategoryTab* TrackTab() const { return _trackTab; }
    CategoryTab* TrainTab() const { return _trainTab; }
    CategoryTab* MiscTab() const { return _miscTab; }
    TextBox* VersionText() const { return _versionText; }
    // The root of the interface, where every screen is registered (virtual, so that tests
    // holding the shell reach it without the module's symbols).
    virtual Panel* HudRoot();

private:
    void SendEmpty(uint8_t id);
    void ResetConsole();
    // Whether a menu screen covers the game (main menu, level menu, credits, load dialog,
    // settings), tested in that order.
    bool MenuScreenVisible();
    void UpdateOneScreen();
    bool TutorialActive();
    bool TutorialPageUp();
    bool TutorialMinimised();
    void NoteTutorialInput(const EdgeScroll& scroll, uint32_t bits);
    void ToggleRuntimeMenu();

    EncyclopediaPanel* _encyclopedia = nullptr;
    MainMenu* _mainMenu = nullptr;
    LevelMenu* _levelMenu = nullptr;
    CreditsScreen* _credits = nullptr;
    RuntimeMenu* _runtimeMenu = nullptr;
    CashDisplay* _cashDisplay = nullptr;
    TextBox* _versionText = nullptr;
    SettingsScreen* _settings = nullptr;
    TutorialScreen* _tutorial = nullptr;
    SelectedItemPanel* _selectedItem = nullptr;
    LoadDialog* _loadDialog = nullptr;
    CategoryTab* _trackTab = nullptr;
    CategoryTab* _trainTab = nullptr;
    CategoryTab* _miscTab = nullptr;
    DialogBox* _dialogBox = nullptr;
    MessageLine* _messageLine = nullptr;
    float _cash = 0.0f;
    float _minPlaceHeight = 0.0f;
    float _baseHeight = 0.0f;
    uint8_t _freeBuild = 0;
    uint8_t _loadPending = 0;
    char _pendingLoadPath[256] = {};
    ObjectHandle _smokeSystem = 0;
    float _lastPuffTime = 0.0f;
    int32_t _landscape = 0;
    uint8_t _completed[COMPLETED_FLAG_COUNT] = {};
    CameraManager _cameras;
    uint8_t _renderOn = 1;
    float _yaw = 0.0f;
    float _pitch = 0.0f;
    int32_t _placementMode = PLACEMENT_NONE;
    bool _built = false; // BuildUi has run (the catalogue may not exist yet)
};

// The one shell of the module, constructed at load and destroyed at unload.
extern ClientShell g_clientShell;
