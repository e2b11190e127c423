// Pens: the outline of lines and figures. Widths are in logical units (0 and 1 draw one pixel
// wide); styled pens (dash, dot...) are drawn one pixel wide whatever their width, as cosmetic
// pens are on a palette display.
#pragma once

#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/WinTypes.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_USERSTYLE = 7;
constexpr int PS_ALTERNATE = 8;
constexpr int PS_STYLE_MASK = 0x0000000F;
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_ENDCAP_SQUARE = 0x00000100;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_JOIN_BEVEL = 0x00001000;
constexpr int PS_JOIN_MITER = 0x00002000;
constexpr int PS_JOIN_MASK = 0x0000F000;
constexpr int PS_COSMETIC = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;
constexpr int PS_TYPE_MASK = 0x000F0000;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor;
};

struct LOGBRUSH;

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logPen);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);

class PenObject : public GdiObject {
public:
    PenObject(DWORD style, int width, COLORREF color)
        : GdiObject(HandleKind::Pen), m_style(style), m_width(width), m_color(color) {}
    DWORD Style() const { return m_style; }
    int Kind() const { return static_cast<int>(m_style & PS_STYLE_MASK); }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    DWORD EndCap() const { return m_style & PS_ENDCAP_MASK; }

private:
    DWORD m_style;
    int m_width;
    COLORREF m_color;
};
