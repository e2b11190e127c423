/*
 * Works out the size of a popup menu and the place of its rows and columns from the item texts and
 * the font in the device context. MeasurePopup runs over the items twice: first for the widest
 * label and accelerator, then to stack the rows, since the row width depends on every text.
 * PopupRowAt reads the finished layout back to turn a point into an item index. Row n belongs to
 * item n, so a layout is valid for the item list it was measured from.
 */
#include "platform/win32/menus/PopupLayout.h"

#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/menus/MenuObject.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UserConstants.h"

#include <algorithm>

namespace {

constexpr int kCheckColumn = 18; // a 13-pixel mark with its margins
constexpr int kArrowColumn = 16;
constexpr int kAcceleratorGap = 12; // between the longest label and the accelerators
constexpr int kSeparatorHeight = 8;

// The length is passed explicitly because a view into the item text need not end in a zero.
int TextWidth(HDC dc, std::string_view text) {
    if (text.empty())
        return 0;
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT measures the label as drawn: "&x" is one underlined character.
    DrawText(dc, text.data(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
    return rect.right - rect.left;
}

} // namespace

// Without a tab, find returns npos and the whole text is the label. The view points into the
// caller's string and must not outlive it.
std::string_view ItemLabel(std::string_view text) {
    return text.substr(0, text.find('\t'));
}

std::string_view ItemAccelerator(std::string_view text) {
    std::size_t tab = text.find('\t');
    // "Open\tCtrl+O" gives "Ctrl+O". The npos test matters: npos + 1 wraps to 0 and would return
    // the whole text.
    return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

PopupLayout MeasurePopup(HDC dc, const std::vector<MenuItem>& items) {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The row grows with the font but does not go below the system's menu height less one pixel.
    int rowHeight = std::max<int>(GetSystemMetrics(SM_CYMENU) - 1, metrics.tmHeight + 4);
    int labelWidth = 0, acceleratorWidth = 0;
    for (const MenuItem& item : items) {
        if (item.IsSeparator())
            continue;
        labelWidth = std::max(labelWidth, TextWidth(dc, ItemLabel(item.text)));
        acceleratorWidth = std::max(acceleratorWidth, TextWidth(dc, ItemAccelerator(item.text)));
    }
    PopupLayout layout;
    layout.textLeft = kPopupFrame + kCheckColumn;
    int right = layout.textLeft + labelWidth;
    // With no accelerators the gap is left out too. For a label width of 80 and accelerators of
    // 40, textLeft is 21, acceleratorLeft 113, arrowLeft 157 and the total width 176.
    if (acceleratorWidth > 0) {
        layout.acceleratorLeft = right + kAcceleratorGap;
        right = layout.acceleratorLeft + acceleratorWidth;
    }
    layout.arrowLeft = right + 4;
    int width = layout.arrowLeft + kArrowColumn + kPopupFrame;
    int y = kPopupFrame;
    for (const MenuItem& item : items) {
        int height = item.IsSeparator() ? kSeparatorHeight : rowHeight;
        // Separators get a row as well, which keeps row and item indices equal. With 20-pixel
        // rows, an item, a separator and an item span 3-23, 23-31 and 31-51, and the window is 54
        // high.
        layout.rows.push_back({kPopupFrame, y, width - kPopupFrame, y + height});
        y += height;
    }
    layout.size = {width, y + kPopupFrame};
    return layout;
}

int PopupRowAt(const PopupLayout& layout, POINT client) {
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const RECT& row = layout.rows[i];
        // Right and bottom edges are exclusive, so a point on the line between two rows belongs to
        // the lower one. A separator's index is returned like any other; the caller has to filter
        // it.
        if (client.x >= row.left && client.x < row.right && client.y >= row.top && client.y < row.bottom)
            return static_cast<int>(i);
    }
    return -1;
}
