// The geometry of an open popup menu: one row per item inside a 3-D frame, a column for the
// check mark, the item texts, the accelerator column (the text after '\t') and a column for
// the arrow of a sub-menu. Pixels, client coordinates of the popup window.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string_view>
#include <vector>

struct MenuItem;

// Frame width (a raised 3-D edge and one pixel of face) and how far a cascaded sub-menu lies
// over its parent's frame.
constexpr int kPopupFrame = 3;
constexpr int kSubMenuOverlap = 3;

struct PopupLayout {
    SIZE size{};            // the whole popup window
    std::vector<RECT> rows; // one per item
    int textLeft = 0;
    int acceleratorLeft = 0; // 0 when no item has an accelerator text
    int arrowLeft = 0;
};

// Measures `items` in the font selected into `dc`.
PopupLayout MeasurePopup(HDC dc, const std::vector<MenuItem>& items);
// The item under a client point, or -1 (the frame, outside).
int PopupRowAt(const PopupLayout& layout, POINT client);

// The text before the accelerator column and the accelerator text.
std::string_view ItemLabel(std::string_view text);
std::string_view ItemAccelerator(std::string_view text);
