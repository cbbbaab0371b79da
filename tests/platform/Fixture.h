// A headless window with a procedure that records every message it receives.
#pragma once

#include "platform/platform.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <vector>

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public ::testing::Test {
protected:
    // Recorder is a static callback without a fixture to reach, so the log is static too and
    // outlives each test; SetUp empties it.
    static std::vector<Received>& Log() {
        static std::vector<Received> log;
        return log;
    }
    static LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The message is logged before the default handling, so any messages which that sends to
        // the window come after it in the log.
        Log().push_back({message, wParam, lParam});
        return DefWindowProcA(window, message, wParam, lParam);
    }

    void SetUp() override {
        platform::UseBackend(platform::BackendKind::Headless);
        platform::ResetForTests();
        Log().clear();
    }
    void TearDown() override { platform::ResetForTests(); }

    HWND MakeWindow(UINT classStyle, DWORD style = WS_POPUPWINDOW, int w = 200, int h = 100) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = classStyle;
        wc.lpfnWndProc = Recorder;
        // Win32 takes a system colour here as its index plus one, so that index 0 differs from no
        // brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "TestWindow";
        RegisterClassExA(&wc);
        HWND window =
            CreateWindowExA(0, "TestWindow", "test", style, 10, 20, w, h, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window, SW_SHOW);
        return window;
    }

    // Dispatches what is queued now and returns the messages of the given range that arrived.
    std::vector<Received> Drain(UINT lo = WM_MOUSEFIRST, UINT hi = WM_MOUSELAST) {
        // Anything logged earlier, such as the messages from creating and showing the window, is
        // dropped here.
        Log().clear();
        MSG msg;
        // PeekMessageA does not wait, so the loop ends once the queue is empty. Every message is
        // dispatched whatever the range; lo and hi, both inclusive, only choose what is returned.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::vector<Received> out;
        for (const Received& r : Log()) {
            if (r.message >= lo && r.message <= hi) {
                out.push_back(r);
            }
        }
        return out;
    }
};
