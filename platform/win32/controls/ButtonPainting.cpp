/*
 * Paints a button from a ButtonLook, a snapshot of its state, and keeps nothing between calls.
 * PaintButton selects the font and picks the push, check or group painter by style; each ends in
 * DrawLabel, which draws the bitmap, the icon or the text. ButtonLabelArea gives the check and
 * group painters their label area, while the push painter works its own out from the frame it has
 * just drawn. The font must be selected first, because label measuring and the height of a group
 * box's frame depend on it.
 */
#include "platform/win32/controls/ButtonPainting.h"

#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/ControlImages.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/window/RectFunctions.h"

#include <algorithm>
#include <string>

namespace {

// Pixels: the side of a check box and a radio button, and the gap between it and the label.
constexpr int kCheckSide = 13;
// With the 13-pixel mark, a label starts 17 pixels in.
constexpr int kCheckGap = 4;
// A push button's raised edge, and the padding inside it.
constexpr int kPushEdge = 2;
constexpr int kPushPadding = 1;
// A group box's label starts this far in, and leaves at least twelve pixels on its right.
constexpr int kGroupLabelLeft = 8;
constexpr int kGroupLabelRight = 12;

// BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask; with neither bit set the
// caller's default applies.
UINT HorizontalAlign(DWORD style, UINT fallback) {
    switch (style & BS_CENTER) {
    case BS_LEFT: return DT_LEFT;
    case BS_RIGHT: return DT_RIGHT;
    case BS_CENTER: return DT_CENTER;
    default: return fallback;
    }
}

// Neither bit and both bits alike mean centred.
UINT VerticalAlign(DWORD style) {
    switch (style & BS_VCENTER) {
    case BS_TOP: return DT_TOP;
    case BS_BOTTOM: return DT_BOTTOM;
    default: return DT_VCENTER;
    }
}

// The type is a number in the low bits, so it is compared whole. BS_PUSHLIKE turns other types
// into push buttons, but a group box keeps its frame.
bool IsPushLike(DWORD style) {
    DWORD type = style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON ||
           ((style & BS_PUSHLIKE) && type != BS_GROUPBOX);
}
bool IsPushLike(const ButtonLook& look) {
    return IsPushLike(look.style);
}

// Draws the label (or the bitmap) in `area`; returns where the text went, for the focus.
RECT DrawLabel(HDC hdc, RECT area, const ButtonLook& look, UINT align) {
    // Both the style bit and a handle are needed; a picture style without a picture falls through
    // to the text.
    if ((look.style & BS_BITMAP) && look.bitmap) {
        DrawControlBitmap(hdc, look.bitmap, area, align, look.enabled ? ImageLook::Normal : ImageLook::Disabled);
        return area;
    }
    if ((look.style & BS_ICON) && look.icon) {
        DrawControlIcon(hdc, look.icon, area, align);
        return area;
    }
    UINT format = align | ((look.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    // DrawTextA is told to find the end itself (-1), so it needs a terminated copy: a string_view
    // need not end in a zero.
    std::string text(look.text);
    RECT measured = area;
    DrawTextA(hdc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    // DT_CALCRECT keeps the left and top: place the measured box as the alignment says.
    int w = measured.right - measured.left, h = measured.bottom - measured.top;
    // In an area from 10 to 110, a text 40 wide starts at 10 when left aligned, at 40 when centred
    // and at 70 when right aligned.
    int x = align & DT_CENTER ? area.left + (area.right - area.left - w) / 2
                              : (align & DT_RIGHT ? area.right - w : area.left);
    // Worked out here because DrawText's own vertical alignment applies to single lines only, and
    // BS_MULTILINE labels need it too.
    int y = align & DT_VCENTER ? area.top + (area.bottom - area.top - h) / 2
                               : (align & DT_BOTTOM ? area.bottom - h : area.top);
    RECT placed{x, y, x + w, y + h};
    SetBkMode(hdc, TRANSPARENT);
    if (!look.enabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT drawn = placed;
    // The box is already in place, so the alignment flags are taken out; wrapped lines are
    // therefore left aligned inside a centred box.
    DrawTextA(hdc, text.c_str(), -1, &drawn, (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_LEFT | DT_TOP);
    return placed;
}

void PaintPush(HDC hdc, RECT r, const ButtonLook& look) {
    bool isDefault = (look.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // A checked push-like button stays down after the mouse lets go.
    bool down = look.pushed || ((look.style & BS_PUSHLIKE) && look.check != BST_UNCHECKED);
    if (isDefault) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (look.pushed && isDefault) {
        // A pushed default button is flat, edged in the shadow colour.
        FillRect(hdc, &r, GetSysColorBrush(COLOR_3DFACE));
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        // Takes off the edge's two pixels, as DFCS_ADJUSTRECT does in the other branch, so that
        // the label area below is the same for both.
        InflateRect(&r, -2, -2);
    } else {
        DrawFrameControl(hdc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
    }
    // A default button 75 wide leaves 1 to 74 inside its outline, 3 to 72 inside the edge and 4 to
    // 71 here, the same inset of 4 as in ButtonLabelArea.
    RECT content{r.left + kPushPadding, r.top + kPushPadding, r.right - kPushPadding, r.bottom - kPushPadding};
    if (down)
        OffsetRect(&content, 1, 1);
    // Set before DrawLabel, which replaces it with grey for a disabled button.
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    DrawLabel(hdc, content, look, HorizontalAlign(look.style, DT_CENTER) | VerticalAlign(look.style));
    if (look.focused) {
        RECT focus{r.left, r.top, r.right, r.bottom};
        if (!down)
            InflateRect(&focus, -1, -1);
        DrawFocusRect(hdc, &focus);
    }
}

void PaintCheck(HDC hdc, const RECT& client, const ButtonLook& look, HBRUSH brush) {
    FillRect(hdc, &client, brush);
    DWORD type = look.style & BS_TYPEMASK;
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    bool boxRight = (look.style & BS_LEFTTEXT) != 0;
    RECT box = client;
    const RECT label = ButtonLabelArea(client, look.style);
    if (boxRight)
        box.left = client.right - kCheckSide;
    else
        box.right = client.left + kCheckSide;
    UINT state = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (look.check != BST_UNCHECKED)
        state |= DFCS_CHECKED;
    if (look.pushed)
        state |= DFCS_PUSHED;
    // An indeterminate box is greyed, mark and all.
    if (!look.enabled || look.check == BST_INDETERMINATE)
        state |= DFCS_INACTIVE;
    DrawFrameControl(hdc, &box, DFC_BUTTON, state);
    RECT text = DrawLabel(hdc, label, look, HorizontalAlign(look.style, DT_LEFT) | VerticalAlign(look.style));
    if (look.focused && !look.text.empty()) {
        InflateRect(&text, 1, 1);
        // A label can begin at the client's edge (BS_LEFTTEXT), where the grown focus frame would
        // stick out.
        IntersectRect(&text, &text, &client);
        DrawFocusRect(hdc, &text);
    }
}

// The order matters: the etched frame is drawn whole, then a strip of it is wiped with the brush,
// and the label goes into the gap.
void PaintGroup(HDC hdc, const RECT& client, const ButtonLook& look, HBRUSH brush) {
    std::string text(look.text);
    SIZE extent{0, 0};
    TEXTMETRICA tm{};
    GetTextMetrics(hdc, &tm);
    RECT measured{0, 0, 0, 0};
    if (!text.empty()) {
        DrawTextA(hdc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
        extent = {measured.right, measured.bottom};
    }
    // The frame runs through the middle of the label's line.
    RECT frame{client.left, client.top + tm.tmHeight / 2, client.right, client.bottom};
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    const RECT labelArea = ButtonLabelArea(client, look.style);
    // A label too long for the box is held to the label area: 80 pixels in a box 100 wide.
    int width = std::min<int>(extent.cx, labelArea.right - labelArea.left);
    int x = labelArea.left;
    UINT align = HorizontalAlign(look.style, DT_LEFT);
    if (align == DT_CENTER)
        x = client.left + (client.right - client.left - width) / 2;
    else if (align == DT_RIGHT)
        x = client.right - kGroupLabelLeft - width;
    // In a box 200 wide, a label 50 wide starts at 8, 75 or 142 for left, centre and right. The
    // wiped strip is two pixels wider on both sides, so the frame does not touch the text.
    RECT behind{x - 2, client.top, x + width + 2, client.top + extent.cy};
    FillRect(hdc, &behind, brush);
    RECT area{x, client.top, x + width, client.top + extent.cy};
    DrawLabel(hdc, area, look, DT_LEFT | DT_TOP);
}

} // namespace

RECT ButtonLabelArea(const RECT& client, DWORD style) {
    RECT area = client;
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
        area.left += kGroupLabelLeft;
        area.right -= kGroupLabelRight;
    } else if (IsPushLike(style)) {
        const int inset = kPushEdge + kPushPadding + (type == BS_DEFPUSHBUTTON ? 1 : 0);
        InflateRect(&area, -inset, -inset);
    } else if (style & BS_LEFTTEXT) {
        area.right -= kCheckSide + kCheckGap;
    } else {
        area.left += kCheckSide + kCheckGap;
    }
    return area;
}

void PaintButton(HDC hdc, const RECT& client, const ButtonLook& look, HBRUSH brush) {
    HGDIOBJ oldFont = SelectObject(hdc, look.font ? static_cast<HGDIOBJ>(look.font) : GetStockObject(SYSTEM_FONT));
    if ((look.style & BS_TYPEMASK) == BS_GROUPBOX)
        PaintGroup(hdc, client, look, brush);
    else if (IsPushLike(look))
        PaintPush(hdc, client, look);
    else
        PaintCheck(hdc, client, look, brush);
    // The caller's DC must not be left holding the button's font.
    SelectObject(hdc, oldFont);
}
