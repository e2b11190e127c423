#include "platform/win32/controls/ControlImages.h"

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Blits.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Pixels.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/window/Icons.h"

#include <algorithm>

namespace {

// Paints the brush where the 1-bit source is 0 and keeps the destination where it is 1:
// ((D xor P) and S) xor P, with the source's 0 and 1 drawn as black (index 0) and white (all
// bits set) through the text and background colours.
constexpr DWORD kPaintWhereZero = 0x00B8074A;

void PaintMask(HDC hdc, int x, int y, int width, int height, HDC mask, int colour) {
    COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
    COLORREF oldBk = SetBkColor(hdc, RGB(255, 255, 255));
    HGDIOBJ oldBrush = SelectObject(hdc, GetSysColorBrush(colour));
    BitBlt(hdc, x, y, width, height, mask, 0, 0, kPaintWhereZero);
    SelectObject(hdc, oldBrush);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBk);
}

// Where an image of `size` goes in `area` by the alignment.
POINT PlaceImage(SIZE size, const RECT& area, UINT align) {
    int areaW = area.right - area.left, areaH = area.bottom - area.top;
    int x = area.left + (areaW - size.cx) / 2;
    if (align & DT_RIGHT)
        x = area.right - size.cx;
    else if (!(align & DT_CENTER))
        x = area.left;
    int y = area.top + (areaH - size.cy) / 2;
    if (align & DT_BOTTOM)
        y = area.bottom - size.cy;
    else if (!(align & DT_VCENTER))
        y = area.top;
    return {x, y};
}

} // namespace

SIZE ControlBitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

void DrawControlBitmap(HDC hdc, HBITMAP bitmap, const RECT& area, UINT align, ImageLook look) {
    SIZE size = ControlBitmapSize(bitmap);
    int areaW = area.right - area.left, areaH = area.bottom - area.top;
    if (size.cx <= 0 || size.cy <= 0 || areaW <= 0 || areaH <= 0)
        return;
    POINT at = PlaceImage(size, area, align);
    int x = at.x, y = at.y;
    // Only the part inside the area is drawn.
    int left = std::max(x, static_cast<int>(area.left)), top = std::max(y, static_cast<int>(area.top));
    int right = std::min(x + size.cx, area.right), bottom = std::min(y + size.cy, area.bottom);
    if (right <= left || bottom <= top)
        return;
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ oldBitmap = SelectObject(source, bitmap);
    if (look == ImageLook::Normal) {
        BitBlt(hdc, left, top, right - left, bottom - top, source, left - x, top - y, SRCCOPY);
    } else {
        // A 1-bit copy: 1 where the bitmap shows its background colour, 0 on the picture.
        HDC mask = CreateCompatibleDC(hdc);
        HBITMAP maskBitmap = CreateBitmap(right - left, bottom - top, 1, 1, nullptr);
        HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
        SetBkColor(source, GetPixel(source, 0, 0));
        BitBlt(mask, 0, 0, right - left, bottom - top, source, left - x, top - y, SRCCOPY);
        if (right - left > 1 && bottom - top > 1)
            PaintMask(hdc, left + 1, top + 1, right - left - 1, bottom - top - 1, mask, COLOR_3DHILIGHT);
        PaintMask(hdc, left, top, right - left, bottom - top, mask, COLOR_3DSHADOW);
        SelectObject(mask, oldMask);
        DeleteObject(maskBitmap);
        DeleteDC(mask);
    }
    SelectObject(source, oldBitmap);
    DeleteDC(source);
}

SIZE ControlIconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return {0, 0};
    SIZE size = ControlBitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask);
    if (!info.hbmColor)
        size.cy /= 2; // the mask holds the AND and the XOR halves
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return size;
}

void DrawControlIcon(HDC hdc, HICON icon, const RECT& area, UINT align) {
    SIZE size = ControlIconSize(icon);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    POINT at = PlaceImage(size, area, align);
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    DrawIconEx(hdc, at.x, at.y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    RestoreDC(hdc, saved);
}
