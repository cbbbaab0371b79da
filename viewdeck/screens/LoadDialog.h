// The list of saved layouts for the landscape being played: up to 20 descriptions at a time with
// scroll buttons and a page bar, and OK to load the one picked (in the game), or to start the
// landscape with it pending (from the level menu).
#pragma once

#include <cstdint>
#include <vector>

#include "viewdeck/hud/Button.h"
#include "viewdeck/hud/Panel.h"
#include "viewdeck/screens/SaveListing.h"

constexpr int32_t LOAD_ROW_COUNT = 20;

class LoadDialog : public Panel, public CommandListener {
public:
    LoadDialog();
    ~LoadDialog() override;

    // Lists the layouts of this landscape and mode and shows the dialog. The caption is not used.
    void Open(int32_t landscape, uint8_t mode, uint8_t fromMenus, const char* caption);
    // Every frame while visible: the rows and the slider.
    void Refresh();
    void OnCommand(Button* sender) override;
    // The page bar (with more than 20 entries); elsewhere the children under the point.
    int OnLButtonDown(int x, int y, int doubleClick) override;

    int32_t _selected = -1;
    int32_t _landscape = 0;
    uint8_t _mode = 0;
    uint8_t _fromMenus = 0;
    int32_t _firstRow = 0;
    Button* _title = nullptr;
    Button* _okButton = nullptr;
    Button* _cancelButton = nullptr;
    Button* _scrollUp = nullptr;
    Button* _scrollDown = nullptr;
    Button* _slider = nullptr;
    Button* _rows[LOAD_ROW_COUNT] = {};
    std::vector<SaveEntry> _entries;
    SaveEntry _selection;

private:
    Button* AddPictureButton(const char* image, int x, int y);
    int32_t SliderY() const;
    int32_t LastFirstRow() const;
    void ShowLevelMenu();
};
