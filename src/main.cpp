// The program's entry. Until the desktop exists it shows a demonstration of the window
// system: a framed main window with nested child windows of every frame style, shown by the
// presenter ZEV_DISPLAY chooses. Closing the main window (or, headless, a few seconds on the
// clock) ends the program.
#include "platform/display/Display.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr UINT_PTR kHeadlessCloseTimer = 1;
constexpr UINT kHeadlessCloseMs = 2000;

struct DemoPane {
    const char* title;
    DWORD style;
    DWORD exStyle;
    RECT rect;
    COLORREF colour; // of the client area
    int parent; // index into the table, -1 for the main window
};

const DemoPane kPanes[] = {
    {"Caption and border", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_CLIPSIBLINGS, 0, {20, 20, 380, 300}, RGB(255, 251, 240), -1},
    {"Dialog frame", WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_CLIPSIBLINGS, 0, {400, 20, 760, 300}, RGB(160, 160, 164), -1},
    {"Thick frame", WS_CHILD | WS_VISIBLE | WS_THICKFRAME | WS_CAPTION | WS_CLIPSIBLINGS, 0, {20, 320, 380, 560}, RGB(255, 255, 255), -1},
    {"Client edge", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CLIENTEDGE, {400, 320, 760, 560}, RGB(192, 220, 192), -1},
    {"Nested border", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, {30, 30, 250, 180}, RGB(166, 202, 240), 0},
    {"Static edge", WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE, {40, 40, 300, 200}, RGB(255, 255, 0), 1},
    {"Deeper", WS_CHILD | WS_VISIBLE | WS_DLGFRAME, 0, {20, 20, 150, 100}, RGB(0, 255, 255), 4},
};

LRESULT CALLBACK PaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        auto colour = static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(hdc, &client, brush);
        DeleteObject(brush);
        char title[64];
        GetWindowTextA(hwnd, title, sizeof title);
        SetBkMode(hdc, TRANSPARENT);
        TextOutA(hdc, 6, 4, title, static_cast<int>(std::strlen(title)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kHeadlessCloseTimer)
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        Display::WriteExitScreenshot();
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

bool RegisterDemoClasses() {
    WNDCLASSA main{};
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.lpfnWndProc = MainProc;
    main.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    main.lpszClassName = "ZevDemoMain";
    WNDCLASSA pane = main;
    pane.lpfnWndProc = PaneProc;
    pane.hbrBackground = nullptr;
    pane.hCursor = LoadCursorA(nullptr, IDC_CROSS);
    pane.lpszClassName = "ZevDemoPane";
    return RegisterClassA(&main) && RegisterClassA(&pane);
}

} // namespace

int main() {
    Display::Kind kind = Display::Start();
    if (!RegisterDemoClasses()) {
        std::fprintf(stderr, "zev: cannot register the window classes\n");
        Display::Stop();
        return 1;
    }
    int width = std::min(800, GetSystemMetrics(SM_CXSCREEN)), height = std::min(640, GetSystemMetrics(SM_CYSCREEN));
    HWND main = CreateWindowExA(0, "ZevDemoMain", "ZEV - the desktop is not built yet",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, width, height, nullptr,
                                nullptr, nullptr, nullptr);
    if (!main) {
        std::fprintf(stderr, "zev: cannot create the main window\n");
        Display::Stop();
        return 1;
    }
    Display::SetMainWindow(main);
    HWND panes[std::size(kPanes)] = {};
    for (std::size_t i = 0; i < std::size(kPanes); ++i) {
        const DemoPane& p = kPanes[i];
        HWND parent = p.parent < 0 ? main : panes[p.parent];
        panes[i] = CreateWindowExA(p.exStyle, "ZevDemoPane", p.title, p.style, p.rect.left, p.rect.top,
                                   p.rect.right - p.rect.left, p.rect.bottom - p.rect.top, parent, nullptr, nullptr,
                                   nullptr);
        SetWindowLongPtrA(panes[i], GWLP_USERDATA, static_cast<LONG_PTR>(p.colour));
        InvalidateRect(panes[i], nullptr, TRUE);
    }
    if (kind == Display::Kind::Headless)
        SetTimer(main, kHeadlessCloseTimer, kHeadlessCloseMs, nullptr);
    MSG msg;
    int result;
    while ((result = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Display::Stop();
    return result < 0 ? 1 : static_cast<int>(msg.wParam);
}
