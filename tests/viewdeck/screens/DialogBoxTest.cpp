// The dialog box: built on each open, closed by its OK button only.
#include "viewdeck/screens/DialogBox.h"
#include "tests/viewdeck/screens/ScreenFixture.h"

namespace {

// Opens a dialog box over plain pictures of known size and checks its layout, clicks and pixels.
// Open builds the message and the button as children of the box, so the pictures must be
// registered first and child pointers are good only until the next Open or Clear. Child positions
// are relative to the box, while clicks and pixels are in screen coordinates.
class DialogBoxTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AddPicture("hud/db_bg.pcx", 280, 160, 0x404060);
        AddPicture("hud/db_ok.pcx", 100, 30, 0x60A060);
    }
    DialogBox _dialog;
};

TEST_F(DialogBoxTest, OpensCentredWithItsTextAndOkButton) {
    EXPECT_FALSE(_dialog.IsVisible());
    // An 800 by 600 screen puts the 640 by 480 layout at (80, 60). Within it the box is centred
    // across, (640 - 280) / 2 = 180, and starts at 165.
    SetScreenSize(800.0f, 600.0f);
    _dialog.Open("Layout Successfully Saved");
    EXPECT_TRUE(_dialog.IsVisible());
    int x = 0, y = 0;
    _dialog.GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(80 + 180, 60 + 165));
    ASSERT_NE(_dialog.FindChild("Button1"), nullptr);
    ASSERT_NE(_dialog.FindChild("Message"), nullptr);
    EXPECT_EQ(_dialog.FindChild("Button1"), _dialog.OkButton());
    EXPECT_EQ(_dialog.Message()->GetText(), "Layout Successfully Saved");
    _dialog.OkButton()->GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(90, 115));
    _dialog.Message()->GetPosition(&x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(16, 16));
}

TEST_F(DialogBoxTest, OnlyOkCloses) {
    _dialog.Open("Congratulations! You have completed this mission!");
    int x = 0, y = 0;
    _dialog.GetPosition(&x, &y);
    // The text: taken, but the dialog stays.
    EXPECT_GE(_dialog.OnLButtonDown(x + 30, y + 30, 0), 1);
    EXPECT_TRUE(_dialog.IsVisible());
    // Ten pixels inside the button, which sits at (90, 115) in the box.
    EXPECT_GE(_dialog.OnLButtonDown(x + 100, y + 125, 0), 1);
    EXPECT_FALSE(_dialog.IsVisible());
}

TEST_F(DialogBoxTest, ASecondOpenReplacesTheFirst) {
    _dialog.Open("first");
    _dialog.Open("second");
    // One message and one button: children left over from the first Open would make it four.
    EXPECT_EQ(_dialog.Children().size(), 2u);
    EXPECT_EQ(_dialog.Message()->GetText(), "second");
    _dialog.Clear();
    EXPECT_FALSE(_dialog.IsVisible());
    EXPECT_TRUE(_dialog.Children().empty());
    EXPECT_EQ(_dialog.OkButton(), nullptr);
}

TEST_F(DialogBoxTest, DrawsItsPictureTextAndButton) {
    _dialog.Open("Layout Successfully Saved");
    ClearScreen(0x102030);
    _dialog.Draw(0);
    Snapshot("dialog_box");
    EXPECT_EQ(ScreenPixel(180 + 5, 165 + 5), 0x404060u);
    EXPECT_EQ(ScreenPixel(180 + 95, 165 + 120), 0x60A060u);
    EXPECT_GT(CountBright(180 + 16, 165 + 16, 248, 20), 100);
    // Left of and above the box, so the cleared colour must survive.
    EXPECT_EQ(ScreenPixel(170, 160), 0x102030u);
}

} // namespace

namespace {

// The game's own pictures: the background holds the text and the OK button, which closes it.
TEST_F(DialogBoxTest, TheShippedPicturesFitTheLayout) {
    UseGamePictures();
    _dialog.Open("Congratulations! You have completed this mission!");
    int w = 0, h = 0, okW = 0, okH = 0;
    _dialog.GetSize(&w, &h);
    _dialog.OkButton()->GetSize(&okW, &okH);
    // A picture that failed to load would give a zero size and pass the fit checks below.
    ASSERT_GT(okW, 0);
    EXPECT_GE(w, 16 + 248);
    EXPECT_GE(h, 16 + 100);
    EXPECT_LE(90 + okW, w);
    EXPECT_LE(115 + okH, h);
    ClearScreen(0x305020);
    _dialog.Draw(0);
    Snapshot("dialog_box_shipped");
    EXPECT_GT(CountBright(180 + 16, 165 + 16, 248, 40), 100);
    // Aims at the middle of the button from its real size, as the shipped picture need not be 100
    // by 30.
    _dialog.OnLButtonDown(180 + 90 + okW / 2, 165 + 115 + okH / 2, 0);
    EXPECT_FALSE(_dialog.IsVisible());
}

} // namespace
