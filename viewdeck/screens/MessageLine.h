// The one-line notice area at the top left of the game screen: white text over the 3-D view,
// with no backing. Every notice is a code into MessageLineTexts; codes 23 and 77 open the dialog
// box instead. The line blanks itself 15 seconds after the last notice.
#pragma once

#include <cstdint>

#include "viewdeck/hud/Panel.h"
#include "viewdeck/hud/TextBox.h"

class ShellServices;

class MessageLine : public Panel {
public:
    MessageLine();

    void ShowMessage(uint32_t code);
    // Once per game frame: blanks the line when the last notice is 15 seconds old.
    void Update();

    TextBox* CurrentTextBox() const { return _textBox; }
    float LastMessageTime() const { return _lastMessageTime; }

private:
    void SetUpTextBox(const char* text);

    TextBox* _textBox = nullptr;
    float _lastMessageTime = 0.0f;
};
