// The build catalogue: the panel that opens above a bottom-bar tab and lists the engines, track
// pieces and cars the server offers, three pictures at a time, with a text box for the notes and
// descriptions. Clicking an item makes it the current item for placement.
#pragma once

#include <string>
#include <vector>

#include "engine/sdk/EngineMessage.h"
#include "viewdeck/hud/Panel.h"
#include "viewdeck/hud/ScrollList.h"
#include "viewdeck/hud/TextBox.h"
#include "viewdeck/screens/CatalogReply.h"

class CatalogItem;
class ShellServices;

// Told of a click on a catalogue item.
class CatalogItemListener {
public:
    virtual void OnCommand(CatalogItem* item) = 0;

protected:
    virtual ~CatalogItemListener() = default;
};

// One item picture, "hud/" + name + ".pcx"; its size is its picture's.
class CatalogItem : public Widget {
public:
    CatalogItem(CatalogItemListener* listener, std::string name);

    int OnLButtonDown(int x, int y, int doubleClick) override;
    std::string GetName() const { return _name; }

private:
    CatalogItemListener* _listener;
    std::string _name;
};

// The item list: a scroll list that knows which category it shows.
class CatalogList : public ScrollList {
public:
    int32_t _category = CATALOG_TRAINS;
};

class EncyclopediaPanel : public Panel, public CatalogItemListener {
public:
    EncyclopediaPanel();
    ~EncyclopediaPanel() override;

    void SetShell(ShellServices* shell) { _shell = shell; }

    // The catalogue reply's text: "TYPE?name:" tokens.
    void LoadCatalog(char* text);
    // A server message; for MSG_DESCRIPTION its text becomes the description.
    void ShowDescription(uint8_t id, EngineMessage* message);
    void ClearLists();
    void ClearSelection();
    // Opens the catalogue on "Trains", "Tracks" or "Misc" with its left edge at screen x.
    void SelectCategory(const std::string& name, int x);

    void OnCommand(CatalogItem* item) override;

    void OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y, int doubleClick) override;
    void Draw(SurfaceHandle target) override;
    void Hide() override;

    CatalogItem* CurrentItem() const { return _currentItem; }
    CatalogList* List() const { return _list; }
    TextBox* DescriptionBox() const { return _descriptionBox; }
    const std::vector<CatalogItem*>& Items(int category) const {
        return category == CATALOG_TRAINS   ? _trainItems
               : category == CATALOG_TRACKS ? _trackItems
                                            : _carItems;
    }
    const std::vector<CatalogItem*>& AllItems() const { return _allItems; }

private:
    void PlaySound(const char* file);
    void SendDescriptionRequest(const std::string& id);

    ShellServices* _shell = nullptr;
    uint8_t _categoryChanged = 1;
    CatalogItem* _currentItem = nullptr;
    CatalogList* _list = nullptr;
    TextBox* _descriptionBox = nullptr;
    std::vector<CatalogItem*> _trainItems;
    std::vector<CatalogItem*> _trackItems;
    std::vector<CatalogItem*> _carItems;
    std::vector<CatalogItem*> _allItems;
};
