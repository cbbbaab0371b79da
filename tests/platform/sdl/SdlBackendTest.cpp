// The SDL backend under SDL's offscreen video driver: real SDL windows without a display.
#include "platform/platform.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

// SDL's offscreen driver loads a GL driver library that leaks when it is unloaded; not ours to find.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

TEST(SdlBackend, OpensPlacesAndPaintsAWindow) {
    ASSERT_TRUE(platform::UseBackend(platform::BackendKind::Sdl));
    ASSERT_EQ(platform::ActiveBackend(), platform::BackendKind::Sdl);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "SdlTest";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND window = CreateWindowExA(0, "SdlTest", "sdl", WS_POPUPWINDOW, CW_USEDEFAULT, 0, 64, 48, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SetWindowPos(window, nullptr, 5, 6, 64, 48, SWP_NOZORDER));
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    std::vector<uint32_t> pixels;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::ReadClientPixels(window, pixels, w, h));
    EXPECT_EQ(w, 62);
    EXPECT_EQ(pixels[0], 0xFFFFFFu);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_TRUE(DestroyWindow(window));
}
