// The crackers behind response table entries: each unpacks a message's wParam and lParam into
// the handler's arguments, calls the handler on the object of the table's class, and turns its
// result (if any) into the message result. One function template per argument layout; the
// entry macros pick the one that fits their message.
#pragma once

#include "platform/owl/Geometry.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

#include <type_traits>
#include <utility>

class TCommandEnabler;

namespace ResponseCrack {

template <class T, auto Handler, class... Args>
LRESULT Call(void* object, Args&&... args) {
    T& target = *static_cast<T*>(object);
    using Result = decltype((target.*Handler)(std::forward<Args>(args)...));
    if constexpr (std::is_void_v<Result>) {
        (target.*Handler)(std::forward<Args>(args)...);
        return 0;
    } else if constexpr (std::is_pointer_v<Result>) {
        return reinterpret_cast<LRESULT>((target.*Handler)(std::forward<Args>(args)...));
    } else {
        return static_cast<LRESULT>((target.*Handler)(std::forward<Args>(args)...));
    }
}

inline TPoint PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// handler()
template <class T, auto H>
LRESULT Void(void* o, WPARAM, LPARAM) {
    return Call<T, H>(o);
}
// handler(WPARAM, LPARAM): raw messages and registered messages.
template <class T, auto H>
LRESULT Raw(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, w, l);
}
// handler(uint id): the command's id from WM_COMMAND's low word.
template <class T, auto H>
LRESULT CommandId(void* o, WPARAM w, LPARAM) {
    return Call<T, H>(o, static_cast<WPARAM>(LOWORD(w)));
}
// handler(TCommandEnabler&), the enabler's address in lParam.
template <class T, auto H>
LRESULT CommandEnable(void* o, WPARAM, LPARAM l) {
    return Call<T, H>(o, *reinterpret_cast<TCommandEnabler*>(l));
}
// handler(uint sizeType, const TSize& clientSize)
template <class T, auto H>
LRESULT Size(void* o, WPARAM w, LPARAM l) {
    TSize size(LOWORD(l), HIWORD(l));
    return Call<T, H>(o, static_cast<UINT>(w), size);
}
// handler(const TPoint& clientOrigin)
template <class T, auto H>
LRESULT Point(void* o, WPARAM, LPARAM l) {
    TPoint point = PointOf(l);
    return Call<T, H>(o, point);
}
// handler(uint modKeys, const TPoint& point): mouse buttons and moves.
template <class T, auto H>
LRESULT Mouse(void* o, WPARAM w, LPARAM l) {
    TPoint point = PointOf(l);
    return Call<T, H>(o, static_cast<UINT>(w), point);
}
// handler(uint modKeys, int wheelDelta, const TPoint& screenPoint)
template <class T, auto H>
LRESULT MouseWheel(void* o, WPARAM w, LPARAM l) {
    TPoint point = PointOf(l);
    return Call<T, H>(o, static_cast<UINT>(LOWORD(w)), static_cast<int>(static_cast<SHORT>(HIWORD(w))), point);
}
// handler(uint key, uint repeatCount, uint flags)
template <class T, auto H>
LRESULT Key(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, static_cast<UINT>(w), static_cast<UINT>(LOWORD(l)), static_cast<UINT>(HIWORD(l)));
}
// handler(uint value) from wParam: timer ids, show states.
template <class T, auto H>
LRESULT Uint(void* o, WPARAM w, LPARAM) {
    return Call<T, H>(o, static_cast<UINT>(w));
}
// handler(HWND) from wParam: focus, palette and capture windows, the dialog's first focus.
template <class T, auto H>
LRESULT HwndW(void* o, WPARAM w, LPARAM) {
    return Call<T, H>(o, reinterpret_cast<HWND>(w));
}
// handler(HWND) from lParam: WM_CAPTURECHANGED.
template <class T, auto H>
LRESULT HwndL(void* o, WPARAM, LPARAM l) {
    return Call<T, H>(o, reinterpret_cast<HWND>(l));
}
// handler(HDC): WM_ERASEBKGND.
template <class T, auto H>
LRESULT Hdc(void* o, WPARAM w, LPARAM) {
    return Call<T, H>(o, reinterpret_cast<HDC>(w));
}
// handler(HFONT, bool redraw)
template <class T, auto H>
LRESULT SetFont(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, reinterpret_cast<HFONT>(w), l != 0);
}
// handler(Record&) for a record pointed to by lParam: WINDOWPOS, MINMAXINFO, CREATESTRUCT.
template <class T, auto H, class Record>
LRESULT RecordL(void* o, WPARAM, LPARAM l) {
    return Call<T, H>(o, *reinterpret_cast<Record*>(l));
}
// handler(uint scrollCode, uint thumbPos, HWND scrollBar)
template <class T, auto H>
LRESULT Scroll(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, static_cast<UINT>(LOWORD(w)), static_cast<UINT>(HIWORD(w)), reinterpret_cast<HWND>(l));
}
// handler(HDC, HWND child, uint ctlType): WM_CTLCOLORMSGBOX + ctlType.
template <class T, auto H, UINT CtlType>
LRESULT CtlColor(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), CtlType);
}
// handler(HWND cursorWindow, uint hitTest, uint mouseMsg)
template <class T, auto H>
LRESULT SetCursor(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, reinterpret_cast<HWND>(w), static_cast<UINT>(LOWORD(l)), static_cast<UINT>(HIWORD(l)));
}
// handler(uint active, bool minimized, HWND other)
template <class T, auto H>
LRESULT Activate(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, static_cast<UINT>(LOWORD(w)), HIWORD(w) != 0, reinterpret_cast<HWND>(l));
}
// handler(bool show, uint status)
template <class T, auto H>
LRESULT ShowWindow(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, w != 0, static_cast<UINT>(l));
}
// handler(uint cmdType, const TPoint& point)
template <class T, auto H>
LRESULT SysCommand(void* o, WPARAM w, LPARAM l) {
    TPoint point = PointOf(l);
    return Call<T, H>(o, static_cast<UINT>(w), point);
}
// handler(HWND child, int x, int y): WM_CONTEXTMENU in screen coordinates.
template <class T, auto H>
LRESULT ContextMenu(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, reinterpret_cast<HWND>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l));
}
// handler(uint itemId, uint flags, HMENU menu)
template <class T, auto H>
LRESULT MenuSelect(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, static_cast<UINT>(LOWORD(w)), static_cast<UINT>(HIWORD(w)), reinterpret_cast<HMENU>(l));
}
// handler(HMENU popup, uint index, bool sysMenu)
template <class T, auto H>
LRESULT InitMenuPopup(void* o, WPARAM w, LPARAM l) {
    return Call<T, H>(o, reinterpret_cast<HMENU>(w), static_cast<UINT>(LOWORD(l)), HIWORD(l) != 0);
}
// handler(const MSG* msg): WM_GETDLGCODE.
template <class T, auto H>
LRESULT DlgCode(void* o, WPARAM, LPARAM l) {
    return Call<T, H>(o, reinterpret_cast<const MSG*>(l));
}
// handler(Record& record) or handler() for WM_NOTIFY, whose lParam points to the notification's
// record (NMHDR first); a handler that wants nothing of the record is declared without it.
template <class T, auto H, class Record>
LRESULT Notify(void* o, WPARAM, LPARAM l) {
    if constexpr (std::is_invocable_v<decltype(H), T&, Record&>)
        return Call<T, H>(o, *reinterpret_cast<Record*>(l));
    else
        return Call<T, H>(o);
}

} // namespace ResponseCrack
