// A parent for a common control under test: a visible top-level test window that hands every
// WM_NOTIFY to the fixture, and one child control in it at a known font (Arial, 13 pixels), so
// that row heights and text extents follow from `fontHeight`.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/controls/ControlNotify.h"

#include <functional>

struct NoticeParent {
    using NoticeHandler = std::function<LRESULT(NMHDR* header)>;

    NoticeParent(RECT parentRect, NoticeHandler onNotify);
    ~NoticeParent();
    NoticeParent(const NoticeParent&) = delete;
    NoticeParent& operator=(const NoticeParent&) = delete;

    // Makes the child control (WS_CHILD | WS_VISIBLE | `style`), gives it the font and measures
    // the font on it.
    HWND AddControl(const char* windowClass, DWORD style, RECT rect, int id);
    // Destroys the parent and the control now. A fixture calls it first in its destructor:
    // the control's last notices (an item deleted...) reach the fixture while it is whole.
    void DestroyParent();

    HWND parent = nullptr;
    HFONT font = nullptr;
    int fontHeight = 0;
};
