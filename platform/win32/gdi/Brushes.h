// Brushes: how figures, rectangles and PatBlt fill. A solid brush keeps its COLORREF and is
// resolved against the DC it draws in; a hatched brush draws its colour on the hatch lines and
// the DC's background (opaque mode) between them; a pattern brush copies its bitmap's pixels
// at creation, so the bitmap may be deleted afterwards. A 1-bit pattern draws its 0 bits in
// the DC's text colour and its 1 bits in the background colour.
#pragma once

#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <vector>

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;
constexpr UINT BS_PATTERN8X8 = 7;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin);

class BrushObject : public GdiObject {
public:
    enum class Type { Solid, Null, Hatched, Pattern };

    static std::shared_ptr<BrushObject> Solid(COLORREF color);
    static std::shared_ptr<BrushObject> Null();
    static std::shared_ptr<BrushObject> Hatched(int hatch, COLORREF color);
    // Pattern pixels row by row, width x height, 8-bit indices or 0/1 for a 1-bit bitmap.
    static std::shared_ptr<BrushObject> Pattern(int width, int height, bool monochrome, std::vector<std::uint8_t> pixels);

    BrushObject() : GdiObject(HandleKind::Brush) {}
    Type GetType() const { return m_type; }
    COLORREF Color() const { return m_color.load(std::memory_order_relaxed); }
    // System colour brushes follow SetSysColors; no other brush changes.
    void SetSystemColor(COLORREF color) { m_color.store(color, std::memory_order_relaxed); }
    int Hatch() const { return m_hatch; }
    int PatternWidth() const { return m_patternWidth; }
    int PatternHeight() const { return m_patternHeight; }
    bool IsMonochrome() const { return m_monochrome; }
    const std::vector<std::uint8_t>& PatternPixels() const { return m_pattern; }
    LOGBRUSH ToLogBrush() const;

private:
    Type m_type = Type::Solid;
    std::atomic<COLORREF> m_color{0};
    int m_hatch = 0;
    int m_patternWidth = 0;
    int m_patternHeight = 0;
    bool m_monochrome = false;
    std::vector<std::uint8_t> m_pattern;
};

// The 8 x 8 hatch masks, one byte per row, most significant bit leftmost.
const std::uint8_t* HatchRows(int hatch);
