// The SDL2 backend: each top-level window is an SDL window showing the window's pixels.
#include "platform/src/Backend.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::detail {

namespace {

// Connects the platform layer to SDL2 in both directions. The layer calls the Native methods to
// show, move and paint windows; Pump takes events from SDL, and Handle finds their window and
// passes them to the Raw functions. An SDL window is made only when first shown, so the Native
// methods that work on a window accept one that has none yet. Keys are translated to virtual-key
// codes on the way in, and a result of 0 makes Handle drop the key.
UINT VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return UINT('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return UINT('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + UINT(key - SDLK_F1);
    }
    // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 has its own case below. Keypad 3
    // gives VK_NUMPAD0 + 1 + 2.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return VK_NUMPAD0 + 1 + UINT(key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_LSHIFT:
        return VK_LSHIFT;
    case SDLK_RSHIFT:
        return VK_RSHIFT;
    case SDLK_LCTRL:
        return VK_LCONTROL;
    case SDLK_RCTRL:
        return VK_RCONTROL;
    case SDLK_LALT:
        return VK_LMENU;
    case SDLK_RALT:
        return VK_RMENU;
    // The VK_OEM numbers follow the US keyboard, where VK_OEM_1 is the semicolon key.
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

// Other buttons, such as those on the side of a mouse, give -1, which Handle passes on as it is.
int ButtonIndex(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Null before the first show, after DestroyNative, and when SDL could not make the window.
SDL_Window* Native(const Window& w) {
    return static_cast<SDL_Window*>(w.native);
}

// Events carry only SDL's number for the window. One may still be queued for a window that has
// since been destroyed; the number then finds nothing and the event is dropped. The data name must
// match the one set in Realize.
Window* WindowOf(uint32_t sdlId) {
    SDL_Window* native = SDL_GetWindowFromID(sdlId);
    if (!native) {
        return nullptr;
    }
    return static_cast<Window*>(SDL_GetWindowData(native, "ferrolan"));
}

// Has no fields of its own: each SDL window is kept in its Window, and the rest is in SDL. The
// destructor gives back the one video start made by MakeSdlBackend, so objects should come from
// there.
class SdlBackend final : public Backend {
public:
    ~SdlBackend() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    BackendKind Kind() const override { return BackendKind::Sdl; }

    void Screen(int& width, int& height) override {
        // Stays 0 by 0 if SDL cannot describe the display.
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetDisplayBounds(0, &r);
        width = r.w;
        height = r.h;
    }

    RECT WorkArea() override {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
            return RECT{0, 0, 0, 0};
        }
        // SDL gives a size, RECT wants edges: y 30 with height 1050 gives a bottom of 1080.
        return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
    }

    // The SDL window is made when the window is first shown, at the place it has by then: some
    // servers ignore moves of a window that was never mapped.
    void CreateNative(Window&) override {}

    // Called by ShowNative while there is no SDL window. If SDL fails, native stays null and the
    // next show tries again.
    void Realize(Window& w) {
        // Frames other than a caption are ours, so the desktop must not decorate the window.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a window
        // with only WS_BORDER must come out borderless.
        if ((w.style & WS_CAPTION) != WS_CAPTION) {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        int width = std::max(1, int(w.rect.right - w.rect.left));
        int height = std::max(1, int(w.rect.bottom - w.rect.top));
        SDL_Window* native = SDL_CreateWindow(w.title.c_str(), w.rect.left, w.rect.top, width, height, flags);
        if (native) {
            // This is how WindowOf gets from an event back to w. SDL keeps the bare address, so w
            // must not move or go away before DestroyNative.
            SDL_SetWindowData(native, "ferrolan", &w);
        }
        w.native = native;
    }

    void DestroyNative(Window& w) override {
        if (Native(w)) {
            SDL_DestroyWindow(Native(w));
            // Makes a second call do nothing and lets a later show build a new SDL window.
            w.native = nullptr;
        }
    }

    void ShowNative(Window& w, bool show) override {
        // Hiding a window that was never shown does not create one.
        if (show && !Native(w)) {
            Realize(w);
        }
        if (!Native(w)) {
            return;
        }
        if (show) {
            SDL_ShowWindow(Native(w));
            SDL_RaiseWindow(Native(w));
        } else {
            SDL_HideWindow(Native(w));
        }
    }

    void MoveNative(Window& w) override {
        // Nothing is lost by returning here, because Realize takes the rectangle as it is at the
        // first show.
        if (!Native(w)) {
            return;
        }
        SDL_SetWindowPosition(Native(w), w.rect.left, w.rect.top);
        SDL_SetWindowSize(Native(w), std::max(1, int(w.rect.right - w.rect.left)),
                          std::max(1, int(w.rect.bottom - w.rect.top)));
    }

    void TitleNative(Window& w) override {
        if (Native(w)) {
            SDL_SetWindowTitle(Native(w), w.title.c_str());
        }
    }

    void PresentNative(Window& w) override {
        // Asked for on each paint, because SDL discards the old surface when the window changes
        // size.
        SDL_Surface* surface = Native(w) ? SDL_GetWindowSurface(Native(w)) : nullptr;
        if (!surface) {
            return;
        }
        // Surface and window can differ in size for a while after a resize, so only the part they
        // share is copied.
        int width = std::min(surface->w, int(w.rect.right - w.rect.left));
        int height = std::min(surface->h, int(w.rect.bottom - w.rect.top));
        if (width <= 0 || height <= 0) {
            return;
        }
        // The source pitch is the full window width at 4 bytes a pixel, even when less is copied:
        // a window 300 wide on a surface 200 wide copies 200 pixels a row but steps 1200 bytes.
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, w.pixels.data(),
                          int(w.rect.right - w.rect.left) * 4, surface->format->format, surface->pixels,
                          surface->pitch);
        SDL_UpdateWindowSurface(Native(w));
    }

    void CaptureNative(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }
    void CursorNative(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

    bool Pump(bool wait, int timeoutMs) override {
        SDL_Event e;
        bool any = false;
        // Waits for at most one event; the loop below then takes whatever else is queued without
        // waiting. A negative timeout means 50 ms here, not forever, so the caller regains control
        // regularly.
        if (wait && SDL_WaitEventTimeout(&e, timeoutMs < 0 ? 50 : timeoutMs)) {
            Handle(e);
            any = true;
        }
        while (SDL_PollEvent(&e)) {
            Handle(e);
            any = true;
        }
        return wait || any; // input can always still come from the user
    }

    DWORD Ticks() override { return SDL_GetTicks(); }

    int MessageBox(Window* owner, const char* text, const char* caption, UINT type) override {
        SDL_MessageBoxButtonData buttons[2];
        int count = 0;
        // The button kind is a number inside the masked bits, not a flag of its own, so it is
        // compared after masking. Neither button is given the Escape key, since the question needs
        // a real answer.
        if ((type & MB_TYPEMASK) == MB_YESNO) {
            bool noDefault = (type & MB_DEFMASK) == MB_DEFBUTTON2;
            buttons[count++] = {noDefault ? 0u : Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT), IDYES,
                                "Yes"};
            buttons[count++] = {noDefault ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u, IDNO, "No"};
        } else {
            buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                    SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                IDOK, "OK"};
        }
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        // The icon is also a number in a field: the warning value contains the bit of the error
        // value, so testing that bit alone would show warnings as errors.
        if ((type & MB_ICONMASK) == MB_ICONERROR) {
            flags = SDL_MESSAGEBOX_ERROR;
        } else if ((type & MB_ICONMASK) == MB_ICONWARNING) {
            flags = SDL_MESSAGEBOX_WARNING;
        }
        SDL_MessageBoxData data{flags,
                                owner ? Native(*owner) : nullptr,
                                caption ? caption : "",
                                text ? text : "",
                                count,
                                buttons,
                                nullptr};
        for (;;) {
            int pressed = -1;
            if (SDL_ShowMessageBox(&data, &pressed) != 0) {
                // Tells a box that could not be shown from an answer, as the buttons return their
                // own ids.
                return -1;
            }
            if (pressed >= 0) {
                return pressed;
            }
            if ((type & MB_TYPEMASK) != MB_YESNO) {
                return IDOK; // the close box of an OK box answers OK
            }
            // A Yes/No box has no way out but its two buttons: show it again.
        }
    }

    int NativeDialog(Window* owner, const std::string& caption, const std::string& text,
                     const std::vector<DialogButton>& buttons) override {
        std::vector<SDL_MessageBoxButtonData> data;
        // Must be a reference: SDL is given pointers into the button texts, and those of a copy
        // would be gone by the time the box is shown.
        for (const DialogButton& b : buttons) {
            Uint32 flags = b.isDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
            // Escape presses Cancel, or the only button when there is just one. With several
            // buttons and no Cancel, no button gets it.
            if (b.id == IDCANCEL || buttons.size() == 1) {
                flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            }
            data.push_back({flags, b.id, b.text.c_str()});
        }
        SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                               owner ? Native(*owner) : nullptr,
                               caption.c_str(),
                               text.c_str(),
                               int(data.size()),
                               data.data(),
                               nullptr};
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            return -1;
        }
        // The close box cancels, as the dialog manager has it.
        return pressed < 0 ? IDCANCEL : pressed;
    }

private:
    // Translates one SDL event. Mouse and window events whose window is not found are dropped,
    // while keys are passed on without naming a window.
    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_MOUSEMOTION:
            if (Window* w = WindowOf(e.motion.windowID)) {
                RawMouseMove(*w, e.motion.x, e.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (Window* w = WindowOf(e.button.windowID)) {
                RawMouseButton(*w, ButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, e.button.x,
                               e.button.y);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (Window* w = WindowOf(e.wheel.windowID)) {
                int x = 0;
                int y = 0;
                // The position is asked for separately because only the scroll amount is taken
                // from the event. Two notches down give y = -2, passed on as -2 * WHEEL_DELTA.
                SDL_GetMouseState(&x, &y);
                RawMouseWheel(*w, e.wheel.y * WHEEL_DELTA, x, y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats SDL_KEYDOWN while a key is held, and each repeat is passed on as another
            // press.
            if (UINT vk = VirtualKey(e.key.keysym.sym)) {
                RawKey(vk, e.type == SDL_KEYDOWN);
            }
            break;
        case SDL_WINDOWEVENT:
            if (Window* w = WindowOf(e.window.windowID)) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL only reports the click on the close box; its window stays until
                    // DestroyNative is called.
                    RawClose(*w);
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    RawExpose(*w);
                }
            }
            break;
        default:
            break;
        }
    }
};

} // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
    // Must come before the video start to take effect. It stops SDL from catching Ctrl+C and
    // turning it into a quit event, which Handle would ignore.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Null means that SDL has no usable video, for example without a display, so the caller
        // must check.
        return nullptr;
    }
    return std::make_unique<SdlBackend>();
}

} // namespace platform::detail
