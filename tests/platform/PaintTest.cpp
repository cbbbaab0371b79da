/*
 * Drives painting from an invalidated area to the pixels in the client area. Showing or
 * invalidating the window leads to WM_PAINT, Painter answers it, and the tests read the result
 * back through Pixel. Painter is a plain callback without access to the fixture, so window,
 * picture and drawing switch are globals that SetUp fills anew before each test.
 */
#include "Fixture.h"

#include "platform/src/Gdi.h"

namespace {

HWND g_window;
HBITMAP g_picture;
bool g_drawPicture = false;

LRESULT CALLBACK Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even when there is nothing to draw, because they validate
        // the window. Without them WM_PAINT would be produced again and again.
        HDC dc = BeginPaint(window, &ps);
        if (g_drawPicture) {
            HDC memory = CreateCompatibleDC(dc);
            SelectObject(memory, g_picture);
            BitBlt(dc, 190, 90, 50, 50, memory, 0, 0, SRCCOPY);
            DeleteDC(memory);
        }
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

uint32_t Pixel(HWND window, int x, int y) {
    std::vector<uint32_t> pixels;
    int w = 0;
    int h = 0;
    platform::ReadClientPixels(window, pixels, w, h);
    // Rows follow each other from the top, so (189, 90) in a client 200 wide is element 90 * 200 +
    // 189 = 18189. A point below the last row throws through at().
    return pixels.at(size_t(y) * w + x);
}

} // namespace

class PaintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Painter;
        // Win32 takes a system colour as a brush when 1 is added to its index, which keeps index 0
        // apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Painter";
        RegisterClassExA(&wc);
        // The border takes one pixel on each side, so 202x102 leaves the 200x100 client area that
        // the tests count on.
        g_window = CreateWindowExA(0, "Painter", "", WS_POPUPWINDOW, 0, 0, 202, 102, nullptr, nullptr,
                                   nullptr, nullptr);
        platform::detail::Image red;
        red.width = 20;
        red.height = 20;
        red.pixels.assign(400, 0xFF0000);
        g_picture = platform::detail::AddBitmap(red);
        g_drawPicture = false;
    }
};

TEST_F(PaintTest, FirstShowErasesWithTheClassBrushAndDrawsTheBorder) {
    std::vector<uint32_t> pixels;
    int w = 0;
    int h = 0;
    platform::ReadClientPixels(g_window, pixels, w, h);
    // The hidden window is filled with a colour of its own first, so the white found later can
    // only come from the erase.
    std::fill(pixels.begin(), pixels.end(), 0x123456);
    platform::PresentPixels(g_window, pixels.data(), w, h, w);
    ShowWindow(g_window, SW_SHOW);
    UpdateWindow(g_window);
    EXPECT_EQ(Pixel(g_window, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(g_window, 199, 99), 0xFFFFFFu);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(g_window, &update, FALSE)); // validated
}

TEST_F(PaintTest, InvalidateWithoutEraseKeepsWhatWasThere) {
    ShowWindow(g_window, SW_SHOW);
    UpdateWindow(g_window);
    std::vector<uint32_t> pixels(200 * 100, 0x00FF00);
    platform::PresentPixels(g_window, pixels.data(), 200, 100, 200);
    InvalidateRect(g_window, nullptr, FALSE);
    Drain(0, 0xFFFF);
    EXPECT_EQ(Pixel(g_window, 5, 5), 0x00FF00u);
    InvalidateRect(g_window, nullptr, TRUE);
    Drain(0, 0xFFFF);
    EXPECT_EQ(Pixel(g_window, 5, 5), 0xFFFFFFu);
}

TEST_F(PaintTest, BlitIsClippedToTheClientAreaAndTheSource) {
    ShowWindow(g_window, SW_SHOW);
    // Set before UpdateWindow, so the first paint already draws the picture.
    g_drawPicture = true;
    UpdateWindow(g_window);
    // The 20x20 source at (190, 90) in a 200x100 client: only the 10x10 corner lands.
    EXPECT_EQ(Pixel(g_window, 190, 90), 0xFF0000u);
    EXPECT_EQ(Pixel(g_window, 199, 99), 0xFF0000u);
    EXPECT_EQ(Pixel(g_window, 189, 90), 0xFFFFFFu);
}

TEST_F(PaintTest, PaintComesOnlyWhenTheQueueIsOtherwiseEmpty) {
    ShowWindow(g_window, SW_SHOW);
    // Showing the window has already made a paint due. The message posted later still comes out
    // first, since WM_PAINT waits for an empty queue.
    PostMessageA(g_window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
}
