/*
 * Turns the shell's cash into the text of one box, and leaves the whole panel undrawn while a
 * full-screen menu is visible.
 */
#include "viewdeck/screens/CashDisplay.h"

#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/MenuScreens.h"

void CashDisplay::SetCashTextBox(TextBox* box) {
    _cashTextBox = box;
    AddChild(box, "cashTextBox");
}

// Without a shell the amount reads $0.00; the buffer is filled even when no box is set.
void CashDisplay::UpdateText() {
    ShellServices* shell = g_shellServices;
    FormatCashText(shell == nullptr ? 0.0f : shell->GetCash(), _cashText, sizeof _cashText);
    if (_cashTextBox != nullptr) {
        _cashTextBox->SetText(_cashText);
    }
}

void CashDisplay::Draw(SurfaceHandle target) {
    if (MenuScreenVisible()) {
        return;
    }
    Panel::Draw(target);
}
