/*
 * Turns pen requests into PenObjects held behind HPEN handles, settling style and width at
 * creation; a refused request sets ERROR_INVALID_PARAMETER and returns null.
 */
#include "platform/win32/gdi/Pens.h"

#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/kernel/LastError.h"

#include <memory>

HPEN CreatePen(int style, int width, COLORREF color) {
    // The mask leaves 0 to 15, so kinds 9 to 15 are refused; the cap, join and type bits are not
    // checked and stay in the stored style.
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_ALTERNATE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width < 0)
        width = 0;
    // Styled pens are cosmetic: one pixel wide.
    if (kind >= PS_DASH && kind <= PS_DASHDOTDOT && width > 1)
        width = 1;
    return InsertGdiObject<HPEN>(std::make_shared<PenObject>(static_cast<DWORD>(style), width, color));
}

HPEN CreatePenIndirect(const LOGPEN* logPen) {
    if (!logPen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
    (void)styleCount;
    (void)styles;
    // The width limit keeps the later cast to int from turning negative.
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) || width > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((style & PS_TYPE_MASK) == PS_COSMETIC)
        width = 1;
    // A BS_NULL brush makes the pen PS_NULL whatever line style was asked for.
    DWORD kind = brush->lbStyle == BS_NULL ? PS_NULL : (style & PS_STYLE_MASK);
    DWORD finalStyle = (style & ~static_cast<DWORD>(PS_STYLE_MASK)) | kind;
    int w = static_cast<int>(width);
    if (kind >= PS_DASH && kind <= PS_DASHDOTDOT && w > 1)
        w = 1;
    return InsertGdiObject<HPEN>(std::make_shared<PenObject>(finalStyle, w, brush->lbColor));
}
