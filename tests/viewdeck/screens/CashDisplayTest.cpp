// The cash display: the amount's text, and nothing drawn under the full-screen menus.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "tests/viewdeck/screens/InGameFixture.h"
#include "tests/viewdeck/screens/ScreenFixture.h"
#include "viewdeck/screens/CashDisplay.h"

namespace {

TEST(CashText, AmountsAsDollarsAndCents) {
    const struct {
        float cash;
        const char* text;
    } cases[] = {
        {12.5f, "$12.50"},
        {99999.0f, "$99999.00"},
        {0.0f, "$0.00"},
        {-3.5f, "$-3.50"},
        {9999999.0f, "$9999999.00"},
        {10000000.0f, "$10000000.00"},
        {FLT_MAX, "$340282346638528859811704183484516925440.00"},
        {-FLT_MAX, "$-340282346638528859811704183484516925440.00"},
    };
    for (const auto& c : cases) {
        char text[CASH_TEXT_SIZE];
        std::memset(text, 'x', sizeof text);
        FormatCashText(c.cash, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.cash;
    }
}

TEST(CashText, ASmallBufferIsCutNotOverrun) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    FormatCashText(12345678.0f, text, 6);
    EXPECT_STREQ(text, "$1234");
    EXPECT_EQ(text[6], 'x');
}

class CashDisplayTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // As the shell builds it at the bottom right.
        _cash = new CashDisplay();
        auto* box = new TextBox();
        _cash->SetCashTextBox(box);
        _cash->SetPosition(640 - 110, 480 - 35);
        _cash->SetSize(100, 25);
        _cash->SetAlpha(0.5f);
        box->SetSize(100, 25);
        const FontRecord font{255, 255, 255, "Arial", 8, 18, 0, 0, 0};
        box->SetFont(&font);
        box->Show();
        _cash->Show();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        delete _cash;
    }
    CashDisplay* _cash = nullptr;
};

TEST_F(CashDisplayTest, TheShellsCashBecomesTheText) {
    EXPECT_EQ(_cash->FindChild("cashTextBox"), _cash->CashTextBox());
    _shell._cash = 103.5f;
    _cash->UpdateText();
    EXPECT_EQ(_cash->CashTextBox()->GetText(), "$103.50");
    _shell._cash = 3.0e38f;
    _cash->UpdateText();
    EXPECT_EQ(_cash->CashTextBox()->GetText().size(),
              std::strlen("$300000000000000000000000000000000000000.00"));
}

TEST_F(CashDisplayTest, HiddenUnderTheMenusButStillUpdated) {
    _shell._cash = 99999.0f;
    _cash->UpdateText();
    ClearScreen(0);
    _cash->Draw(0);
    const int drawn = CountPixels(0, 530, 445, 100, 25);
    EXPECT_LT(drawn, 100 * 25);

    Widget* credits = new Widget();
    g_hudManager.AddChild(credits, "credits");
    credits->Show();
    _shell._cash = 12.5f;
    _cash->UpdateText();
    ClearScreen(0);
    _cash->Draw(0);
    EXPECT_EQ(CountPixels(0, 530, 445, 100, 25), 100 * 25);
    EXPECT_EQ(_cash->CashTextBox()->GetText(), "$12.50");
    g_hudManager.RemoveAllChildren();
    delete credits;
}

} // namespace

namespace {

class CashInGame : public InGameFixture {};

// The shell's cash at the bottom right of the game. The text is refreshed last in a frame, so the
// frame after shows it.
TEST_F(CashInGame, TheAmountIsWrittenAtTheBottomRight) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NE(_services->GetCashDisplay(), nullptr);
    const struct {
        float cash;
        const char* text;
    } cases[] = {{12.5f, "$12.50"}, {99999.0f, "$99999.00"}, {999999.0f, "$999999.00"}};
    for (const auto& c : cases) {
        _services->SetCash(c.cash);
        _session.Frames(2);
        EXPECT_EQ(_services->GetCashDisplay()->CashTextBox()->GetText(), c.text);
        // Drawn at half alpha: white letters come out light grey, inside the display's box.
        EXPECT_GT(CountBright(640 - 110, 480 - 35, 100, 25, 0x70), 60) << c.text;
    }
    // A huge amount (from a layout file) is written in full.
    _services->SetCash(123456789.0f);
    _session.Frames(2);
    EXPECT_EQ(_services->GetCashDisplay()->CashTextBox()->GetText(), "$123456792.00");
    _services->SetCash(12.5f);
    _session.Frames(2);
    Snapshot("game_cash");
}

} // namespace
