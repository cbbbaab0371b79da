// A text box that reports a left click to its owner. Every screen with buttons is a
// CommandListener and tells its buttons apart by their addresses.
#pragma once

#include "viewdeck/hud/TextBox.h"

class Button;

class CommandListener {
public:
    virtual void OnCommand(Button* sender) = 0;

protected:
    ~CommandListener() = default;
};

class Button : public TextBox {
public:
    explicit Button(CommandListener* listener);

    // Tells the listener, when there is one; the click is taken (1) in every case.
    int OnLButtonDown(int x, int y, int doubleClick) override;

    CommandListener* GetListener() const { return _listener; }

protected:
    CommandListener* _listener = nullptr;
};
