/*
 * Shows a window of 20 rows onto the list of saves that Open reads for one landscape and mode.
 * _firstRow and _selected are both indexes into _entries; clicks change them, and Refresh, run
 * each frame, turns them into row texts, colours and the slider's place. OK then takes one of two
 * ways: from the menus it sets the layout pending and starts the entry through LevelMenu, in the
 * game it asks the shell to load the layout directly.
 */
#include "viewdeck/screens/LoadDialog.h"

#include <cstdio>
#include <cstring>

#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/LevelMenu.h"
#include "viewdeck/screens/LoadDialogLayout.h"

namespace {

// Red and green are full, so blue alone decides the colour: 255 gives white, 0 gives yellow for
// the picked row.
FontRecord RowFont(int32_t blue) {
    FontRecord font;
    font._r = 255;
    font._g = 255;
    font._b = blue;
    std::snprintf(font._face, sizeof font._face, "Arial");
    font._width = 7;
    font._height = 16;
    return font;
}

const FontRecord WHITE_FONT = RowFont(255);
const FontRecord YELLOW_FONT = RowFont(0);

} // namespace

LoadDialog::LoadDialog() {
    SetImage(LOADDIALOG_IMAGE, 1);
    SetSurfaceUpdate(0);
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));

    _okButton = AddPictureButton(LOADDIALOG_OK, OK_X, OK_Y);
    _okButton->SetTransparentColour(255, 0, 255);
    _cancelButton = AddPictureButton(LOADDIALOG_CANCEL, CANCEL_X, CANCEL_Y);
    _cancelButton->SetTransparentColour(255, 0, 255);
    for (int k = 0; k < LOAD_ROW_COUNT; ++k) {
        Button* row = new Button(this);
        AddChild(row, "");
        row->SetPosition(ROW_X, ROW_Y + ROW_STEP * k);
        row->SetSize(ROW_W, ROW_H);
        row->SetTransparentColour(0, 0, 0);
        row->SetSurfaceUpdate(1);
        row->SetFont(&WHITE_FONT);
        // Placeholder text, replaced by the first Refresh.
        char text[32];
        std::snprintf(text, sizeof text, LOADDIALOG_ROW, k + 1);
        row->SetText(text);
        row->Show();
        _rows[k] = row;
    }
    _scrollUp = AddPictureButton(LOADDIALOG_SCROLL_UP, SCROLL_UP_X, SCROLL_UP_Y);
    _scrollDown = AddPictureButton(LOADDIALOG_SCROLL_DOWN, SCROLL_DOWN_X, SCROLL_DOWN_Y);
    _slider = AddPictureButton(LOADDIALOG_SLIDER, SLIDER_X, SLIDER_TOP);

    _title = new Button(this);
    AddChild(_title, "");
    _title->SetPosition(TITLE_X, TITLE_Y);
    _title->SetSize(TITLE_W, TITLE_H);
    _title->SetTransparentColour(0, 0, 0);
    _title->SetSurfaceUpdate(1);
    _title->SetFont(&WHITE_FONT);
    _title->SetText(LOADDIALOG_TITLE);
    _title->Show();

    _selected = -1;
    _firstRow = 0;
}

LoadDialog::~LoadDialog() {
    _entries.clear();
}

// Children are added while their place is still to be set, so it is in the dialog's coordinates
// wherever the dialog stands.
Button* LoadDialog::AddPictureButton(const char* image, int x, int y) {
    Button* button = new Button(this);
    AddChild(button, "");
    button->SetImage(image, 1);
    button->SetSurfaceUpdate(1);
    button->SetPosition(x, y);
    button->Show();
    return button;
}

// The folder is listed here and not in Refresh, so a layout saved while the dialog is open appears
// at the next Open. The old _selection may stay, because OnCommand ignores it while _selected is
// -1.
void LoadDialog::Open(int32_t landscape, uint8_t mode, uint8_t fromMenus, const char*) {
    _landscape = landscape;
    _mode = mode;
    _fromMenus = fromMenus;
    _entries = ListSaves(SAVES_FOLDER, _landscape, _mode);
    _selected = -1;
    _firstRow = 0;
    Show();
}

// The highest _firstRow that still fills all rows: 25 entries give 5, and 20 or fewer give 0.
int32_t LoadDialog::LastFirstRow() const {
    const int32_t count = int32_t(_entries.size());
    return count > LOAD_ROW_COUNT ? count - LOAD_ROW_COUNT : 0;
}

int32_t LoadDialog::SliderY() const {
    const int32_t count = int32_t(_entries.size());
    // Also keeps the division below from dividing by zero at exactly 20 entries.
    if (count <= LOAD_ROW_COUNT) {
        return SLIDER_TOP;
    }
    // Divides as floats, since whole numbers would give 0 everywhere but at the end. With 30
    // entries and _firstRow 5: 5 / 10 * 256 + 89 = 217.
    return int32_t(float(_firstRow) / float(count - LOAD_ROW_COUNT) * float(SLIDER_TRAVEL) +
                   float(SLIDER_TOP));
}

void LoadDialog::Refresh() {
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    const int32_t count = int32_t(_entries.size());
    for (int32_t k = 0; k < LOAD_ROW_COUNT; ++k) {
        Button* row = _rows[k];
        if (count == 0) {
            row->SetFont(&WHITE_FONT);
            row->SetText(k == 0 ? LOADDIALOG_EMPTY : " ");
        } else {
            const int32_t entry = _firstRow + k;
            // The pick stays with its entry while the list scrolls: entry 7 is yellow in row 2
            // when _firstRow is 5, and no row is yellow when _firstRow is 8. With nothing picked
            // the difference is negative and matches no row.
            row->SetFont(_selected - _firstRow == k ? &YELLOW_FONT : &WHITE_FONT);
            row->SetText(entry < count ? _entries[size_t(entry)]._description : " ");
        }
        row->Show();
    }
    _slider->SetPosition(SLIDER_X, SliderY());
}

void LoadDialog::ShowLevelMenu() {
    if (LevelMenu* menu = g_shellServices ? g_shellServices->GetLevelMenu() : nullptr) {
        // Show alone is enough: the level menu still holds the entry it had when the dialog was
        // opened.
        menu->Show();
    }
}

void LoadDialog::OnCommand(Button* sender) {
    const int32_t count = int32_t(_entries.size());
    if (sender == _scrollUp) {
        if (count > LOAD_ROW_COUNT && _firstRow > 0) {
            --_firstRow;
        }
        return;
    }
    if (sender == _scrollDown) {
        if (count > LOAD_ROW_COUNT && _firstRow < LastFirstRow()) {
            ++_firstRow;
        }
        return;
    }
    for (int32_t k = 0; k < LOAD_ROW_COUNT; ++k) {
        if (sender != _rows[k]) {
            continue;
        }
        // A row that shows no entry picks nothing: OK must never load what the player did not pick.
        if (_firstRow + k < count) {
            _selected = _firstRow + k;
            // Keeps a copy of the entry, whose path OK uses.
            _selection = _entries[size_t(_selected)];
        }
        return;
    }
    if (sender == _cancelButton) {
        if (_fromMenus) {
            ShowLevelMenu();
        }
        Hide();
        return;
    }
    // The slider and the title also report here; a click on them leaves the dialog open.
    if (sender != _okButton) {
        return;
    }
    ShellServices* shell = g_shellServices;
    const bool picked = count > 0 && _selected >= 0 && _selected < count && _selection._path[0] != '\0';
    if (picked && shell) {
        if (_fromMenus) {
            // Must come before StartMission, which starts the world that this layout is meant for.
            shell->SetPendingLoad(1, _selection._path);
            if (LevelMenu* menu = shell->GetLevelMenu()) {
                menu->StartMission();
            }
        } else {
            shell->RequestLoadLayout(_selection._path);
        }
    } else if (_fromMenus) {
        // OK without a pick acts like Cancel: back to the level menu, or in the game simply
        // closed.
        ShowLevelMenu();
    }
    Hide();
}

int LoadDialog::OnLButtonDown(int x, int y, int doubleClick) {
    const int32_t count = int32_t(_entries.size());
    if (count > LOAD_ROW_COUNT) {
        // The rectangles are in the dialog's coordinates, so the click is converted first. At the
        // top the slider is at 89 and the part above it has no height; at the bottom it is at 345
        // and the part below has none.
        const int32_t s = SliderY();
        int dialogX = 0;
        int dialogY = 0;
        GetPosition(&dialogX, &dialogY);
        const int px = x - dialogX;
        const int py = y - dialogY;
        const WidgetRect above{0, SLIDER_X, SLIDER_TOP, SLIDER_W, s - SLIDER_TOP};
        // The bar below the slider ends where the down arrow begins, so the arrow scrolls by a row.
        const WidgetRect below{0, SLIDER_X, s + SLIDER_H, SLIDER_W, BAR_BOTTOM - (s + SLIDER_H)};
        const WidgetRect slider{0, SLIDER_X, s, SLIDER_W, SLIDER_H};
        if (PointInRect(&above, px, py)) {
            // Pages by 20 rows and stops at the ends. With 50 entries and _firstRow 15, a click
            // above gives 0, and one below gives 30, not 35.
            _firstRow = _firstRow - LOAD_ROW_COUNT < 0 ? 0 : _firstRow - LOAD_ROW_COUNT;
            return 0;
        }
        if (PointInRect(&below, px, py)) {
            _firstRow =
                _firstRow + LOAD_ROW_COUNT > LastFirstRow() ? LastFirstRow() : _firstRow + LOAD_ROW_COUNT;
            return 0;
        }
        // A press on the slider is used up here and does not reach the children.
        if (PointInRect(&slider, px, py)) {
            return 0;
        }
    }
    // Panel gets the original point, not the converted one.
    return Panel::OnLButtonDown(x, y, doubleClick);
}
