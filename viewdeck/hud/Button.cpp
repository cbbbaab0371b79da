/*
 * Passes a left click to the listener and reports it taken.
 */
#include "viewdeck/hud/Button.h"

Button::Button(CommandListener* listener) : _listener(listener) {
}

int Button::OnLButtonDown(int, int, int) {
    if (_listener) {
        _listener->OnCommand(this);
    }
    return 1;
}
