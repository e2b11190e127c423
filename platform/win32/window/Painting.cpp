#include "platform/win32/window/Painting.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowTree.h"

#include <cstring>

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::memset(paint, 0, sizeof *paint);
    if (!IsWindow(hwnd))
        return nullptr;
    UpdateState state = TakeUpdateState(hwnd);
    if (state.frame)
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    HDC hdc = nullptr;
    paint->hdc = hdc;
    paint->rcPaint = state.region.Bounds();
    paint->fErase = state.erase ? TRUE : FALSE;
    if (state.erase && hdc)
        paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) { return paint ? TRUE : FALSE; }

LRESULT EraseBackground(HWND, HDC) { return 0; }
