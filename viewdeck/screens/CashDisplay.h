// The player's money at the bottom right of the game screen. The shell gives it its text box,
// place, size and font; the frame refreshes the text last in every frame.
#pragma once

#include "viewdeck/hud/Panel.h"
#include "viewdeck/hud/TextBox.h"
#include "viewdeck/screens/CashText.h"

class CashDisplay : public Panel {
public:
    CashDisplay() = default;

    // Makes the box the display's text and its child "cashTextBox".
    void SetCashTextBox(TextBox* box);
    TextBox* CashTextBox() const { return _cashTextBox; }
    // Formats the shell's cash as "$%.2f" into the text box.
    void UpdateText();
    // Nothing is drawn while a full-screen menu is up.
    void Draw(SurfaceHandle target) override;

    const char* CashText() const { return _cashText; }

private:
    char _cashText[CASH_TEXT_SIZE] = "";
    TextBox* _cashTextBox = nullptr;
};
