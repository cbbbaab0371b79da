/*
 * Shows one notice at a time in a text box that is rebuilt for each notice. ShowMessage stamps the
 * time and picks the text, and Update compares that stamp with the clock to send the clearing
 * notice. Without a client the clock reads 0.
 */
#include "viewdeck/screens/MessageLine.h"

#include <cstring>

#include "common/Notices.h"
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/DialogBox.h"
#include "viewdeck/screens/MessageLineTexts.h"

namespace {

constexpr float BLANK_AFTER_SECONDS = 15.0f;

float Now() {
    ClientInterface* client = g_client;
    return client == nullptr ? 0.0f : client->GetTime();
}

} // namespace

MessageLine::MessageLine() {
    SetPosition(int(UiOrigin._x), int(UiOrigin._y));
    Hide();
    _textBox = new TextBox();
    AddChild(_textBox, "");
    SetUpTextBox("");
    _lastMessageTime = Now();
    Show();
}

void MessageLine::ShowMessage(uint32_t code) {
    char text[256] = "";
    _lastMessageTime = Now();
    // The two dialog codes leave text empty, so opening the dialog also blanks the line.
    if (code == NOTICE_MISSION_COMPLETE || code == NOTICE_LAYOUT_SAVED) {
        ShellServices* shell = g_shellServices;
        if (shell != nullptr && shell->GetDialogBox() != nullptr) {
            shell->GetDialogBox()->Open(MessageLineTexts[code]);
        }
    } else if (code < MESSAGE_LINE_TEXT_COUNT) {
        // One byte less than the buffer is copied, so the zero fill keeps the end terminated.
        std::strncpy(text, MessageLineTexts[code], sizeof text - 1);
    }
    RemoveAllChildren();
    delete _textBox;
    _textBox = new TextBox();
    AddChild(_textBox, "");
    SetUpTextBox(text);
}

void MessageLine::Update() {
    // A notice stamped at 20 s goes at the first update from 35 s on.
    if (Now() - _lastMessageTime >= BLANK_AFTER_SECONDS) {
        ShowMessage(NOTICE_CLEAR);
    }
}

void MessageLine::SetUpTextBox(const char* text) {
    _textBox->SetPosition(5, 5);
    _textBox->SetSize(int(g_screenWidth - 10.0f), 120);
    _textBox->SetTransparentColour(0, 0, 0);
    _textBox->SetSurfaceUpdate(1);
    const FontRecord font{255, 255, 255, "Arial", 5, 14, 0, 0, 0};
    _textBox->SetFont(&font);
    _textBox->SetText(text);
    _textBox->Show();
}
