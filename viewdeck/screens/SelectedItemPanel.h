// The picture of the catalogue item chosen for placement, in a frame at the top right. The
// catalogue names the item; the panel loads its picture once per change of item.
#pragma once

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"

constexpr size_t SELECTED_ITEM_NAME_SIZE = 64;

class SelectedItemPanel : public Panel, public CommandListener {
public:
    SelectedItemPanel();

    void OnCommand(Button*) override {}
    // The item chosen in the catalogue ("" for none); cut to 63 characters.
    void SetRequestedItem(const char* name);
    const char* RequestedItem() const { return _requestedItem; }
    const char* ShownItem() const { return _shownItem; }
    // Each game frame: follows the screen size, shows or hides, loads a newly chosen picture.
    void Update();

    Button* Frame() const { return _frame; }
    Button* Picture() const { return _picture; }

private:
    void PlaceChildren();

    Button* _frame = nullptr;
    Button* _picture = nullptr;
    char _shownItem[SELECTED_ITEM_NAME_SIZE] = "";
    char _requestedItem[SELECTED_ITEM_NAME_SIZE] = "";
};
