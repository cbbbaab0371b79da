/*
 * Turns mouse movement over a tab into a catalogue selection, and neither reacts nor draws while a
 * full-screen menu is visible.
 */
#include "viewdeck/screens/CategoryTab.h"

#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/screens/MenuScreens.h"

CategoryTab::CategoryTab(std::string category, EncyclopediaPanel* catalogue, ShellServices* shell)
    : _category(std::move(category)), _catalogue(catalogue), _shell(shell) {
}

void CategoryTab::OnMouseMove(int, int) {
    if (MenuScreenVisible()) {
        return;
    }
    // EncyclopediaPanel::Draw hides the catalogue when it finds this flag at 0, so each move over
    // the tab sets it.
    CatalogueHoverFlag = 1;
    if (_catalogue != nullptr) {
        int x = 0, y = 0;
        GetPosition(&x, &y);
        _catalogue->SelectCategory(_category, x);
    }
}

void CategoryTab::Draw(SurfaceHandle target) {
    if (MenuScreenVisible()) {
        return;
    }
    TextBox::Draw(target);
}
