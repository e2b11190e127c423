// The looks of the "BUTTON" class in the system colours: push buttons (raised, sunken while
// pushed, framed when default), check boxes and radio buttons with their label, push-like
// check boxes and radio buttons, and group boxes (an etched frame with the label in it).
#pragma once

#include "platform/win32/WinTypes.h"

#include <string_view>

struct ButtonLook {
    DWORD style = 0;
    UINT check = 0;      // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    bool pushed = false; // held down by the mouse or the Space key, or BM_SETSTATE
    bool focused = false;
    bool enabled = true;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr; // BS_BITMAP
    HICON icon = nullptr;     // BS_ICON
    std::string_view text;
};

// Where a button of the style draws its label in its client area: inside a push button's frame
// (the default button's outline included), beside a check box's or radio button's mark, within
// a group box's margins. A label wider than this is cut.
RECT ButtonLabelArea(const RECT& client, DWORD style);

// Paints the whole client area; `brush` is what the parent answered WM_CTLCOLORBTN or
// WM_CTLCOLORSTATIC with, having set the text colour of `hdc`.
void PaintButton(HDC hdc, const RECT& client, const ButtonLook& look, HBRUSH brush);
