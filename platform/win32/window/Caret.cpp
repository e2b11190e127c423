/*
 * Keeps the calling thread's caret in a thread-local record, so the drawing code takes no lock.
 * Showing, hiding and moving end in Invert, which flips the pixels, and `drawn` records which of
 * the two states the screen is in. CreateCaret comes first: the other calls fail or do nothing
 * while the thread has no caret. The blink period alone is shared between threads.
 */
#include "platform/win32/window/Caret.h"

#include "platform/win32/gdi/Blits.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowTree.h"

#include <atomic>

namespace {

// Read when a blink timer starts, so a timer running on another thread keeps its old period until
// its caret restarts.
std::atomic<UINT> s_blinkMs{kDefaultCaretBlinkMs};

struct CaretState {
    HWND hwnd = nullptr;
    int width = 0;
    int height = 0;
    POINT pos{};
    int hideCount = 0; // shows owed before it is visible
    bool drawn = false; // its rectangle is inverted on the screen now
    UINT_PTR timer = 0;
    int paintHides = 0; // hides made by BeginPaint, undone by EndPaint
};

thread_local CaretState t_caret;

// Leaves `drawn` as it was when no device context can be had, so the flag still tells what is on
// the screen.
void Invert(CaretState& caret) {
    if (!IsWindow(caret.hwnd))
        return;
    HDC hdc = GetDC(caret.hwnd);
    if (!hdc)
        return;
    PatBlt(hdc, caret.pos.x, caret.pos.y, caret.width, caret.height, DSTINVERT);
    ReleaseDC(caret.hwnd, hdc);
    caret.drawn = !caret.drawn;
}

// Position and size must still be those the caret was drawn with, or the second inversion misses
// the first.
void Erase(CaretState& caret) {
    if (caret.drawn)
        Invert(caret);
}

// The timer passes no caret; the thread-local record supplies it.
void CALLBACK BlinkProc(HWND, UINT, UINT_PTR, DWORD) {
    CaretState& caret = t_caret;
    if (caret.hwnd && caret.hideCount == 0)
        Invert(caret);
}

void StopBlinking(CaretState& caret) {
    if (caret.timer)
        KillTimer(nullptr, caret.timer);
    caret.timer = 0;
}

// Shows the caret at once and starts a new blink period, as after a move.
void RestartBlinking(CaretState& caret) {
    StopBlinking(caret);
    if (!caret.hwnd || caret.hideCount != 0)
        return;
    if (!caret.drawn)
        Invert(caret);
    caret.timer = SetTimer(nullptr, 0, s_blinkMs.load(), BlinkProc);
}

bool OwnsCaret(HWND hwnd) {
    const CaretState& caret = t_caret;
    return caret.hwnd && (hwnd == nullptr || hwnd == caret.hwnd);
}

} // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!IsWindow(hwnd))
        return FALSE;
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Erases the thread's previous caret while its old window, position and size are still
    // recorded.
    DestroyCaret();
    CaretState& caret = t_caret;
    caret.hwnd = hwnd;
    caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    caret.pos = POINT{0, 0};
    caret.hideCount = 1;
    caret.drawn = false;
    caret.paintHides = 0;
    return TRUE;
}

BOOL DestroyCaret() {
    CaretState& caret = t_caret;
    if (!caret.hwnd)
        return FALSE;
    StopBlinking(caret);
    Erase(caret);
    caret = CaretState{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    if (!OwnsCaret(hwnd))
        return FALSE;
    CaretState& caret = t_caret;
    // The count stops at 0, so surplus shows are not saved up. After creation it is 1; two hides
    // make it 3, and three shows are then needed.
    if (caret.hideCount > 0 && --caret.hideCount == 0)
        RestartBlinking(caret);
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    if (!OwnsCaret(hwnd))
        return FALSE;
    CaretState& caret = t_caret;
    // Only the step from 0 to 1 touches the screen; deeper hides just count.
    if (caret.hideCount++ == 0) {
        StopBlinking(caret);
        Erase(caret);
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    CaretState& caret = t_caret;
    if (!caret.hwnd)
        return FALSE;
    if (caret.pos.x == x && caret.pos.y == y)
        return TRUE;
    // The old rectangle must be inverted back before `pos` changes, or it would stay on the
    // screen.
    Erase(caret);
    caret.pos = POINT{x, y};
    RestartBlinking(caret);
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    if (!point)
        return FALSE;
    const CaretState& caret = t_caret;
    if (!caret.hwnd)
        return FALSE;
    *point = caret.pos;
    return TRUE;
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
    if (milliseconds == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    s_blinkMs = milliseconds;
    CaretState& caret = t_caret;
    if (caret.timer)
        RestartBlinking(caret);
    return TRUE;
}

UINT GetCaretBlinkTime() { return s_blinkMs.load(); }

void HideCaretForPaint(HWND hwnd) {
    CaretState& caret = t_caret;
    if (!caret.hwnd || caret.hwnd != hwnd)
        return;
    HideCaret(hwnd);
    // Counted apart from hideCount so that ShowCaretAfterPaint undoes only hides made here. A
    // caret created between the two calls starts with 0 and is not shown by the end of painting.
    ++caret.paintHides;
}

void ShowCaretAfterPaint(HWND hwnd) {
    CaretState& caret = t_caret;
    if (!caret.hwnd || caret.hwnd != hwnd || caret.paintHides == 0)
        return;
    --caret.paintHides;
    ShowCaret(hwnd);
}

void ForgetCaret(HWND hwnd) {
    CaretState& caret = t_caret;
    if (caret.hwnd != hwnd || !hwnd)
        return;
    // The timer id lives in the record, so the timer is killed before the record is reset.
    StopBlinking(caret);
    caret = CaretState{};
}
