/*
 * Shows a picture of the requested item at the right of the screen. SetRequestedItem only stores a
 * name; the work is done by Update, which places the children again, hides the panel for an empty
 * name, and loads a picture when the requested name differs from the shown one.
 */
#include "viewdeck/screens/SelectedItemPanel.h"

#include <cstdio>
#include <cstring>

#include "viewdeck/hud/ModuleValues.h"

namespace {

// The frame's left edge from the right of the screen, and the picture's place inside it.
constexpr float FRAME_FROM_RIGHT = 149.0f;
constexpr int FRAME_TOP = 10;
constexpr int PICTURE_LEFT = 35;
constexpr int PICTURE_TOP = 52;

void CopyName(char* to, const char* from) {
    std::snprintf(to, SELECTED_ITEM_NAME_SIZE, "%s", from == nullptr ? "" : from);
}

} // namespace

SelectedItemPanel::SelectedItemPanel() {
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    Hide();

    _frame = new Button(this);
    AddChild(_frame, "");
    // On a screen 640 wide the frame starts at 640 - 149 = 491 and the picture at 491 + 35 = 526.
    _frame->SetPosition(int(g_screenWidth - FRAME_FROM_RIGHT), FRAME_TOP);
    _frame->SetImage("hud/si.pcx", 1);
    _frame->SetTransparentColour(255, 0, 255);
    _frame->SetAlpha(0.65f);
    _frame->SetSurfaceUpdate(1);
    _frame->Show();

    _picture = new Button(this);
    AddChild(_picture, "");
    _picture->SetPosition(int(g_screenWidth - FRAME_FROM_RIGHT + PICTURE_LEFT), PICTURE_TOP);
    _picture->SetImage("hud/blank.pcx", 1);
    _picture->SetAlpha(0.65f);
    _picture->SetSurfaceUpdate(1);
    _picture->Show();

    Hide();
}

void SelectedItemPanel::SetRequestedItem(const char* name) {
    CopyName(_requestedItem, name);
}

void SelectedItemPanel::PlaceChildren() {
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    _frame->SetPosition(int(g_screenWidth - FRAME_FROM_RIGHT), FRAME_TOP);
    _picture->SetPosition(int(g_screenWidth - FRAME_FROM_RIGHT + PICTURE_LEFT), PICTURE_TOP);
}

void SelectedItemPanel::Update() {
    if (_frame != nullptr && _picture != nullptr) {
        PlaceChildren();
    }
    if (_requestedItem[0] == '\0') {
        // _shownItem is left as it is, so choosing the same item again shows the panel without
        // reloading.
        Hide();
        return;
    }
    Show();
    if (std::strcmp(_requestedItem, _shownItem) != 0) {
        // The longest name gives 4 + 63 + 4 characters and a terminator, 72 of the 80 bytes.
        char picture[SELECTED_ITEM_NAME_SIZE + 16];
        std::snprintf(picture, sizeof picture, "hud/%s.pcx", _requestedItem);
        _picture->LoadImage(picture);
        _picture->Show();
        CopyName(_shownItem, _requestedItem);
    }
}
