/*
 * Sits between the engine, the server and the screens. OnEngineReady sets the render mode, builds
 * the interface through BuildUi and hooks up mouse and sound. Commands go out as messages, and the
 * server's messages come back through OnServerMessage into the cash, the completed flags and the
 * catalogue. StartLandscape starts a game and sends the server its settings, while OnWorldEnter
 * and OnWorldExit set up and take down what belongs to one world. Screens reach this state through
 * g_shellServices, which the constructor points here.
 */
#include "viewdeck/shell/ClientShell.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "common/Messages.h"
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/TextBox.h"
#include "viewdeck/screens/CashDisplay.h"
#include "viewdeck/screens/CategoryTab.h"
#include "viewdeck/screens/CreditsScreen.h"
#include "viewdeck/screens/DialogBox.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/screens/LevelMenu.h"
#include "viewdeck/screens/LoadDialog.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/screens/MessageLine.h"
#include "viewdeck/screens/RuntimeMenu.h"
#include "viewdeck/screens/SelectedItemPanel.h"
#include "viewdeck/screens/SettingsScreen.h"
#include "viewdeck/screens/TutorialScreen.h"
#include "viewdeck/shell/TutorialSteps.h"

namespace {

struct WorldHeights {
    const char* _world;
    LandscapeHeights _heights;
};

// Each pair is the lowest height that counts for picking, then the base height: mission_04 gives
// -342 and -340.5. In every row the first lies below the second.
constexpr WorldHeights WORLD_HEIGHTS[] = {
    {"worlds/mission_01.dat", {-430.0f, -406.0f}}, {"worlds/mission_02.dat", {-300.0f, -293.0f}},
    {"worlds/mission_03.dat", {-255.0f, -249.0f}}, {"worlds/mission_04.dat", {-342.0f, -340.5f}},
    {"worlds/mission_05.dat", {-570.0f, -563.0f}}, {"worlds/mission_06.dat", {-350.0f, -345.0f}},
    {"worlds/mission_07.dat", {-970.0f, -953.0f}}, {"worlds/mission_08.dat", {-90.0f, -20.0f}},
    {"worlds/mission_09.dat", {-80.0f, -49.0f}},   {"worlds/mission_10.dat", {-267.0f, -262.0f}},
};

// The bottom bar: the tabs side by side from x 25, 30 pixels above the bottom; the cash at the
// bottom right.
constexpr int TAB_LEFT = 25;
constexpr int TAB_ABOVE_BOTTOM = 30;
constexpr int CASH_FROM_RIGHT = 110;
constexpr int CASH_ABOVE_BOTTOM = 35;
constexpr int CASH_WIDTH = 100;
constexpr int CASH_HEIGHT = 25;

// The console settings a new landscape or world starts from.
constexpr const char* CONSOLE_RESET[] = {"NumConsoleLines 1", "ClearHistory", "RestartConsole"};

// The smoke system: a client-only particle system drawn with the smoke texture.
constexpr uint32_t SMOKE_FLAGS = 0x89;
constexpr uint32_t SMOKE_FLAGS2 = 2;
constexpr const char* SMOKE_TEXTURE = "textures/smoke.dtx";
constexpr float SMOKE_RADIUS = 2.0f;

// With tabs 100 pixels wide on a screen 768 high, tab 2 lands at 225, 738. A null tab is skipped,
// so LayoutBottomBar can run before the tabs exist.
void ApplyTabPosition(CategoryTab* tab, int k, int tabWidth) {
    if (tab) {
        tab->SetPosition(TAB_LEFT + k * tabWidth, int(g_screenHeight - TAB_ABOVE_BOTTOM));
    }
}

} // namespace

LandscapeHeights HeightsForWorld(const char* worldFile) {
    // The match is exact, case and slashes included. Another name, or null, gets the defaults of
    // LandscapeHeights, -100000 and 0.
    for (const WorldHeights& entry : WORLD_HEIGHTS) {
        if (worldFile && std::strcmp(worldFile, entry._world) == 0) {
            return entry._heights;
        }
    }
    return {};
}

ClientShell g_clientShell;

ClientShell::ClientShell() {
    g_shellServices = this;
}

// The screens belong to the HudManager, which deletes them; only the cameras go here.
ClientShell::~ClientShell() = default;

// --- Engine ready and the interface -----------------------------------------------------------

LTRESULT ClientShell::OnEngineReady(RenderModeRecord* mode, void*) {
    const LTRESULT result = g_client->ApplyRenderMode(mode);
    if (result != LT_OK) {
        g_client->DebugPrint("Error in InitRenderer()\n");
        g_client->Shutdown();
    }
    g_client->SetModelHook(&ClientShell::HighlightHoveredModel, nullptr);
    BuildUi();
    HudManager& hud = g_hudManager;
    hud.SetMouseMoveCallback(&ClientShell::OnWorldMouseMove);
    hud.SetLeftDownCallback(&ClientShell::OnWorldLeftDown);
    hud.SetLeftUpCallback(&ClientShell::OnWorldLeftUp);
    hud.SetRightDownCallback(&ClientShell::OnWorldRightDown);
    hud.SetRightUpCallback(&ClientShell::OnWorldRightUp);

    SoundInitRecord sound{};
    sound._voices = 32;
    sound._voices3D = 10;
    sound._sampleRate = 22050;
    sound._bitsPerSample = 16;
    sound._flags = 0;
    sound._volume = 100;
    sound._distanceFactor = 1.0f;
    if (g_sound) {
        g_sound->InitSound(&sound);
    }
    return result;
}

void ClientShell::BuildUi() {
    if (_encyclopedia || _built) {
        return;
    }
    // Set before the first constructor runs, because _encyclopedia stays null until its
    // constructor has returned; a call arriving in between would otherwise build a second set.
    _built = true;
    HudManager& hud = g_hudManager;
    hud.HookWindow();

    _encyclopedia = new EncyclopediaPanel();
    _mainMenu = new MainMenu(&hud);
    _levelMenu = new LevelMenu();
    _settings = new SettingsScreen();
    _credits = new CreditsScreen();
    _runtimeMenu = new RuntimeMenu();
    _tutorial = new TutorialScreen();
    _cashDisplay = new CashDisplay();
    _versionText = new TextBox();
    _selectedItem = new SelectedItemPanel();
    _loadDialog = new LoadDialog();
    _messageLine = new MessageLine();
    _encyclopedia->SetShell(this);
    _messageLine->Show();
    _tutorial->_active = 0;
    _tutorial->_minimised = 0;
    // TutorialScreen::Update returns at once while this is 0, its default. The tutorial itself
    // still waits for Start, which sets _active.
    _tutorial->_updateEnabled = 1;
    _dialogBox = new DialogBox();

    // The names are lookup keys: TutorialScreen asks FindChild for "encyclopedia" and
    // "runtimemenu", ToggleRuntimeMenu for the latter. A renamed entry would fail silently, as
    // both simply pass over a missing child.
    hud.AddChild(_encyclopedia, "encyclopedia");
    hud.AddChild(_selectedItem, "selecteditem");
    hud.AddChild(_mainMenu, "mainmenu");
    hud.AddChild(_runtimeMenu, "runtimemenu");
    hud.AddChild(_levelMenu, "levelmenu");
    hud.AddChild(_credits, "credits");
    hud.AddChild(_settings, "settings");
    hud.AddChild(_tutorial, "tutorial");
    hud.AddChild(_cashDisplay, "cash");
    hud.AddChild(_versionText, "version");
    hud.AddChild(_messageLine, "MessageBox");
    hud.AddChild(_loadDialog, "LoadDialog");
    hud.AddChild(_dialogBox, "zDialogBox");

    struct TabSpec {
        CategoryTab** _field;
        const char* _category;
        const char* _name;
        const char* _image;
    };
    const TabSpec tabs[] = {
        {&_trackTab, "Tracks", "TrackTab", "/hud/tabtrack.pcx"},
        {&_trainTab, "Trains", "TrainTab", "/hud/tabtrain.pcx"},
        {&_miscTab, "Misc", "MiscTab", "/hud/tabcars.pcx"},
    };
    int tabWidth = 0;
    for (int k = 0; k < 3; ++k) {
        CategoryTab* tab = new CategoryTab(tabs[k]._category, _encyclopedia, this);
        *tabs[k]._field = tab;
        hud.AddChild(tab, tabs[k]._name);
        tab->SetImage(tabs[k]._image, 1);
        tab->SetTransparentColour(255, 0, 255);
        tab->SetSurfaceUpdate(1);
        if (k == 0) {
            // The first tab's width, read once its image is set, spaces all three, so they stand
            // edge to edge only if the images are equally wide.
            int height = 0;
            tab->GetSize(&tabWidth, &height);
        }
        ApplyTabPosition(tab, k, tabWidth);
    }

    auto* cashText = new TextBox();
    _cashDisplay->SetCashTextBox(cashText);
    // On 1024 x 768 this is 914, 733; the 100 x 25 box then ends 10 pixels short of the right and
    // bottom edges.
    _cashDisplay->SetPosition(int(g_screenWidth - CASH_FROM_RIGHT), int(g_screenHeight - CASH_ABOVE_BOTTOM));
    _cashDisplay->SetSize(CASH_WIDTH, CASH_HEIGHT);
    _cashDisplay->SetAlpha(0.5f);
    _cashDisplay->SetSurfaceUpdate(1);
    cashText->SetSize(CASH_WIDTH, CASH_HEIGHT);
    cashText->SetAlpha(1.0f);
    FontRecord font{255, 255, 255, "Arial", 8, 18, 0, 0, 0};
    cashText->SetFont(&font);
    cashText->SetSurfaceUpdate(1);
    cashText->Show();
}

// Repeats BuildUi's placing for the current screen size, with the pointers tested so that it may
// run before the interface is built. The tutorial's tab is not moved here; TutorialScreen does
// that in its own Update.
void ClientShell::LayoutBottomBar() {
    int tabWidth = 0, tabHeight = 0;
    if (_trackTab) {
        _trackTab->GetSize(&tabWidth, &tabHeight);
    }
    ApplyTabPosition(_trackTab, 0, tabWidth);
    ApplyTabPosition(_trainTab, 1, tabWidth);
    ApplyTabPosition(_miscTab, 2, tabWidth);
    if (_cashDisplay) {
        _cashDisplay->SetPosition(int(g_screenWidth - CASH_FROM_RIGHT),
                                  int(g_screenHeight - CASH_ABOVE_BOTTOM));
    }
    if (_runtimeMenu) {
        _runtimeMenu->SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    }
}

void ClientShell::HideGameHud() {
    // The track tab stands for the whole bar: if it is already hidden, nothing else is touched, so
    // the five have to change together. The other four are not tested for null because BuildUi
    // makes them all in one go.
    if (!_trackTab || !_trackTab->IsVisible()) {
        return;
    }
    _trackTab->Hide();
    _trainTab->Hide();
    _miscTab->Hide();
    _cashDisplay->Hide();
    _selectedItem->Hide();
}

void ClientShell::ShowGameHud() {
    if (!_trackTab || _trackTab->IsVisible()) {
        return;
    }
    _trackTab->Show();
    _trainTab->Show();
    _miscTab->Show();
    _cashDisplay->Show();
    _selectedItem->Show();
}

// --- Commands and messages --------------------------------------------------------------------

void ClientShell::SendEmpty(uint8_t id) {
    EngineMessage* message = g_client->CreateMessage();
    g_client->SendToServer(message, id, 1);
    message->Release();
}

void ClientShell::OnCommandOn(int32_t command) {
    switch (command) {
    case 9: {
        // The client selects no object for removal: the server only stops the train.
        EngineMessage* message = g_client->CreateMessage();
        message->WriteObject(0);
        g_client->SendToServer(message, MSG_REMOVE_OBJECT, 1);
        message->Release();
        break;
    }
    case 10:
        SetTutorialTrigger(TUTORIAL_STEP_TRAIN, TRIGGER_FASTER);
        SendEmpty(MSG_TRAIN_FASTER);
        break;
    case 11:
        SendEmpty(MSG_TRAIN_SLOWER);
        break;
    case 12:
        SendEmpty(MSG_TRAIN_STOP);
        break;
    case 50:
        ToggleRuntimeMenu();
        break;
    case 51:
        if (_encyclopedia) {
            if (_encyclopedia->IsVisible()) {
                _encyclopedia->Hide();
            } else {
                _encyclopedia->SelectCategory("Trains", 15);
            }
        }
        break;
    case 53:
        SendEmpty(MSG_TOGGLE_NAVFLAG_EDIT);
        break;
    case 54:
        SendEmpty(MSG_SAVE_NAVFLAGS);
        break;
    case 55:
        if (_loadDialog) {
            _loadDialog->Open(_landscape, _freeBuild, 0, "Select a Saved Layout");
        }
        break;
    case 56:
        RequestSaveLayout();
        break;
    default:
        break;
    }
}

// Only in the 3-D game (the track tab up): the run-time menu opens or closes.
void ClientShell::ToggleRuntimeMenu() {
    Widget* menu = g_hudManager.FindChild("runtimemenu");
    if (!_trackTab || !_trackTab->IsVisible()) {
        return;
    }
    if (_encyclopedia && _encyclopedia->IsVisible()) {
        _encyclopedia->Hide();
    }
    if (_tutorial && _tutorial->IsVisible()) {
        // The page folds when the menu closes as well as when it opens, so afterwards the player
        // reopens it with the tab.
        _tutorial->_minimised = 1;
    }
    if (!menu) {
        return;
    }
    if (menu->IsVisible()) {
        menu->Hide();
        // Closing counts only once an opening has been recorded, so shutting a menu that was
        // opened before the step began does not tick it off.
        if (TutorialActive() && _tutorial->_triggers[TRIGGER_MENU_OPENED]) {
            SetTutorialTrigger(TUTORIAL_STEP_RUNTIME_MENU, TRIGGER_MENU_CLOSED);
        }
    } else {
        menu->Show();
        SetTutorialTrigger(TUTORIAL_STEP_RUNTIME_MENU, TRIGGER_MENU_OPENED);
    }
}

void ClientShell::OnServerMessage(uint8_t id, EngineMessage* message) {
    if (!message) {
        return;
    }
    switch (id) {
    case MSG_CATALOGUE: {
        // The announced length sizes the buffer; the read never goes past it.
        const uint32_t length = message->ReadWord();
        // With a length of 100 this is 102 zeroed bytes, of which ReadString is allowed 101, so
        // the last one stays zero. The buffer is freed at the end of the case, after LoadCatalog
        // has returned.
        std::unique_ptr<char[]> text(new char[length + 2]());
        message->ReadString(text.get(), length + 1);
        if (_encyclopedia) {
            _encyclopedia->LoadCatalog(text.get());
        }
        break;
    }
    case MSG_DESCRIPTION:
        if (_encyclopedia) {
            _encyclopedia->ShowDescription(id, message);
        }
        break;
    case MSG_MISSION_COMPLETE:
        SetCompleted(_landscape, 1);
        WriteMissionProgress();
        break;
    case MSG_NOTICE: {
        const uint32_t code = message->ReadWord();
        if (_messageLine) {
            _messageLine->ShowMessage(code);
        }
        break;
    }
    case MSG_SMOKE_EMITTER:
        break;
    case MSG_SMOKE_PUFF:
        EmitSmoke(message);
        break;
    case MSG_CASH_DELTA:
        // The amount is subtracted: 500 with a delta of 120 leaves 380, and a negative delta pays
        // in. Unlimited cash is a marker value, and arithmetic on it would turn it into an
        // ordinary sum.
        if (_cash != UNLIMITED_CASH) {
            _cash -= g_client->MessageReadFloat(message);
        }
        break;
    case MSG_SET_CASH:
        // A sum from the server does not end unlimited cash either; SetCash has no such test and
        // can replace the marker.
        if (_cash != UNLIMITED_CASH) {
            _cash = g_client->MessageReadFloat(message);
        }
        break;
    default:
        break;
    }
}

uint32_t ClientShell::OnEngineEvent(uint32_t event, uint32_t) {
    // Events outside these two groups leave the flag as it was, and a loaded world turns drawing
    // on even if no restore event came.
    if (event == ENGINE_EVENT_RENDER_LOST || event == ENGINE_EVENT_APP_HIDDEN) {
        _renderOn = 0;
    } else if (event == ENGINE_EVENT_RENDER_RESTORED || event == ENGINE_EVENT_APP_RESTORED ||
               event == ENGINE_EVENT_WORLD_LOADED) {
        _renderOn = 1;
    }
    return event;
}

// --- Landscapes and worlds --------------------------------------------------------------------

void ClientShell::ResetConsole() {
    for (const char* line : CONSOLE_RESET) {
        g_client->RunConsoleString(line);
    }
    g_client->ConsolePrint(" ");
}

bool ClientShell::StartLandscape(const char* worldFile) {
    const LandscapeHeights heights = HeightsForWorld(worldFile);
    // Set before StartGame, so that whatever runs while the world comes up already finds this
    // landscape's heights. _baseHeight goes to the server further down.
    _minPlaceHeight = heights._minPlaceHeight;
    _baseHeight = heights._baseHeight;

    StartGameRequest request{};
    request._mode = STARTGAME_LOCAL;
    if (worldFile) {
        // strncpy writes no end mark when the name fills the space, so the last byte is set by
        // hand; a longer name is cut.
        std::strncpy(request._worldName, worldFile, STARTGAME_WORLD_LEN - 1);
        request._worldName[STARTGAME_WORLD_LEN - 1] = '\0';
    }
    if (g_client->StartGame(&request) != LT_OK) {
        g_client->DebugPrint("Start Game Request failed.\n");
        return false;
    }

    // The two settings are kept in console variables on this side, so the server is told their
    // values at each start.
    const float music = g_client->GetConsoleVarFloat(g_client->GetConsoleVar("music_enabled"));
    const float sound = g_client->GetConsoleVarFloat(g_client->GetConsoleVar("sound_enabled"));
    for (const auto& [id, value] :
         {std::pair{MSG_MUSIC_SETTING, music}, std::pair{MSG_SOUND_SETTING, sound}}) {
        EngineMessage* message = g_client->NewMessage(0);
        message->WriteFloat(value);
        g_client->SendToServer(message, id, 1);
        message->Release();
    }

    if (_encyclopedia) {
        _encyclopedia->ClearSelection();
    }
    ResetConsole();
    // A layout chosen before the game runs waits in _pendingLoadPath until there is a server to
    // ask. Clearing the flag afterwards keeps the next landscape from loading it again.
    if (_loadPending) {
        RequestLoadLayout(_pendingLoadPath);
        _loadPending = 0;
    }

    EngineMessage* message = g_client->NewMessage(0);
    message->WriteFloat(_baseHeight);
    g_client->SendToServer(message, MSG_BASE_HEIGHT, 1);
    message->Release();

    if (_messageLine) {
        _messageLine->Show();
        _messageLine->ShowMessage(0);
    }
    return true;
}

void ClientShell::OnWorldEnter() {
    Rotation rotation;
    g_client->EulerToRotation(&rotation, std::numbers::pi_v<float> / 4.0f, 0.0f, 0.0f);
    // The cameras last for one world: OnWorldExit removes them, so they do not pile up from one
    // world to the next.
    _cameras.AddFollowCamera();
    const Vector3 fixedPosition(0.0f, 10.0f, 0.0f);
    _cameras.AddFixedCamera(&fixedPosition, &rotation);
    _cameras.SelectPreset(0);

    if (_encyclopedia) {
        // Emptied before the request, since the answer arrives later as MSG_CATALOGUE and goes to
        // LoadCatalog.
        _encyclopedia->ClearLists();
    }
    SendEmpty(MSG_CATALOGUE_REQUEST);

    ObjectCreateRecord record;
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_PARTICLES;
    record._flags = SMOKE_FLAGS;
    record._flags2 = SMOKE_FLAGS2;
    _smokeSystem = g_client->CreateLocalObject(&record);
    g_client->SetupParticleSystem(_smokeSystem, SMOKE_TEXTURE, 0.0f, 0, SMOKE_RADIUS);
    _lastPuffTime = 0.0f;
    ResetConsole();
}

void ClientShell::OnWorldExit() {
    _cameras.RemoveCameras();
    // The engine removes the smoke system with the world's other local objects.
    _smokeSystem = 0;
    WriteMissionProgress();
    SetMainMenuState(MAINMENU_SHOW_MENU);
}

Panel* ClientShell::HudRoot() {
    return &g_hudManager;
}

// --- Shell state ------------------------------------------------------------------------------

void ClientShell::SetPendingLoad(uint8_t pending, const char* path) {
    _loadPending = pending;
    // A path of 300 characters keeps its first 255, and null gives an empty path. The closing zero
    // is set by hand because strncpy leaves it out when the text is too long.
    std::strncpy(_pendingLoadPath, path ? path : "", sizeof _pendingLoadPath - 1);
    _pendingLoadPath[sizeof _pendingLoadPath - 1] = '\0';
}

uint8_t ClientShell::IsCompleted(int32_t landscape) {
    // A landscape outside the array reads as not completed, and SetCompleted ignores it, so
    // callers need not check the index first.
    return landscape >= 0 && landscape < COMPLETED_FLAG_COUNT ? _completed[landscape] : 0;
}

void ClientShell::SetCompleted(int32_t landscape, uint8_t completed) {
    if (landscape >= 0 && landscape < COMPLETED_FLAG_COUNT) {
        _completed[landscape] = completed;
    }
}

bool ClientShell::TutorialActive() {
    // Reaching the end of the tutorial does not make this false, because Finish leaves _active
    // set.
    return _tutorial && _tutorial->_active;
}

bool ClientShell::TutorialMinimised() {
    // A missing tutorial counts as folded away, while TutorialPageUp answers false for it; both
    // then say that no page is in the way.
    return !_tutorial || _tutorial->_minimised;
}

// A tutorial page is up: the tutorial shown and not folded away.
bool ClientShell::TutorialPageUp() {
    return _tutorial && _tutorial->IsVisible() && !_tutorial->_minimised;
}

void ClientShell::SetTutorialTrigger(int32_t step, int32_t trigger) {
    if (_tutorial) {
        _tutorial->SetTrigger(step, trigger);
    }
}

void ClientShell::SetMainMenuState(int32_t state) {
    if (_mainMenu) {
        // The cast keeps the low 16 bits, so a state has to lie between 0 and 65535 to arrive
        // unchanged.
        _mainMenu->_state = uint16_t(state);
    }
}
