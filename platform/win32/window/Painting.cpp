/*
 * Brackets the painting of a window and fills its background. BeginPaint hides the caret, takes
 * the update state, has the frame painted, obtains the clipped DC and only then asks for the
 * erase, which needs that DC. EndPaint releases the DC and brings the caret back, so each
 * successful BeginPaint needs its EndPaint.
 */
#include "platform/win32/window/Painting.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/RegionsApi.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Caret.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <cstring>

namespace {

// The highest system colour index a class background may name as (HBRUSH)(index + 1).
constexpr ULONG_PTR kLastSysColorBrush = COLOR_INFOBK + 1;

} // namespace

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Clearing first leaves `hdc` null on the failure paths below, and EndPaint refuses such a
    // structure.
    std::memset(paint, 0, sizeof *paint);
    if (!IsWindow(hwnd))
        return nullptr;
    HideCaretForPaint(hwnd);
    UpdateState state = TakeUpdateState(hwnd);
    if (state.frame)
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    // The DC takes the region: it draws only what was invalid.
    HRGN clip = NewRegionHandle(state.region);
    HDC hdc = GetDCEx(hwnd, clip, DCX_INTERSECTRGN | DCX_CACHE);
    // Without a DC the region handle is still ours to delete, and the caret must be restored here
    // because EndPaint will not do it.
    if (!hdc) {
        DeleteObject(clip);
        ShowCaretAfterPaint(hwnd);
        return nullptr;
    }
    paint->hdc = hdc;
    paint->rcPaint = state.region.Bounds();
    // `fErase` tells the painter that the erase is still owed: it is TRUE when the handler
    // returned 0, as EraseBackground does without a brush.
    if (state.erase)
        paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    ShowCaretAfterPaint(hwnd);
    return TRUE;
}

LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
    if (!brush || !hdc)
        return 0;
    auto value = reinterpret_cast<ULONG_PTR>(brush);
    // Small values are colour indexes plus one, not handles: COLOR_WINDOW + 1 is 6 and selects
    // system colour 5.
    if (value <= kLastSysColorBrush)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    return 1;
}
