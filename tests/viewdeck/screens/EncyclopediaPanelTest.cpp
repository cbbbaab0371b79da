// The build catalogue: filled from the server's reply, opened by a tab or a command, hover and
// click descriptions, and the choice of the item to place.
#include <string>
#include <vector>

#include <fstream>
#include <memory>
#include <sstream>

#include "common/Messages.h"
#include "engine/host/ServerHarness.h"
#include "tests/support/TempGameFolder.h"
#include "tests/viewdeck/screens/InGameFixture.h"
#include "tests/viewdeck/screens/ScreenFixture.h"
#include "viewdeck/screens/CategoryTab.h"
#include "viewdeck/screens/EncyclopediaPanel.h"
#include "viewdeck/screens/SelectedItemPanel.h"

using media::EncodePcx24;
using media::Surface;

using engine::ByteMessage;
using engine::ClientMessage;
using engine::ServerHarness;
using engine::ServerMessage;
using engine::WORLD_FILE_VERSION;
using engine::WorldFile;

namespace {

using Names = std::vector<std::string>;

// Exercises the catalogue from the reply text to the chosen item. LoadCatalog turns the text into
// items by category, SelectCategory puts one category in the panel's list and opens it, mouse
// moves ask the server for descriptions, and a click hands the item to the selected item panel and
// sets the shell's placement mode. The fixture links both panels to the fake shell, and tests read
// sounds, sent messages and shell fields to see the effects. CategoryTabTest reuses this setup,
// while CatalogueInGame repeats the main paths through a running game with real frames and input.
class CatalogueTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AddPicture("hud/encyc_background.pcx", 380, 300, 0x203040);
        AddPicture("hud/slide.pcx", 15, 51, 0xC0C0C0);
        // Ids used by the tests but absent here, such as 1007, stand for items without a picture.
        for (const char* id : {"0000", "0001", "1000", "1001", "1002", "1003", "1004", "1005", "0050"}) {
            AddPicture(std::string("hud/") + id + ".pcx", 58, 58, 0x00A000);
        }
        _panel = new EncyclopediaPanel();
        _panel->SetShell(&_shell);
        _selected = new SelectedItemPanel();
        _shell._selectedItem = _selected;
        _shell._encyclopedia = _panel;
    }
    // The shell holds plain pointers to both panels, so they are deleted after the base teardown
    // and stay alive during it.
    void TearDown() override {
        ScreenFixture::TearDown();
        delete _panel;
        delete _selected;
    }

    // Takes the text by value because LoadCatalog wants a writable buffer; the caller's string,
    // such as a row of a case table, stays as it was.
    void Load(std::string text) { _panel->LoadCatalog(text.data()); }
    // Keeps the order of the category's list, so comparing the result checks the order of the
    // items as well as their names.
    std::vector<std::string> NamesOf(int category) {
        std::vector<std::string> names;
        for (CatalogItem* item : _panel->Items(category)) {
            names.push_back(item->GetName());
        }
        return names;
    }

    EncyclopediaPanel* _panel = nullptr;
    SelectedItemPanel* _selected = nullptr;
};

TEST_F(CatalogueTest, RepliesFillTheThreeCategories) {
    // One character over the limit: such an item is dropped whole, not shortened, and the pieces
    // after it still load. A name of exactly CATALOG_NAME_MAX is kept.
    const std::string longName(CATALOG_NAME_MAX + 1, '7');
    const std::string longestName(CATALOG_NAME_MAX, '7');
    const struct {
        const char* what;
        std::string text;
        Names trains, tracks, cars;
        // Counts items of every type, including those in none of the three lists: ACCESSORY and
        // SIGN give 2 here with three empty lists.
        size_t all;
    } cases[] = {
        {"one of each", "TRAIN?0000:TRACK?1000:CAR?0050:", {"0000"}, {"1000"}, {"0050"}, 3},
        {"any case", "train?0000:Track?1000:cAr?0050:", {"0000"}, {"1000"}, {"0050"}, 3},
        {"type is a prefix", "TRAINS?0001:CARRIAGE?0051:TRACKS?1001:", {"0001"}, {"1001"}, {"0051"}, 3},
        {"no question mark", "TRAIN0000:TRACK?1000:", {}, {"1000"}, {}, 1},
        {"empty pieces", ":::TRAIN?0000::", {"0000"}, {}, {}, 1},
        {"no separators", "TRAIN?0000", {"0000"}, {}, {}, 1},
        {"cut at the first mark", "TRACK?10?00:", {}, {"10?00"}, {}, 1},
        {"other types kept apart", "ACCESSORY?2000:SIGN?2001:", {}, {}, {}, 2},
        {"empty", "", {}, {}, {}, 0},
        {"too long a name", "TRAIN?" + longName + ":TRACK?1000:", {}, {"1000"}, {}, 1},
        {"longest name", "TRAIN?" + longestName + ":", {longestName}, {}, {}, 1},
    };
    for (const auto& c : cases) {
        // Loading adds to what is there, so without this the items of earlier cases would be
        // counted again.
        _panel->ClearLists();
        // Pieces end at a colon and split at their first question mark, so "TRACK?10?00:" gives a
        // track named "10?00", while "TRAIN0000:" has no mark and gives nothing.
        Load(c.text);
        EXPECT_EQ(NamesOf(CATALOG_TRAINS), c.trains) << c.what;
        EXPECT_EQ(NamesOf(CATALOG_TRACKS), c.tracks) << c.what;
        EXPECT_EQ(NamesOf(CATALOG_CARS), c.cars) << c.what;
        EXPECT_EQ(_panel->AllItems().size(), c.all) << c.what;
    }
}

TEST_F(CatalogueTest, ItemsTakeTheirPicturesSize) {
    // Item 1000 has the fixture's 58 by 58 picture, 1006 gets one of another size and 1007 has
    // none, which shows that the size follows the picture and is not a constant.
    AddPicture("hud/1006.pcx", 40, 30);
    Load("TRACK?1000:TRACK?1006:TRACK?1007:");
    int w = 0, h = 0;
    _panel->Items(CATALOG_TRACKS)[0]->GetSize(&w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(58, 58));
    _panel->Items(CATALOG_TRACKS)[1]->GetSize(&w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(40, 30));
    // A missing picture: no surface, no size, so it shows nothing and catches no click.
    _panel->Items(CATALOG_TRACKS)[2]->GetSize(&w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(0, 0));
    EXPECT_EQ(_panel->Items(CATALOG_TRACKS)[2]->GetSurface(), 0u);
}

TEST_F(CatalogueTest, ASecondWorldEntryShowsOnlyTheNewItems) {
    Load("TRAIN?0000:TRACK?1000:CAR?0050:");
    _panel->SelectCategory("Tracks", 15);
    // Chooses an item first, so that ClearLists has a current item to forget; a pointer kept to it
    // would outlive the catalogue it came from.
    _panel->OnCommand(_panel->Items(CATALOG_TRACKS)[0]);
    _panel->ClearLists();
    EXPECT_TRUE(_panel->AllItems().empty());
    EXPECT_EQ(_panel->CurrentItem(), nullptr);
    Load("TRACK?1001:");
    _panel->SelectCategory("Tracks", 15);
    EXPECT_EQ(NamesOf(CATALOG_TRACKS), Names{"1001"});
    // The list widget held one child before as well, so a count of 1 means the old item was
    // replaced, not joined by the new one.
    EXPECT_EQ(_panel->List()->Children().size(), 1u);
}

TEST_F(CatalogueTest, SelectCategoryOpensAboveTheTabsWithItsNote) {
    Load("TRAIN?0000:TRAIN?0001:TRACK?1000:CAR?0050:");
    const struct {
        const char* name;
        int x;
        // The tab name and the constant differ for the last row: "Misc" opens the cars.
        int32_t category;
        const char* note;
        size_t items;
    } cases[] = {
        {"Trains", 15, CATALOG_TRAINS,
         "Train Engines.  Note: You must place an engine before adding Train Cars.", 2},
        {"Tracks", 25, CATALOG_TRACKS, "Track Pieces.", 1},
        {"Misc", 161, CATALOG_CARS, "Train Cars.  Note: You must place an engine before adding Train Cars.",
         1},
    };
    for (const auto& c : cases) {
        _panel->SelectCategory(c.name, c.x);
        EXPECT_TRUE(_panel->IsVisible()) << c.name;
        int x = 0, y = 0;
        _panel->GetPosition(&x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        // The 480 high screen less the panel's 300 and the 30 of the tab strip puts the top at
        // 150.
        EXPECT_EQ(y, 480 - 300 - 30) << c.name;
        EXPECT_EQ(_panel->List()->_category, c.category) << c.name;
        EXPECT_EQ(_panel->DescriptionBox()->GetText(), c.note) << c.name;
        EXPECT_EQ(_panel->List()->Children().size(), c.items) << c.name;
    }
}

TEST_F(CatalogueTest, DrawsThreeItemsBesideTheNote) {
    Load("TRACK?1000:TRACK?1001:TRACK?1002:TRACK?1003:");
    _panel->SelectCategory("Tracks", 25);
    // Draw closes the panel when this flag is 0, so it has to be set before drawing without a
    // mouse move.
    CatalogueHoverFlag = 1;
    ClearScreen(0x305020);
    _panel->Draw(0);
    Snapshot("catalogue_tracks");
    const int x0 = 25, y0 = 480 - 300 - 30;
    // The list at (23, 53) centres its 58-wide items in its 86 pixels left of the scroll column;
    // the whole panel is drawn at alpha 0.7 over the view.
    for (int row = 0; row < 3; ++row) {
        // Samples the centre of each item: 14 is (86 - 58) / 2, 29 is half of 58, and rows are 73
        // apart, so the last row is read at y0 + 53 + 146 + 29. The fourth item is beyond the
        // three visible rows.
        EXPECT_TRUE(Blended(ScreenPixel(x0 + 23 + 14 + 29, y0 + 53 + 73 * row + 29), 0x00A000, 0x305020, 0.7))
            << row;
    }
    // One pixel left of the first item the background must show, which pins the item's left edge.
    EXPECT_TRUE(Blended(ScreenPixel(x0 + 23 + 14 - 1, y0 + 53 + 29), 0x203040, 0x305020, 0.7));
    // The note in light grey in the text box at (155, 148).
    EXPECT_GT(CountBright(x0 + 155, y0 + 148, 208, 16, 0x70), 30);
}

// The game's own pictures: each of the three rows that asks for a description shows its item.
TEST_F(CatalogueTest, TheShippedPicturesLieInTheirRows) {
    UseGamePictures();
    // A new panel built after the switch of pictures; the fixture's own was set up with the plain
    // ones.
    EncyclopediaPanel panel;
    panel.SetShell(&_shell);
    std::string text = "TRAIN?0000:TRAIN?0001:TRAIN?0002:TRACK?1000:TRACK?1001:TRACK?1002:TRACK?1003:"
                       "CAR?0050:CAR?0051:CAR?0052:";
    panel.LoadCatalog(text.data());
    for (const char* category : {"Trains", "Tracks", "Misc"}) {
        panel.SelectCategory(category, 25);
        int x0 = 0, y0 = 0;
        panel.GetPosition(&x0, &y0);
        const std::vector<Widget*>& items = panel.List()->Items();
        // The loop below indexes three items, so a shorter list has to stop the test here.
        ASSERT_GE(items.size(), 3u) << category;
        for (int row = 0; row < 3; ++row) {
            WidgetRect rect;
            items[size_t(row)]->GetRect(&rect);
            ASSERT_GT(rect._w, 0) << category << " " << row;
            // Item rectangles are relative to the list, and the list sits at (23, 53) in the
            // panel.
            const int left = x0 + 23 + rect._x, top = y0 + 53 + rect._y;
            // Within a pixel or three of the row's zone, and its centre inside it.
            EXPECT_GE(left, x0 + 23) << category << " " << row;
            EXPECT_LE(left + rect._w, x0 + 111) << category << " " << row;
            EXPECT_GE(top, y0 + 56 + 73 * row - 3) << category << " " << row;
            EXPECT_LE(top + rect._h, y0 + 129 + 73 * row + 3) << category << " " << row;
            const int cx = left + rect._w / 2, cy = top + rect._h / 2;
            // The same strict bounds as the hover zones: row 1, for example, runs from 56 + 73 =
            // 129 to 129 + 73 = 202, both ends excluded.
            EXPECT_TRUE(cx > x0 + 24 && cx < x0 + 110 && cy > y0 + 56 + 73 * row && cy < y0 + 129 + 73 * row)
                << category << " " << row;
        }
    }
    panel.SelectCategory("Tracks", 25);
    CatalogueHoverFlag = 1;
    ClearScreen(0x305020);
    panel.Draw(0);
    Snapshot("catalogue_shipped");
}

TEST_F(CatalogueTest, NothingOpensOverTheRuntimeMenu) {
    Widget* menu = new Widget();
    g_hudManager.AddChild(menu, "runtimemenu");
    menu->Show();
    _panel->SelectCategory("Trains", 15);
    EXPECT_FALSE(_panel->IsVisible());
    // The refusal comes before the sound as well as before the opening.
    EXPECT_TRUE(_sound.TakeFiles().empty());
    // The manager must let go of the menu before it is deleted, or it would keep a dangling
    // pointer into the next test.
    g_hudManager.RemoveAllChildren();
    delete menu;
}

TEST_F(CatalogueTest, OneMouseOverSoundPerChangeOfCategory) {
    _panel->SelectCategory("Tracks", 25);
    // TakeFiles also empties the record, so each check sees just the sounds played since the one
    // before.
    EXPECT_EQ(_sound.TakeFiles(), Names{"sounds/mouseover.wav"});
    _panel->SelectCategory("Tracks", 25);
    EXPECT_TRUE(_sound.TakeFiles().empty());
    _panel->SelectCategory("Trains", 93);
    _panel->SelectCategory("Trains", 93);
    EXPECT_EQ(_sound.TakeFiles(), Names{"sounds/mouseover.wav"});
    // Closed and opened again on the same category: the sound again.
    _panel->Hide();
    _panel->SelectCategory("Trains", 93);
    EXPECT_EQ(_sound.TakeFiles(), Names{"sounds/mouseover.wav"});

    // The next call does change the category, from Trains to Misc, so the silence can be put down
    // to this setting.
    _engine.RunConsoleString("sound_enabled 0");
    _panel->SelectCategory("Misc", 161);
    EXPECT_TRUE(_sound.TakeFiles().empty());
}

TEST_F(CatalogueTest, InterfaceSoundsAreHeardEverywhere) {
    _panel->SelectCategory("Tracks", 25);
    // Reads the record itself, not TakeFiles, because more than the file name is checked; the
    // assertion guards the index below.
    ASSERT_EQ(_sound._played.size(), 1u);
    const PlaySoundRecord& record = _sound._played[0];
    EXPECT_EQ(record._flags, 0x41u);
    EXPECT_EQ(record._priority, 100);
    EXPECT_EQ(record._volume, 100);
    EXPECT_EQ(record._outerRadius, 50000.0f);
    EXPECT_EQ(record._innerRadius, 0.0f);
    EXPECT_EQ(record._object, 0u);
}

TEST_F(CatalogueTest, HoverAsksForTheDescriptionOfTheRowsItem) {
    // Six items, so that three scroll steps still leave a full page of three rows.
    Load("TRACK?1000:TRACK?1001:TRACK?1002:TRACK?1003:TRACK?1004:TRACK?1005:");
    _panel->SelectCategory("Tracks", 25);
    int x0 = 0, y0 = 0;
    _panel->GetPosition(&x0, &y0);
    // Throws away requests made while opening, so the checks below count just those caused by
    // mouse moves.
    TakeSent(MSG_DESCRIPTION_REQUEST);

    _panel->OnMouseMove(x0 + 60, y0 + 60);
    EXPECT_EQ(TakeDescriptionRequests(), Names{"1000"});
    // One pixel inside the third row, which begins at 56 + 146 = 202.
    _panel->OnMouseMove(x0 + 60, y0 + 56 + 73 * 2 + 1);
    EXPECT_EQ(TakeDescriptionRequests(), Names{"1002"});
    // The row bounds are strict: the edges ask for nothing.
    for (auto [x, y] : {std::pair(x0 + 24, y0 + 60), std::pair(x0 + 110, y0 + 60),
                        std::pair(x0 + 60, y0 + 56), std::pair(x0 + 60, y0 + 129)}) {
        // The line at 129 ends the first row and begins the second, yet belongs to neither.
        _panel->OnMouseMove(x, y);
        EXPECT_TRUE(TakeDescriptionRequests().empty()) << x - x0 << "," << y - y0;
    }

    // Scrolled to list positions 3, 4 and 5: the middle row is item 1004.
    for (int i = 0; i < 3; ++i) {
        _panel->List()->ScrollForward();
    }
    // Row 1 spans 129 to 202, so 139 falls in it; with the list scrolled by three, its item is at
    // position 3 + 1 = 4.
    _panel->OnMouseMove(x0 + 60, y0 + 56 + 73 + 10);
    EXPECT_EQ(TakeDescriptionRequests(), Names{"1004"});
}

TEST_F(CatalogueTest, HoverKeepsTheCatalogueOpen) {
    _panel->SelectCategory("Misc", 25);
    CatalogueHoverFlag = 0;
    // The point (0, 0) is outside the panel, which opens at (25, 150), and the move still sets the
    // flag.
    _panel->OnMouseMove(0, 0);
    EXPECT_EQ(CatalogueHoverFlag, 1);
    _panel->Draw(0);
    EXPECT_TRUE(_panel->IsVisible());
    // Cleared by a scroll or a movement key: the next draw closes it, and reopening plays the sound.
    CatalogueHoverFlag = 0;
    _panel->Draw(0);
    EXPECT_FALSE(_panel->IsVisible());
    // Drops the sound of the first opening, so the one checked below belongs to the reopening.
    _sound.TakeFiles();
    _panel->SelectCategory("Misc", 25);
    EXPECT_EQ(_sound.TakeFiles(), Names{"sounds/mouseover.wav"});
}

TEST_F(CatalogueTest, ClicksOnTheCloseMarksCloseIt) {
    // Points are in screen coordinates. The first mark takes x from 25 to 60 and y from 177 to
    // 192, ends included, so 24, 61, 176 and 193 miss. Hits at 90 and 190 with a miss at 140
    // between them show that the marks do not form one continuous strip.
    const struct {
        int x, y;
        bool closes;
    } cases[] = {{25, 480 - 303, true},  {60, 480 - 288, true},  {90, 480 - 295, true},
                 {190, 480 - 300, true}, {24, 480 - 295, false}, {61, 480 - 295, false},
                 {40, 480 - 304, false}, {40, 480 - 287, false}, {140, 480 - 295, false}};
    for (const auto& c : cases) {
        // Opens the panel again for each case, since a closing click leaves it hidden.
        _panel->SelectCategory("Tracks", 15);
        _panel->OnLButtonDown(c.x, c.y, 0);
        EXPECT_EQ(!_panel->IsVisible(), c.closes) << c.x << "," << c.y;
    }
}

TEST_F(CatalogueTest, ClickingAnItemChoosesItForPlacement) {
    Load("TRAIN?0000:TRACK?1000:CAR?0050:");
    const struct {
        const char* category;
        const char* name;
        // Engines and cars share one mode; track pieces have their own.
        int32_t mode;
    } cases[] = {{"Tracks", "1000", PLACEMENT_TRACK},
                 {"Trains", "0000", PLACEMENT_ROLLING_STOCK},
                 {"Misc", "0050", PLACEMENT_ROLLING_STOCK}};
    for (const auto& c : cases) {
        _panel->SelectCategory(c.category, 25);
        // Opening the category plays the mouse-over sound, which would otherwise stand before the
        // click in the list checked below.
        _sound.TakeFiles();
        TakeSent(MSG_DESCRIPTION_REQUEST);
        int x0 = 0, y0 = 0;
        // The item covers x 37 to 95 and y 53 to 111 in the panel, so a click at (60, 80) lands on
        // it in the first row.
        _panel->GetPosition(&x0, &y0);
        // Through the panel's dispatch, as the HUD hands it the click: the list, then the item.
        EXPECT_GE(_panel->OnLButtonDown(x0 + 60, y0 + 80, 0), 1) << c.name;

        ASSERT_NE(_panel->CurrentItem(), nullptr) << c.name;
        EXPECT_EQ(_panel->CurrentItem()->GetName(), c.name);
        EXPECT_EQ(_shell._placementMode, c.mode) << c.name;
        // The category note is blanked at once, and the box stays empty until the server's
        // description arrives.
        EXPECT_EQ(_panel->DescriptionBox()->GetText(), "") << c.name;
        EXPECT_STREQ(_selected->RequestedItem(), c.name);
        EXPECT_TRUE(_selected->IsVisible()) << c.name;
        EXPECT_EQ(TakeDescriptionRequests(), Names{c.name});
        EXPECT_EQ(_sound.TakeFiles(), Names{"sounds/mouseclick.wav"});
    }
}

TEST_F(CatalogueTest, ClearSelectionForgetsTheItem) {
    Load("TRACK?1000:");
    _panel->SelectCategory("Tracks", 25);
    _panel->OnCommand(_panel->Items(CATALOG_TRACKS)[0]);
    // Has to undo the choice in both places: the catalogue's current item and the selected item
    // panel, which also hides.
    _panel->ClearSelection();
    EXPECT_EQ(_panel->CurrentItem(), nullptr);
    EXPECT_STREQ(_selected->RequestedItem(), "");
    EXPECT_FALSE(_selected->IsVisible());
}

TEST_F(CatalogueTest, TutorialStepsAreTriggered) {
    Load("TRACK?1000:TRACK?1001:");
    _panel->SelectCategory("Trains", 25);
    EXPECT_TRUE(_shell._tutorialTriggers.empty());
    _panel->SelectCategory("Tracks", 25);
    _panel->OnCommand(_panel->Items(CATALOG_TRACKS)[1]);
    _panel->OnCommand(_panel->Items(CATALOG_TRACKS)[0]);
    // Opening Trains adds no trigger, and the three calls after it add two in this order.
    // Comparing the whole list also catches a step triggered twice.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{4, 9}, {5, 10}};
    EXPECT_EQ(_shell._tutorialTriggers, expected);
}

TEST_F(CatalogueTest, DescriptionReplyFillsTheBox) {
    ByteMessage reply;
    // The leading word limits the text: 12 characters of the sentence are "A long piece".
    reply.WriteWord(12);
    reply.WriteString("A long piece of straight track.");
    _panel->ShowDescription(MSG_DESCRIPTION, &reply);
    EXPECT_EQ(_panel->DescriptionBox()->GetText(), "A long piece");

    ByteMessage other;
    other.WriteWord(3);
    other.WriteString("abc");
    // A message with another id is ignored, so the text from the first reply stays.
    _panel->ShowDescription(MSG_CATALOGUE, &other);
    EXPECT_EQ(_panel->DescriptionBox()->GetText(), "A long piece");

    // A description with no bytes at all is still accepted and blanks the box, so the old text
    // does not linger.
    ByteMessage empty;
    _panel->ShowDescription(MSG_DESCRIPTION, &empty);
    EXPECT_EQ(_panel->DescriptionBox()->GetText(), "");
}

// The shipped catalogue, as the real server module answers the client's request.
TEST_F(CatalogueTest, TheServersReplyFillsAllThreeLists) {
    TempGameFolder game;
    std::ifstream script(std::string(FERROLAN_SOURCE_DIR) + "/data/scripts/script.txt", std::ios::binary);
    std::ostringstream text;
    text << script.rdbuf();
    // The module reads its script from the game folder, so the shipped one is copied into the
    // temporary folder before the server starts.
    game.Write("scripts/script.txt", text.str());
    ServerHarness server(game.Options());
    WorldFile world;
    world._version = WORLD_FILE_VERSION;
    // A flat grid of 2 by 2 points, hence four heights: a small world is enough to get the module
    // running.
    world._terrain._sizeX = 2;
    world._terrain._sizeZ = 2;
    world._terrain._spacing = 100.0f;
    world._terrain._heights = {0.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(server.StartWorld(world)) << server.LastError();
    server.RunTicks(1);
    // Discards what the server sent while starting, so the reply counted below can only answer the
    // request.
    server.TakeMessages();
    ASSERT_TRUE(server.Send(ClientMessage(MSG_CATALOGUE_REQUEST)));
    server.RunTicks(1);
    const std::vector<ServerMessage> replies = server.TakeMessages(MSG_CATALOGUE);
    ASSERT_EQ(replies.size(), 1u);

    // Read as the shell reads it: the announced length bounds the text.
    ByteMessage reader = replies[0].Reader();
    const uint32_t length = reader.ReadWord();
    // For an announced length of 11 the buffer has 13 zeroed bytes and ReadString may fill 12: the
    // text and its terminator, with one zero to spare.
    std::vector<char> buffer(length + 2u, '\0');
    reader.ReadString(buffer.data(), length + 1u);
    _panel->LoadCatalog(buffer.data());

    // The three lists below hold 8 + 8 + 19 = 35 items; the other 38 are of types found only in
    // the full list.
    EXPECT_EQ(_panel->AllItems().size(), 73u);
    EXPECT_EQ(NamesOf(CATALOG_TRAINS).size(), 8u);
    EXPECT_EQ(NamesOf(CATALOG_TRACKS).size(), 8u);
    EXPECT_EQ(NamesOf(CATALOG_CARS).size(), 19u);
    // Each category lists consecutive ids from its first, so a row's id is its list position.
    for (int category : {CATALOG_TRAINS, CATALOG_TRACKS, CATALOG_CARS}) {
        const Names names = NamesOf(category);
        for (size_t i = 0; i < names.size(); ++i) {
            // The conversion is decimal despite leading zeros, so "0050" compares as 50.
            EXPECT_EQ(std::stoi(names[i]), FirstItemIdOf(category) + int(i)) << names[i];
        }
    }
}

// Tabs are tested against a real panel, so opening a category is seen in the panel's own state.
class CategoryTabTest : public CatalogueTest {};

TEST_F(CategoryTabTest, MovingOverATabOpensItsCategoryAtTheTab) {
    CategoryTab tab("Tracks", _panel, &_shell);
    tab.SetPosition(25, 450);
    tab.OnMouseMove(30, 455);
    EXPECT_EQ(CatalogueHoverFlag, 1);
    EXPECT_TRUE(_panel->IsVisible());
    EXPECT_EQ(_panel->List()->_category, CATALOG_TRACKS);
    int x = 0, y = 0;
    _panel->GetPosition(&x, &y);
    // The panel lines up with the tab's left edge at 25, not with the mouse at 30.
    EXPECT_EQ(x, 25);
}

TEST_F(CategoryTabTest, MenusHideTheTabsAndKeepThemShut) {
    AddPicture("hud/tabtrack.pcx", 68, 30, 0xC04000);
    CategoryTab tab("Tracks", _panel, &_shell);
    tab.SetImage("/hud/tabtrack.pcx", 1);
    tab.SetPosition(25, 450);
    tab.Show();
    for (const char* menuName : {"mainmenu", "levelmenu", "credits"}) {
        Widget* menu = new Widget();
        g_hudManager.AddChild(menu, menuName);
        menu->Show();
        ClearScreen(0);
        tab.Draw(0);
        EXPECT_EQ(CountPixels(0xC04000, 25, 450, 68, 30), 0) << menuName;
        tab.OnMouseMove(30, 455);
        EXPECT_FALSE(_panel->IsVisible()) << menuName;
        g_hudManager.RemoveAllChildren();
        delete menu;
    }
    // With the menus gone the whole 68 by 30 picture appears, which proves that the blank draws
    // above were due to the menus and not to a missing picture.
    ClearScreen(0);
    tab.Draw(0);
    EXPECT_EQ(CountPixels(0xC04000, 25, 450, 68, 30), 68 * 30);
}

} // namespace

namespace {

// Plays the catalogue inside a running game, where the server's reply, the tabs and the clicks
// arrive through the session's frames.
class CatalogueInGame : public InGameFixture {
protected:
    void SetUp() override {
        // Pictures of known sizes, found before the game's own.
        Picture("hud/encyc_background.pcx", 380, 300, 0x203040);
        Picture("hud/tabtrack.pcx", 68, 30, 0xC04000);
        for (int id = 1000; id <= 1007; ++id) {
            Picture("hud/" + std::to_string(id) + ".pcx", 58, 58, 0x00A000);
        }
        // Comes last so that the pictures are already in the game folder when the base class sets
        // up the session.
        InGameFixture::SetUp();
    }
    // Writes a single-colour 24-bit PCX under the game's resource folder, which lets a test
    // recognise the picture by its colour on the screen.
    void Picture(const std::string& name, int w, int h, uint32_t colour) {
        Surface picture(w, h);
        picture.Fill(nullptr, colour);
        const std::vector<uint8_t> bytes = EncodePcx24(picture);
        _session.Game().Write("Data/Data.rez/" + name, std::string(bytes.begin(), bytes.end()));
    }
    EncyclopediaPanel* Catalogue() { return _services->GetEncyclopedia(); }
    // Returns the ids in the order they were sent, then clears the sent record so that the next
    // call sees just newer requests.
    std::vector<std::string> DescriptionRequests() {
        std::vector<std::string> ids;
        for (ByteMessage& message : _session.SentOf(MSG_DESCRIPTION_REQUEST)) {
            char id[30] = "";
            message.ReadString(id, sizeof id);
            ids.emplace_back(id);
        }
        _session.ClearSent();
        return ids;
    }
};

TEST_F(CatalogueInGame, TheServersReplyFillsAllThreeLists) {
    // A fatal failure inside Enter returns from Enter alone; this wrapper ends the test too,
    // before it uses a game that did not start.
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NE(Catalogue(), nullptr);
    EXPECT_EQ(Catalogue()->AllItems().size(), 73u);
    EXPECT_EQ(Catalogue()->Items(CATALOG_TRAINS).size(), 8u);
    EXPECT_EQ(Catalogue()->Items(CATALOG_TRACKS).size(), 8u);
    EXPECT_EQ(Catalogue()->Items(CATALOG_CARS).size(), 19u);
}

// Replies the server never sends reach the module as they stand: the announced length bounds
// what is read, and what is read builds the items it holds.
TEST_F(CatalogueInGame, DamagedRepliesBuildWhatTheyHold) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    const std::string longName(CATALOG_NAME_MAX + 1, '1');
    const struct {
        const char* what;
        // Announced apart from the text's true length. An 11 keeps "TRAIN?0000:" and drops the
        // track after it, while 300 reads no further than the end of the string.
        uint32_t length;
        std::string text;
        size_t added;
    } cases[] = {
        {"cut by its length", 11, "TRAIN?0000:TRACK?1000:", 1},
        {"shorter than announced, no separator", 300, "TRACK?1001", 1},
        {"announced empty", 0, "CAR?0050:", 0},
        {"no question marks", 14, "TRAIN0000:CAR:", 0},
        {"a name too long", 50, "TRACK?" + longName + ":", 0},
    };
    for (const auto& c : cases) {
        // The shipped catalogue is already loaded and a further reply adds to it, even for an id
        // it holds such as 1001, so the difference is compared and not the total.
        const size_t before = Catalogue()->AllItems().size();
        ByteMessage message;
        message.WriteWord(c.length);
        message.WriteString(c.text.c_str());
        ByteMessage incoming(message.Bytes());
        _engineShell->OnServerMessage(MSG_CATALOGUE, &incoming);
        EXPECT_EQ(Catalogue()->AllItems().size() - before, c.added) << c.what;
    }
}

TEST_F(CatalogueInGame, ChoosingATrackPieceWithTheMouse) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    // Over the track tab at the bottom left: the track list opens above it.
    _session.MouseMove(30, 455);
    _session.Frames(1);
    ASSERT_TRUE(Catalogue()->IsVisible());
    EXPECT_EQ(Catalogue()->List()->_category, CATALOG_TRACKS);
    int x0 = 0, y0 = 0;
    Catalogue()->GetPosition(&x0, &y0);
    EXPECT_EQ(std::pair(x0, y0), std::pair(25, 480 - 300 - 30));
    _session.Frames(1);
    Snapshot("game_catalogue_tracks");

    // Resting on the first row asks for its description; a click chooses it.
    _session.ClearSent();
    _session.MouseMove(x0 + 60, y0 + 80);
    _session.Frames(1);
    EXPECT_EQ(DescriptionRequests(), Names{"1000"});
    _session.Click(0, x0 + 60, y0 + 80);
    _session.Frames(1);
    EXPECT_EQ(_services->GetPlacementMode(), PLACEMENT_TRACK);
    EXPECT_STREQ(_services->GetSelectedItem()->RequestedItem(), "1000");
    // The click's own frame only records the requested item; the panel shows it later, hence two
    // more frames before ShownItem is checked.
    _session.Frames(2);
    EXPECT_TRUE(_services->GetSelectedItem()->IsVisible());
    EXPECT_STREQ(_services->GetSelectedItem()->ShownItem(), "1000");
    // The piece's (green) picture in the frame at the top right.
    const uint32_t picture = _session.Pixel(640 - 149 + 35 + 10, 52 + 10);
    // Checks that green leads red and blue by more than 40 out of 255, without asking for an exact
    // colour.
    EXPECT_GT(int((picture >> 8) & 0xFF), int(picture >> 16) + 40) << std::hex << picture;
    EXPECT_GT(int((picture >> 8) & 0xFF), int(picture & 0xFF) + 40) << std::hex << picture;
    // The server's description of the piece fills the box.
    EXPECT_EQ(Catalogue()->DescriptionBox()->GetText().rfind("Duravel(r) 10 inch Track Section.", 0), 0u);
    // Choosing an item leaves the catalogue open, ready for another choice.
    EXPECT_TRUE(Catalogue()->IsVisible());
    Snapshot("game_catalogue_chosen");
}

TEST_F(CatalogueInGame, ClosesWhenTheViewScrollsOrThePlayerMoves) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    _session.MouseMove(30, 455);
    _session.Frames(1);
    ASSERT_TRUE(Catalogue()->IsVisible());
    // At the left edge the view turns.
    _session.MouseMove(5, 240);
    _session.Frames(2);
    EXPECT_FALSE(Catalogue()->IsVisible());

    _session.MouseMove(30, 455);
    _session.Frames(1);
    ASSERT_TRUE(Catalogue()->IsVisible());
    // The mouse leaves the edge for a point inside the panel, which covers x 25 to 405 and y 150
    // to 450, so the key is what closes the catalogue this time.
    _session.MouseMove(320, 240);
    _session.KeyDown(_session.KeyFor(1));
    _session.Frames(1);
    EXPECT_FALSE(Catalogue()->IsVisible());
    _session.KeyUp(_session.KeyFor(1));
}

} // namespace
