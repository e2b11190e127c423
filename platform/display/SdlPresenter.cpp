/*
 * Shows the virtual screen in an SDL window from a thread of its own and feeds SDL's input back
 * into the input queue. Start launches Run and waits until the window and renderer exist or have
 * failed. Run then loops once a frame: it forwards events, mirrors the cursor, and redraws when
 * the screen's change count moved or the window needs it. Stop sets m_stop, which the loop tests
 * each round, and normally joins the thread. All window, renderer and texture calls stay on that
 * thread.
 */
#include "platform/display/SdlPresenter.h"

#include "platform/display/Display.h"
#include "platform/display/PaletteConversion.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Stock cursor ids and the SDL cursors that look like them.
SDL_SystemCursor SystemCursorFor(int stockId) {
    switch (stockId) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    // Takes in 32512, which Update uses when it gets no shape.
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// A cursor of AND and XOR masks as SDL wants it: SDL's mask is the inverse of the AND mask
// and its data is set where the two masks agree (black or inverted pixels).
SDL_Cursor* MaskCursor(const CursorShape& shape) {
    // SDL wants widths in multiples of 8, while the input rows are padded to 16 bits. A width of
    // 20 gives 24 pixels, 4 bytes a row in and 3 out; the fourth input byte is padding and is
    // skipped.
    int width = (shape.width + 7) / 8 * 8;
    std::size_t inPitch = static_cast<std::size_t>((shape.width + 15) / 16 * 2);
    std::size_t outPitch = static_cast<std::size_t>(width / 8);
    std::vector<Uint8> data(outPitch * static_cast<std::size_t>(shape.height)), mask(data.size());
    for (int y = 0; y < shape.height; ++y)
        for (std::size_t b = 0; b < outPitch; ++b) {
            Uint8 a = shape.andMask[static_cast<std::size_t>(y) * inPitch + b];
            Uint8 x = shape.xorMask[static_cast<std::size_t>(y) * inPitch + b];
            // For each bit pair AND, XOR: 0,0 gives data 1, mask 1 (black); 0,1 gives data 0, mask
            // 1 (white); 1,0 gives 0,0 (transparent); 1,1 gives data 1, mask 0 (inverted where
            // supported).
            data[static_cast<std::size_t>(y) * outPitch + b] = static_cast<Uint8>(~(a ^ x));
            mask[static_cast<std::size_t>(y) * outPitch + b] = static_cast<Uint8>(~a);
        }
    return SDL_CreateCursor(data.data(), mask.data(), width, shape.height, shape.hotX, shape.hotY);
}

// Keeps the SDL cursor in step with the program's cursor. Stock cursors are made once and cached
// by id; of the mask cursors only the latest is kept.
class CursorMirror {
public:
    ~CursorMirror() {
        for (auto& [id, cursor] : m_cursors)
            SDL_FreeCursor(cursor);
        if (m_custom)
            SDL_FreeCursor(m_custom);
    }
    void Update() {
        // The count makes the usual round cheap: shape and visibility are looked up only after a
        // change.
        std::uint64_t changes = CursorChangeCount();
        if (changes == m_seen)
            return;
        m_seen = changes;
        SDL_ShowCursor(IsCursorShown() ? SDL_ENABLE : SDL_DISABLE);
        CursorShape shape;
        if (!GetCursorShape(GetCursor(), shape))
            shape.stockId = 32512;
        SDL_Cursor* cursor = nullptr;
        if (shape.stockId) {
            // A reference into the map, so the new cursor lands in the cache. If SDL cannot create
            // it the slot stays null and the next change to this id tries again.
            SDL_Cursor*& cached = m_cursors[shape.stockId];
            if (!cached)
                cached = SDL_CreateSystemCursor(SystemCursorFor(shape.stockId));
            cursor = cached;
        } else {
            if (m_custom)
                SDL_FreeCursor(m_custom);
            m_custom = cursor = MaskCursor(shape);
        }
        if (cursor)
            SDL_SetCursor(cursor);
    }

private:
    std::uint64_t m_seen = 0;
    std::map<int, SDL_Cursor*> m_cursors;
    SDL_Cursor* m_custom = nullptr;
};

// Runs on the presenter thread. Mouse positions arrive in screen pixels already, because the
// renderer's logical size makes SDL scale them back.
void ForwardEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION: QueueMouseMove({e.motion.x, e.motion.y}); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Buttons other than right and middle count as left.
        MouseButton button = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                             : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                    : MouseButton::Left;
        // The position goes in first, so the button acts where it was pressed even if no motion
        // event came before it.
        QueueMouseMove({e.button.x, e.button.y});
        QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    // One notch away from the user is y = 1 and becomes one WHEEL_DELTA.
    case SDL_MOUSEWHEEL: QueueMouseWheel(e.wheel.y * WHEEL_DELTA); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keys without a virtual key are dropped. SDL's auto-repeat events pass through as further
        // key-downs.
        if (int vk = VirtualKeyFromSdl(e.key.keysym.sym))
            QueueKey(vk, e.type == SDL_KEYDOWN, static_cast<UINT>(e.key.keysym.scancode));
        break;
    case SDL_QUIT: Display::RequestQuit(); break;
    default: break;
    }
}

} // namespace

// Maps SDL key codes to virtual keys, 0 for a key without one. Letters, digits, F1 to F12 and
// keypad 1 to 9 are contiguous in both sets, so an offset is enough: SDLK_c is 2 after SDLK_a and
// gives 'C'. Keypad 0 follows 9 in SDL's order and so needs its own case.
int VirtualKeyFromSdl(int key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_PAUSE: return VK_PAUSE;
    default: return 0;
    }
}

bool SdlPresenter::Start(bool fullscreen, std::string& error) {
    // This and the caller's error text are lent to the new thread by address. Start must not
    // return before Run has stored its result, and Run must not touch either of them afterwards.
    std::atomic<int> started{0}; // 0 waiting, 1 running, -1 failed
    m_stop = false;
    m_thread = std::thread([this, fullscreen, &error, &started] { Run(fullscreen, &error, &started); });
    while (started.load() == 0)
        std::this_thread::yield();
    if (started.load() < 0) {
        // The failed thread is ending already; joining it leaves m_thread empty, so a later Stop
        // has nothing to wait for.
        m_thread.join();
        return false;
    }
    return true;
}

void SdlPresenter::Stop() {
    m_stop = true;
    if (!m_thread.joinable())
        return;
    // SDL ends the process from the presenter thread when the display connection breaks; the
    // exit handlers then run here, on the thread itself, which cannot wait for itself.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void SdlPresenter::Run(bool fullscreen, std::string* error, std::atomic<int>* started) {
    // The order counts: the SDL error is copied before the shutdown can replace it, and started is
    // stored last because it lets Start return and its locals vanish.
    auto fail = [&](const char* what) {
        *error = std::string(what) + ": " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        started->store(-1);
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("SDL video");
    Screen* screen = &Screen::Instance();
    int width = screen->Width(), height = screen->Height();
    // The window starts at the screen's size, or smaller to fit the display.
    int windowWidth = width, windowHeight = height;
    SDL_Rect usable;
    // The smaller ratio keeps the proportions. A 1024 by 768 screen on 800 by 700 usable pixels
    // has ratios 0.78125 and about 0.91, so the window becomes 800 by 600.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (width > usable.w || height > usable.h)) {
        double scale = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        windowWidth = std::max(1, static_cast<int>(width * scale));
        windowHeight = std::max(1, static_cast<int>(height * scale));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("ZEV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                          windowHeight, flags);
    if (!window)
        return fail("SDL window");
    // Falls back to software rendering where no accelerated renderer can be made.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        return fail("SDL renderer");
    }
    started->store(1);

    int refreshHz = 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        refreshHz = mode.refresh_rate;
    // Integer division: 60 Hz gives 16 ms. The lower bound of 1 keeps a rate above 1000 Hz from
    // giving 0.
    Uint32 frameMs = static_cast<Uint32>(std::max(1, 1000 / refreshHz));
    SDL_Texture* texture = nullptr;
    std::uint64_t shown = 0;
    // Forces the first picture even when the change count is still 0.
    bool exposed = true;
    CursorMirror cursor;
    while (!m_stop.load()) {
        Uint32 frameStart = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The window may have lost its contents although the screen did not change, so the
            // count alone would not cause a redraw.
            if (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                exposed = true;
            ForwardEvent(event);
        }
        cursor.Update();
        screen = &Screen::Instance();
        // True in the first round, after a change of screen size, and again each round while no
        // texture could be made.
        if (!texture || screen->Width() != width || screen->Height() != height) {
            if (texture)
                SDL_DestroyTexture(texture);
            width = screen->Width();
            height = screen->Height();
            SDL_RenderSetLogicalSize(renderer, width, height); // scales to fit, and scales the mouse back
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
            exposed = true;
        }
        // Read before the pixels are converted: a change counted during the conversion then
        // differs from shown and is drawn in the next round.
        std::uint64_t changes = screen->ChangeCount();
        if (texture && (changes != shown || exposed)) {
            shown = changes;
            exposed = false;
            void* pixels;
            int pitch;
            if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
                ConvertToArgb(screen->GetSurface(), MakeArgbTable(screen->Palette()), static_cast<std::uint32_t*>(pixels),
                              pitch);
                SDL_UnlockTexture(texture);
            }
            // Black fills the bars that remain when window and screen differ in proportions.
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer); // waits for the refresh with vsync
        }
        Uint32 spent = SDL_GetTicks() - frameStart;
        // Sleeps out the rest of the frame but wakes early for input. With a null event SDL leaves
        // the input in the queue, where the next round's poll finds it.
        if (spent < frameMs)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(frameMs - spent));
    }
    // Torn down in reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window.
    if (texture)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit(); // the presenter is the program's only SDL user
}
