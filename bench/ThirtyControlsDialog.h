// The dialog the dialog benchmarks build: thirty edits and check boxes in five columns, in the
// template font "MS Sans Serif" 8, as a route table's.
#pragma once

#include "platform/win32/windows.h"

constexpr int kThirtyControls = 30;

inline DialogSpec ThirtyControlsDialog() {
    DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    spec.cx = 300;
    spec.cy = 200;
    spec.caption = "Route table";
    spec.pointSize = 8;
    spec.faceName = "MS Sans Serif";
    for (int i = 0; i < kThirtyControls; ++i) {
        DialogItemSpec item;
        const bool edit = i % 3 == 0;
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (edit ? WS_BORDER : DWORD{BS_AUTOCHECKBOX});
        item.x = static_cast<short>(4 + (i % 5) * 58);
        item.y = static_cast<short>(4 + (i / 5) * 20);
        item.cx = 54;
        item.cy = 12;
        item.id = static_cast<DWORD>(100 + i);
        item.windowClass.ordinal = edit ? kDialogClassEdit : kDialogClassButton;
        item.text.text = edit ? "0.5" : "&Check";
        spec.items.push_back(item);
    }
    return spec;
}
