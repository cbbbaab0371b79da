/*
 * Fills a build catalogue from the server's text and lets the player pick from it. LoadCatalog
 * creates the items, which _allItems owns while the category vectors and the visible list only
 * borrow them. SelectCategory puts one category into the list and shows the panel. Clicking an
 * item sets the shell's placement mode and selected item; clicking and hovering both ask the
 * server for a description, which ShowDescription writes into the box when it arrives. Draw hides
 * the panel whenever the shared hover flag is 0.
 */
#include "viewdeck/screens/EncyclopediaPanel.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/Messages.h"
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"
#include "viewdeck/screens/ScreenSound.h"
#include "viewdeck/screens/SelectedItemPanel.h"

namespace {

// Rows of the item list on screen, from the panel's top left: pictures 58 high, 15 apart.
constexpr int ROW_LEFT = 24;
constexpr int ROW_RIGHT = 110;
constexpr int ROW_TOP = 56;
constexpr int ROW_BOTTOM = 129;
// 58 + 15 = 73, which is also ROW_BOTTOM - ROW_TOP, so a row's zone covers the gap below its
// picture and reaches the next zone.
constexpr int ROW_PITCH = 73;
constexpr int VISIBLE_ROWS = 3;

// The close marks of the background picture, in screen coordinates.
bool InCloseZone(int x, int y) {
    // The marks are measured up from the bottom edge: at a screen height of 600 they span y 297 to
    // 312. Their columns do not depend on the panel's own position.
    const int h = int(g_screenHeight);
    const bool column = (x >= 25 && x <= 60) || (x >= 90 && x <= 125) || (x >= 155 && x <= 190);
    return column && y >= h - 303 && y <= h - 288;
}

const char* CategoryNote(const std::string& name) {
    if (name == "Trains") {
        return "Train Engines.  Note: You must place an engine before adding Train Cars.";
    }
    if (name == "Tracks") {
        return "Track Pieces.";
    }
    // Any other name ends here, "Misc" included.
    return "Train Cars.  Note: You must place an engine before adding Train Cars.";
}

} // namespace

CatalogItem::CatalogItem(CatalogItemListener* listener, std::string name)
    : _listener(listener), _name(std::move(name)) {
}

int CatalogItem::OnLButtonDown(int, int, int) {
    if (_listener != nullptr) {
        _listener->OnCommand(this);
    }
    return 0;
}

EncyclopediaPanel::EncyclopediaPanel() {
    _descriptionBox = new TextBox();
    _list = new CatalogList();
    AddChild(_descriptionBox, "");
    AddChild(_list, "");

    SetImage("hud/encyc_background.pcx", 1);
    SetTransparentColour(255, 0, 255);
    SetAlpha(0.7f);
    SetSurfaceUpdate(0);

    _descriptionBox->SetPosition(155, 148);
    _descriptionBox->SetSize(208, 127);
    _descriptionBox->SetFillColour(0, 0, 0);
    _descriptionBox->SetTransparentColour(0, 0, 0);
    const FontRecord font{225, 225, 225, "Arial", 5, 12, 0, 0, 0};
    // The font is set before any text arrives, because SetFont does not render again.
    _descriptionBox->SetFont(&font);
    _descriptionBox->SetSurfaceUpdate(0);

    _list->SetPosition(23, 53);
    _list->SetSize(101, 223);
    _list->SetSpacing(15);
    _list->SetFillColour(0, 0, 0);
    _list->SetTransparentColour(0, 0, 0);
    _list->SetSurfaceUpdate(0);

    _descriptionBox->Show();
    _list->Show();
}

EncyclopediaPanel::~EncyclopediaPanel() {
    ClearLists();
}

// The items are added to those of earlier calls; ClearLists is what empties the catalogue.
void EncyclopediaPanel::LoadCatalog(char* text) {
    if (text == nullptr) {
        return;
    }
    ForEachCatalogToken(text, [this](std::string_view type, std::string_view name) {
        auto* item = new CatalogItem(this, std::string(name));
        // "hud/" takes 4 bytes, the longest accepted name 39, ".pcx" 4 and the terminator 1:
        // exactly 48, so no path is cut.
        char picture[48];
        std::snprintf(picture, sizeof picture, "hud/%s.pcx", item->GetName().c_str());
        item->SetImage(picture, 1);
        switch (CategoryOfType(type)) {
        case CATALOG_TRAINS:
            _trainItems.push_back(item);
            break;
        case CATALOG_CARS:
            _carItems.push_back(item);
            break;
        case CATALOG_TRACKS:
            _trackItems.push_back(item);
            break;
        default:
            break;
        }
        // An item of no category appears in no list, but it is kept here so that ClearLists
        // deletes it.
        _allItems.push_back(item);
    });
}

void EncyclopediaPanel::ShowDescription(uint8_t id, EngineMessage* message) {
    if (id != MSG_DESCRIPTION || message == nullptr) {
        return;
    }
    const uint32_t length = message->ReadWord();
    // The buffer is zeroed and one byte longer than the limit given to ReadString, so the text
    // stays terminated as long as the read keeps to that limit.
    std::unique_ptr<char[]> buffer(new char[length + 2]());
    message->ReadString(buffer.get(), length + 1);
    _descriptionBox->SetText(buffer.get());
}

void EncyclopediaPanel::ClearLists() {
    // The current item is one of the items deleted here: forget it with them.
    _currentItem = nullptr;
    // The list points to the same items, so it is emptied before they are deleted.
    _list->Clear();
    // Each item is in _allItems exactly once. Deleting through the category vectors as well would
    // free items twice.
    for (CatalogItem* item : _allItems) {
        delete item;
    }
    _allItems.clear();
    _trainItems.clear();
    _trackItems.clear();
    _carItems.clear();
}

void EncyclopediaPanel::ClearSelection() {
    _currentItem = nullptr;
    if (_shell != nullptr && _shell->GetSelectedItem() != nullptr) {
        _shell->GetSelectedItem()->SetRequestedItem("");
        _shell->GetSelectedItem()->Hide();
    }
}

void EncyclopediaPanel::SelectCategory(const std::string& name, int x) {
    Widget* runtimeMenu = g_hudManager.FindChild("runtimemenu");
    // The catalogue does not open or change while the runtime menu is visible.
    if (runtimeMenu != nullptr && runtimeMenu->IsVisible()) {
        return;
    }
    int w = 0, h = 0;
    GetSize(&w, &h);
    // The panel's lower edge sits 30 pixels above the bottom of the screen: height 600 and a panel
    // 300 high give y = 270.
    SetPosition(x, int(g_screenHeight - float(h) - 30.0f));
    _descriptionBox->SetText(CategoryNote(name));

    _list->Clear();
    const int32_t previous = _list->_category;
    // The cars are the starting choice, so the "Misc" branch below only has to set the category.
    const std::vector<CatalogItem*>* items = &_carItems;
    if (name == "Trains") {
        _list->_category = CATALOG_TRAINS;
        items = &_trainItems;
    } else if (name == "Tracks") {
        if (_shell != nullptr) {
            _shell->SetTutorialTrigger(4, 9);
        }
        _list->_category = CATALOG_TRACKS;
        items = &_trackItems;
    } else if (name == "Misc") {
        _list->_category = CATALOG_CARS;
    } else {
        // An unknown name leaves the list empty and its category unchanged, but the panel is still
        // shown.
        items = nullptr;
    }
    if (items != nullptr) {
        for (CatalogItem* item : *items) {
            _list->AddItem(item, "");
        }
    }
    if (_list->_category != previous) {
        _categoryChanged = 1;
    }
    Show();
    // A tab calls this on every mouse move, so the sound is tied to the flag: it plays once when
    // the category changes or after the panel was hidden, not on each move.
    if (_categoryChanged != 0) {
        PlaySound("sounds/mouseover.wav");
        _categoryChanged = 0;
    }
}

// The item must not be null, since its name is read below. The name doubles as the id sent to the
// server.
void EncyclopediaPanel::OnCommand(CatalogItem* item) {
    PlaySound("sounds/mouseclick.wav");
    if (_shell != nullptr) {
        // Engines and cars share one placement mode; with no category chosen yet the mode stays as
        // it is.
        if (_list->_category == CATALOG_TRACKS) {
            _shell->SetPlacementMode(PLACEMENT_TRACK);
        } else if (_list->_category == CATALOG_TRAINS || _list->_category == CATALOG_CARS) {
            _shell->SetPlacementMode(PLACEMENT_ROLLING_STOCK);
        }
    }
    _currentItem = item;
    // The old description is removed at once, so it does not stand beside the new choice until the
    // server answers.
    _descriptionBox->SetText("");
    if (_shell != nullptr) {
        // 1000 is the first track id, as in FirstItemIdOf.
        if (item->GetName() == "1000") {
            _shell->SetTutorialTrigger(5, 10);
        }
        if (SelectedItemPanel* selected = _shell->GetSelectedItem()) {
            selected->SetRequestedItem(item->GetName().c_str());
            selected->Show();
        }
    }
    SendDescriptionRequest(item->GetName());
}

void EncyclopediaPanel::OnMouseMove(int x, int y) {
    int x0 = 0, y0 = 0;
    GetPosition(&x0, &y0);
    for (int row = 0; row < VISIBLE_ROWS; ++row) {
        const int top = y0 + ROW_TOP + ROW_PITCH * row;
        const int bottom = y0 + ROW_BOTTOM + ROW_PITCH * row;
        // The bounds are exclusive, so zones that touch never both match and one move sends at
        // most one request.
        if (x > x0 + ROW_LEFT && x < x0 + ROW_RIGHT && y > top && y < bottom) {
            char id[16];
            // The id is computed, not read from an item, so the list must hold consecutive ids
            // from the category's first. For cars with First() at 2, row 1 gives 50 + 2 + 1 = 53,
            // sent as "0053".
            std::snprintf(id, sizeof id, "%04d", FirstItemIdOf(_list->_category) + _list->First() + row);
            SendDescriptionRequest(id);
        }
    }
    // Set for a move outside the rows too, so the panel stays open while the mouse is anywhere on
    // it.
    CatalogueHoverFlag = 1;
}

int EncyclopediaPanel::OnLButtonDown(int x, int y, int doubleClick) {
    if (InCloseZone(x, y)) {
        Hide();
    }
    // A click on a close mark is still passed on after the panel is hidden.
    return Panel::OnLButtonDown(x, y, doubleClick);
}

void EncyclopediaPanel::Draw(SurfaceHandle target) {
    if (CatalogueHoverFlag == 0) {
        Hide();
        return;
    }
    Panel::Draw(target);
}

void EncyclopediaPanel::Hide() {
    // Makes the next SelectCategory play its sound even when the category is the same as before.
    _categoryChanged = 1;
    Panel::Hide();
}

void EncyclopediaPanel::PlaySound(const char* file) {
    PlayInterfaceSound(file);
}

// Without a client or a message the request is silently dropped. Nothing waits for the answer
// here; the box changes only when ShowDescription receives it.
void EncyclopediaPanel::SendDescriptionRequest(const std::string& id) {
    ClientInterface* client = g_client;
    if (client == nullptr) {
        return;
    }
    EngineMessage* message = client->CreateMessage();
    if (message == nullptr) {
        return;
    }
    message->WriteString(id.c_str());
    client->SendToServer(message, MSG_DESCRIPTION_REQUEST, 1);
    message->Release();
}
