/*
 * Builds the level menu's widgets once, then drives them from one entry index and a few flags.
 * Open and the step buttons change the index and set _refreshPending and _textsDirty; Refresh
 * turns that state into a picture, texts and the completion stamp, and clears both flags. Starting
 * an entry sets the landscape and money in the shell services and writes the log before the world
 * is started, and the menu closes only if that start succeeds. The load button hands the entry to
 * LoadDialog, whose OK comes back through StartMission.
 */
#include "viewdeck/screens/LevelMenu.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/RegularFile.h"
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/LevelMenuLayout.h"
#include "viewdeck/screens/LoadDialog.h"
#include "viewdeck/screens/MainMenu.h"
#include "viewdeck/screens/RuntimeMenu.h"
#include "viewdeck/screens/TutorialScreen.h"

namespace {

// snprintf cuts the face name to its field and keeps it terminated.
FontRecord MakeFont(int32_t r, int32_t g, int32_t b, int32_t width, int32_t height, uint8_t s1, uint8_t s2,
                    uint8_t s3) {
    FontRecord font;
    font._r = r;
    font._g = g;
    font._b = b;
    std::snprintf(font._face, sizeof font._face, "Arial");
    font._width = width;
    font._height = height;
    font._style1 = s1;
    font._style2 = s2;
    font._style3 = s3;
    return font;
}

const FontRecord TITLE_FONT = MakeFont(200, 200, 200, 6, 15, 0, 1, 1);
const FontRecord DESCRIPTION_FONT = MakeFont(255, 255, 255, 5, 14, 0, 0, 0);

} // namespace

LevelMenu::LevelMenu() {
    if (g_shellServices) {
        g_shellServices->ReadMissionProgress();
    }
    _picture = new Button(this);
    AddChild(_picture, "");
    _picture->SetPosition(PICTURE_X, PICTURE_Y);
    _picture->SetSize(PICTURE_W, PICTURE_H);
    _picture->SetSurfaceUpdate(1);
    _picture->Show();

    _previousButton = AddButton(LEVELMENU_PREVIOUS, PREVIOUS_X, PREVIOUS_Y);
    _previousButton->SetTransparentColour(3, 3, 3);
    _nextButton = AddButton(LEVELMENU_NEXT, NEXT_X, NEXT_Y);
    _nextButton->SetTransparentColour(3, 3, 3);
    _startButton = AddButton(LEVELMENU_START, START_X, START_Y);
    _startButton->SetTransparentColour(255, 0, 0);

    _title = new Button(this);
    AddChild(_title, "");
    _title->SetPosition(TITLE_X, TITLE_Y);
    _title->SetSize(TITLE_W, TITLE_H);
    _title->SetTransparentColour(0, 0, 0);
    _title->SetSurfaceUpdate(1);
    _title->SetFont(&TITLE_FONT);
    _title->SetText(LEVELMENU_FIRST_TITLE);
    _title->Show();

    _description = new Button(this);
    AddChild(_description, "");
    _description->SetPosition(DESCRIPTION_X, DESCRIPTION_Y);
    _description->SetSize(DESCRIPTION_W, DESCRIPTION_H);
    _description->SetTransparentColour(0, 0, 0);
    _description->SetSurfaceUpdate(1);
    _description->SetFont(&DESCRIPTION_FONT);
    _description->SetLineSpacing(DESCRIPTION_LINE_SPACING);
    _description->Show();

    _backButton = AddButton(LEVELMENU_BACK, BACK_X, BACK_Y);
    _backButton->SetTransparentColour(126, 117, 122);
    _loadButton = AddButton(LEVELMENU_LOAD, LOAD_X, LOAD_Y);

    // Not added as a child, so the panel does not draw it by itself; Refresh copies it onto the
    // picture of a completed mission.
    _stamp = new Button(this);
    _stamp->SetTransparentColour(255, 0, 255);
    _stamp->SetImage(LEVELMENU_STAMP, 1);
    _stamp->SetPosition(PICTURE_X, PICTURE_Y);
    _stamp->SetSurfaceUpdate(1);

    SetImage(LEVELMENU_IMAGE, 1);
    SetSurfaceUpdate(0);
    // Problems in the mission list are printed to the console, so g_client must be set before a
    // LevelMenu is constructed.
    ReadMissions();
    _textsDirty = 1;
}

LevelMenu::~LevelMenu() {
    delete _stamp;
}

Button* LevelMenu::AddButton(const char* image, int x, int y) {
    Button* button = new Button(this);
    AddChild(button, "");
    button->SetImage(image, 1);
    button->SetPosition(x, y);
    button->SetSurfaceUpdate(1);
    button->Show();
    return button;
}

// Nothing is shown here; the flags leave that to the next Refresh. The mode is reduced to 0 or 1
// because it is later passed on to the shell and to LoadDialog.
void LevelMenu::Open(uint8_t freeBuild) {
    _refreshPending = 1;
    _textsDirty = 1;
    _swallowNext = 0;
    _freeBuild = freeBuild ? 1 : 0;
    _index = freeBuild ? FIRST_LANDSCAPE : 0;
}

void LevelMenu::Refresh() {
    if (!_refreshPending) {
        return;
    }
    Show();
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    _loadButton->SetPosition(LOAD_X, LOAD_Y);
    // The picture and texts are set again only after the entry changed. Picture number 7, for
    // example, gives "/hud/mission_07.pcx".
    if (_textsDirty) {
        char picture[64];
        std::snprintf(picture, sizeof picture, LEVELMENU_ENTRY_PICTURE,
                      MissionPictureNumber(_missions[_index]));
        _picture->SetImage(picture, 1);
        SetEntryTexts();
        _textsDirty = 0;
    }
    // The stamp goes into the picture's own surface, so this must follow the SetImage above.
    // Completion belongs to missions: a landscape is not stamped even when the mission with the
    // same index is done.
    if (!_freeBuild && g_shellServices && g_shellServices->IsCompleted(_index)) {
        BlitWidget(_stamp, _picture->GetSurface(), 0, 0);
    }
    _refreshPending = 0;
}

// The entry's own texts, or in free-build mode the landscape's.
void LevelMenu::SetEntryTexts() {
    // In free-build mode these texts are replaced at once: index 3 ends up as "Landscape 3" with
    // the unlimited-funds text.
    SetTexts(_missions[_index]._title, _missions[_index]._description);
    if (_freeBuild) {
        char title[32];
        std::snprintf(title, sizeof title, FREE_BUILD_TITLE, int(_index));
        SetTexts(title, FREE_BUILD_TEXT);
    }
}

void LevelMenu::SetTexts(const char* title, const char* description) {
    _title->SetText(title);
    _description->SetText(description);
    // The runtime menu's description box gets the same text, so it already matches the entry when
    // play begins. The shell, the menu or the box may be absent; then only this screen is updated.
    if (RuntimeMenu* menu = g_shellServices ? g_shellServices->GetRuntimeMenu() : nullptr) {
        if (Button* box = menu->Description()) {
            box->SetText(description);
        }
    }
}

void LevelMenu::OnCommand(Button* sender) {
    // Armed by the load button: the next command, whichever button sends it, is used up here
    // without effect, unless Open has cleared the flag first.
    if (_swallowNext) {
        _swallowNext = 0;
        return;
    }
    const int32_t lowest = _freeBuild ? FIRST_LANDSCAPE : 0;
    const int32_t highest = _freeBuild ? LAST_LANDSCAPE : LAST_MISSION;
    if (sender == _previousButton || sender == _nextButton) {
        // Steps by one and clamps, without wrapping round: next on mission 12 gives 13 and falls
        // back to 12, previous on landscape 1 gives 0 and returns to 1.
        _index += sender == _nextButton ? 1 : -1;
        _index = _index < lowest ? lowest : (_index > highest ? highest : _index);
        _textsDirty = 1;
        _refreshPending = 1;
        Refresh();
    } else if (sender == _startButton) {
        // Drops a layout left pending, so the entry starts fresh. LoadDialog calls StartMission
        // directly and so keeps the layout it has just set pending.
        if (g_shellServices) {
            g_shellServices->SetPendingLoad(0, "");
        }
        StartMission();
    } else if (sender == _loadButton) {
        // Index and mode choose which saves are listed; the 1 tells the dialog it was opened from
        // the menus, so that Cancel brings this menu back.
        if (LoadDialog* dialog = g_shellServices ? g_shellServices->GetLoadDialog() : nullptr) {
            dialog->Open(_index, _freeBuild, 1, LOAD_CAPTION);
        }
        _swallowNext = 1;
        Hide();
    } else if (sender == _backButton) {
        // Clearing _refreshPending keeps Refresh from showing this menu again. The main menu
        // appears when its own Update next handles the state set below.
        _textsDirty = 1;
        _refreshPending = 0;
        if (MainMenu* menu = g_shellServices ? g_shellServices->GetMainMenu() : nullptr) {
            menu->_state = MAINMENU_SHOW_MENU;
        }
        Hide();
        g_client->RunConsoleString("NumConsoleLines 0");
    }
    // Reached after every command that was not swallowed, the load button included, so the runtime
    // menu has this entry's description before LoadDialog starts it.
    SetEntryTexts();
}

// Called by the start button and by LoadDialog's OK. It works on _index and _freeBuild as they
// stand, so both must already describe the wanted entry.
void LevelMenu::StartMission() {
    ShellServices* shell = g_shellServices;
    if (!shell) {
        return;
    }
    const MissionRecord& entry = _missions[_index];
    // An entry the list gave no world (a missing or damaged list) cannot be played: the menu stays.
    if (entry._world[0] == '\0') {
        char line[128];
        std::snprintf(line, sizeof line, "Entry %d of %s names no world; it cannot be started", int(_index),
                      MISSION_LIST_FILE);
        g_client->ConsolePrint(line);
        return;
    }
    shell->SetLandscape(_index);
    // Entry 0 is the tutorial. Free-build mode cannot reach it, because Open and OnCommand keep
    // the index at 1 or above there.
    if (_index == 0) {
        shell->SetCash(UNLIMITED_FUNDS);
        // The log's flag is true for the tutorial as well as for free build; only a real mission
        // writes false.
        WriteMissionLog(0, true);
        if (TutorialScreen* tutorial = shell->GetTutorial()) {
            tutorial->Start();
        }
    } else {
        shell->SetFreeBuild(_freeBuild);
        shell->SetCash(_freeBuild ? UNLIMITED_FUNDS : MissionFunds(entry));
        WriteMissionLog(_index, _freeBuild != 0);
    }
    // A world the engine cannot start (its file gone) leaves the player in the menu, not on an
    // empty board.
    if (!shell->StartLandscape(entry._world)) {
        return;
    }
    Close();
}

void LevelMenu::Close() {
    Hide();
    g_client->RunConsoleString("NumConsoleLines 1");
}

void LevelMenu::ReadMissions() {
    std::FILE* file = OpenRegularFile(MISSION_LIST_FILE, "rb");
    std::string text;
    if (file) {
        char buffer[4096];
        // Reads the whole file in blocks until fread returns 0: 10000 bytes arrive as 4096, 4096
        // and 1808.
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            text.append(buffer, got);
        }
        std::fclose(file);
    }
    std::vector<std::string> problems;
    if (!file) {
        problems.push_back(std::string(MISSION_LIST_FILE) + " cannot be read; every entry is empty");
    }
    // Parsing also runs on the empty text of an unreadable file. The parser then gets no problem
    // list, so the console shows the single message above.
    ParseMissionList(text, _missions, file ? &problems : nullptr);
    for (const std::string& problem : problems) {
        g_client->ConsolePrint(problem.c_str());
    }
}

void LevelMenu::WriteMissionLog(int32_t index, bool freeBuildOrTutorial) {
    WriteMissionLogFile(MISSION_LOG_FILE, index, freeBuildOrTutorial);
}
