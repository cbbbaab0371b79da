// The selected-item panel: the frame at the top right and the chosen item's picture, loaded once
// per change of item.
#include <string>

#include "tests/viewdeck/screens/ScreenFixture.h"
#include "viewdeck/screens/SelectedItemPanel.h"

namespace {

// Asks the panel for an item by name, runs Update and then reads what came of it: visibility,
// shown name, surface handle, widget positions and drawn pixels. The flat-coloured pictures are in
// place before the panel is constructed, so a blended pixel can be worked out by hand. The panel
// is built anew for each test and starts with no item.
class SelectedItemPanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AddPicture("hud/si.pcx", 139, 140, 0x505050);
        AddPicture("hud/blank.pcx", 58, 58, 0x000000);
        AddPicture("hud/1000.pcx", 58, 58, 0x00A000);
        AddPicture("hud/1003.pcx", 58, 58, 0xA00000);
        _panel = std::make_unique<SelectedItemPanel>();
    }
    std::unique_ptr<SelectedItemPanel> _panel;
};

TEST_F(SelectedItemPanelTest, HiddenUntilAnItemIsChosen) {
    EXPECT_FALSE(_panel->IsVisible());
    _panel->Update();
    EXPECT_FALSE(_panel->IsVisible());
    _panel->SetRequestedItem("1000");
    _panel->Update();
    EXPECT_TRUE(_panel->IsVisible());
    _panel->SetRequestedItem("");
    _panel->Update();
    EXPECT_FALSE(_panel->IsVisible());
}

TEST_F(SelectedItemPanelTest, APictureIsLoadedOncePerChangeOfItem) {
    _panel->SetRequestedItem("1003");
    _panel->Update();
    const SurfaceHandle first = _panel->Picture()->GetSurface();
    EXPECT_NE(first, 0u);
    EXPECT_STREQ(_panel->ShownItem(), "1003");
    // Asking again for the name already shown must leave the same surface handle, which is how the
    // test sees that nothing was loaded again.
    _panel->SetRequestedItem("1003");
    _panel->Update();
    EXPECT_EQ(_panel->Picture()->GetSurface(), first);
    _panel->SetRequestedItem("1000");
    _panel->Update();
    EXPECT_NE(_panel->Picture()->GetSurface(), first);
    EXPECT_STREQ(_panel->ShownItem(), "1000");

    ClearScreen(0x101010);
    _panel->Draw(0);
    Snapshot("selected_item");
    // Both at alpha 0.65: the frame over the view, the picture over the frame.
    const double frame = 0.65 * 0x50 + 0.35 * 0x10;
    // The frame starts at x = 640 - 149 = 491, y = 10. Its blend is 0.65 * 80 + 0.35 * 16 = 57.6.
    // The colours are grey, so one channel is enough.
    EXPECT_NEAR(int(ScreenPixel(640 - 149 + 5, 10 + 5) & 0xFF), frame, 1);
    const uint32_t pixel = ScreenPixel(640 - 149 + 35 + 10, 52 + 10);
    // Green blends over the frame's result, not the background: 0.65 * 160 + 0.35 * 57.6 = 124.16.
    // Two blends can each round, hence the tolerance of 2.
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 0.65 * 0xA0 + 0.35 * frame, 2);
    // The picture has no red, so just the frame's share is left: 0.35 * 57.6 = 20.16.
    EXPECT_NEAR(int(pixel >> 16), 0.35 * frame, 2);
}

TEST_F(SelectedItemPanelTest, FollowsTheScreenSize) {
    _panel->SetRequestedItem("1000");
    SetScreenSize(1024.0f, 768.0f);
    // The item was requested before the resize, so the places must come from the screen size at
    // Update: the frame at x = 875, the picture at x = 910.
    _panel->Update();
    int x = 0, y = 0;
    _panel->Frame()->GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(1024 - 149, 10));
    _panel->Picture()->GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(1024 - 149 + 35, 52));
    _panel->GetPosition(&x, &y);
    // The panel's own position is the corner of a centred 640 x 480 area: (1024 - 640) / 2 = 192
    // and (768 - 480) / 2 = 144.
    EXPECT_EQ(std::pair(x, y), std::pair(192, 144));
}

TEST_F(SelectedItemPanelTest, NamesAreBounded) {
    const std::string longName(200, '9');
    _panel->SetRequestedItem(longName.c_str());
    // One place of the buffer is kept for the terminating zero, so the 200-character name is cut
    // rather than refused.
    EXPECT_EQ(std::string(_panel->RequestedItem()), longName.substr(0, SELECTED_ITEM_NAME_SIZE - 1));
    _panel->Update();
    EXPECT_STREQ(_panel->ShownItem(), _panel->RequestedItem());
    // No such picture: the picture is empty and nothing breaks.
    EXPECT_EQ(_panel->Picture()->GetSurface(), 0u);
    // Null counts as no item and reads back as an empty string.
    _panel->SetRequestedItem(nullptr);
    EXPECT_STREQ(_panel->RequestedItem(), "");
}

} // namespace
