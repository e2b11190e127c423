/*
 * Paints a measuring band in XOR, so that painting the same state a second time takes it off the
 * chart. The setters touch only the new values and set kChanged; Update copies them to the drawn
 * values, which are the ones Draw reads. Update must therefore run while the band is off the
 * screen, or the second painting would not match the first. Draw turns both ends into window
 * pixels and adds the parts chosen by the option bits, rendering the label before the line because
 * the line leaves a gap of its size.
 */
#include "src/framework/RubberBand.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/MainSettings.h"
#include "src/framework/SpriteOwner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The band's pen: engine colour 22, the colour of the measuring tools.
constexpr int kBandColour = 22;

} // namespace

// m_newPoint is initialised from m_drawnPoint, which relies on the class declaring m_drawnPoint
// first.
TRubberObject::TRubberObject(TSpriteOwner& owner, const GeoPoint* start)
    : m_owner(owner), m_drawnPoint(start ? *start : GeoPoint{}), m_newPoint(m_drawnPoint) {}

void TRubberObject::Update() {
    if (!IsChanged())
        return;
    m_drawnPoint = m_newPoint;
    Flags &= ~kChanged;
}

// The negated comparisons send NaN to the square-pixel case along with zero and negative scales,
// so the divisions have a positive divisor.
SIZE RingRadii(int dx, int dy, double xMmPerPixel, double yMmPerPixel) {
    // A screen not measured yet has no millimetres: its pixels count as square.
    if (!(xMmPerPixel > 0) || !(yMmPerPixel > 0))
        xMmPerPixel = yMmPerPixel = 1.0;
    // For dx 30, dy 40 at 0.25 mm across and 0.5 mm down, the distance is hypot(7.5, 20) = 21.36
    // mm and the radii are 85 and 43 pixels.
    const double distanceMm = std::hypot(dx * xMmPerPixel, dy * yMmPerPixel);
    return {static_cast<LONG>(std::lround(distanceMm / xMmPerPixel)),
            static_cast<LONG>(std::lround(distanceMm / yMmPerPixel))};
}

TRubberBand::TRubberBand(TSpriteOwner& owner, const GeoPoint& a, const GeoPoint& b, int options)
    : TRubberObject(owner, &a), m_drawnB(b), m_newB(b), m_drawnOptions(options), m_newOptions(options) {}

void TRubberBand::SetLabel(const char* text) {
    if (text && *text) {
        const std::size_t length = std::strlen(text);
        m_newLabel = std::make_unique<char[]>(length + 1);
        std::memcpy(m_newLabel.get(), text, length + 1);
    } else {
        m_newLabel.reset();
    }
    Flags |= kChanged;
}

void TRubberBand::Update() {
    if (!IsChanged())
        return;
    m_drawnPoint = m_newPoint;
    m_drawnB = m_newB;
    m_drawnOptions = m_newOptions;
    // A later update without SetLabel keeps the label.
    if (m_newLabel)
        m_drawnLabel = std::move(m_newLabel);
    Flags &= ~kChanged;
}

void TRubberBand::Draw() {
    // BeginDraw gives null for a band that is already drawn, as well as without a device context;
    // a second XOR pass would wipe it out.
    HDC dc = BeginDraw();
    if (!dc)
        return;
    const COLORREF colour = Sp57Color(kBandColour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush keeps Ellipse and Rectangle from inverting the chart inside their outlines.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    const POINT p1 = m_owner.GeoToWindow(m_drawnPoint);
    const POINT p2 = m_owner.GeoToWindow(m_drawnB);

    // The label, black on white in one bit per pixel: its white is inverted in with the pen colour,
    // its text leaves the chart as it is.
    SIZE label{};
    // The size in `label` counts only when this is true. If rendering fails, the line is drawn
    // without a gap; without kLine no label appears, since DrawLine is what places it.
    const bool labelled =
        (m_drawnOptions & kLabel) && m_drawnLabel && m_drawnLabel[0] && RenderLabel(dc, label);
    if (m_drawnOptions & kLine)
        DrawLine(dc, labelled ? &label : nullptr, colour);
    if (m_drawnOptions & kBearingLine) {
        // The direction from B to A continued beyond A off the screen; straight up when they coincide.
        const int dx = p1.x - p2.x;
        const int dy = p1.y - p2.y;
        const int m = std::max(std::abs(dx), std::abs(dy));
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        // The larger component is stretched to the screen width: dx 30, dy -40 on a screen 1920
        // wide gives m 40, ex 1440 and ey -1920. The test of m avoids a division by zero.
        const int ex = m ? MulDiv(dx, screenWidth, m) : 0;
        const int ey = m ? MulDiv(dy, screenWidth, m) : screenWidth;
        MoveToEx(dc, p1.x, p1.y, nullptr);
        LineTo(dc, p1.x + ex, p1.y + ey);
    }
    if (m_drawnOptions & kRangeRing) {
        const TScreenMetrics& screen = GetScreenMetrics();
        const SIZE r = RingRadii(p1.x - p2.x, p1.y - p2.y, screen.xMmPerPixel, screen.yMmPerPixel);
        Ellipse(dc, p2.x - r.cx, p2.y - r.cy, p2.x + r.cx, p2.y + r.cy);
    }
    if (m_drawnOptions & kCircle)
        Ellipse(dc, p1.x - kCircleRadiusPx, p1.y - kCircleRadiusPx, p1.x + kCircleRadiusPx,
                p1.y + kCircleRadiusPx);

    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

bool TRubberBand::RenderLabel(HDC dc, SIZE& size) {
    const int length = static_cast<int>(std::strlen(m_drawnLabel.get()));
    HDC labelDc = CreateCompatibleDC(dc);
    if (!labelDc)
        return false;
    HGDIOBJ oldFont = SelectObject(labelDc, GetSmallFont() ? GetSmallFont() : GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32(labelDc, m_drawnLabel.get(), length, &size);
    HBITMAP bitmap = size.cx > 0 && size.cy > 0 ? CreateBitmap(size.cx, size.cy, 1, 1, nullptr) : nullptr;
    if (bitmap) {
        HGDIOBJ oldBitmap = SelectObject(labelDc, bitmap);
        SetTextColor(labelDc, RGB(0, 0, 0));
        SetBkColor(labelDc, RGB(255, 255, 255));
        // The new bitmap's contents are undefined, so the text is written opaque to fill its
        // background with white as well.
        SetBkMode(labelDc, OPAQUE);
        SetTextAlign(labelDc, TA_LEFT | TA_TOP);
        TextOut(labelDc, 0, 0, m_drawnLabel.get(), length);
        SelectObject(labelDc, oldBitmap);
        // Rows are padded to whole 16-bit words: a width of 35 gives (35 + 15) / 16 = 3 words, or
        // 6 bytes. DrawLabel computes the same stride and must stay in step.
        const LONG rowBytes = ((size.cx + 15) / 16) * 2;
        m_labelBits.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(size.cy));
        GetBitmapBits(bitmap, static_cast<LONG>(m_labelBits.size()), m_labelBits.data());
        DeleteObject(bitmap);
    }
    SelectObject(labelDc, oldFont);
    DeleteDC(labelDc);
    // The bitmap is already deleted here; its handle only tells whether it was made.
    return bitmap != nullptr;
}

void TRubberBand::DrawLabel(HDC dc, POINT topLeft, SIZE size, COLORREF colour) {
    // Each run of white pixels of a row is one inverting pattern blit, one row high; with y up a
    // row's logical run starts a row lower.
    const bool yUp = YAxisPointsUp(dc);
    const LONG rowBytes = ((size.cx + 15) / 16) * 2;
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (int row = 0; row < size.cy; ++row) {
        const std::uint8_t* bits = m_labelBits.data() + static_cast<std::size_t>(row) * rowBytes;
        // For a label 10 high at y 100, row 0 goes to y 109 when y points up and to y 100 when it
        // points down.
        const int y = yUp ? topLeft.y + size.cy - 1 - row : topLeft.y + row;
        int x = 0;
        while (x < size.cx) {
            // The highest bit of a byte is its leftmost pixel: column 10 is found in byte 1,
            // shifted right by 5.
            auto white = [&](int column) { return (bits[column >> 3] >> (7 - (column & 7))) & 1; };
            if (!white(x)) {
                ++x;
                continue;
            }
            const int runStart = x;
            while (x < size.cx && white(x))
                ++x;
            PatBlt(dc, topLeft.x + runStart, y, x - runStart, 1, PATINVERT);
        }
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

void TRubberBand::DrawLine(HDC dc, const SIZE* label, COLORREF colour) {
    m_owner.ProjectLine(m_drawnPoint, m_drawnB, m_linePoints, m_linePartSizes);
    // The points of all parts lie one after another, so both branches below must advance `part` by
    // the size they used.
    const POINT* part = m_linePoints.data();
    for (int size : m_linePartSizes) {
        // Only a part of exactly two points can carry the label. A line projected into several
        // such parts shows it on each.
        if (size != 2 || !label) {
            Polyline(dc, part, size);
            part += size;
            continue;
        }
        const int mx = (part[0].x + part[1].x) / 2;
        const int my = (part[0].y + part[1].y) / 2;
        // Half extents are rounded up: a label 41 wide gives hx 21, and the box reaches 23 pixels
        // to either side of the middle.
        const int hx = (label->cx + 1) / 2;
        const int hy = (label->cy + 1) / 2;
        const RECT box{mx - hx - kLabelGapPx, my - hy - kLabelGapPx, mx + hx + kLabelGapPx,
                       my + hy + kLabelGapPx};
        // GetClipRgn fills a region that must already exist, and returns 1 only if the context had
        // a clip region. Otherwise a null region later removes the exclusion.
        HRGN saved = CreateRectRgn(0, 0, 0, 0);
        const bool hadClip = GetClipRgn(dc, saved) == 1;
        ExcludeClipRect(dc, box.left, box.top, box.right, box.bottom);
        // The line stays out of the box because its XOR would cancel that of the label where they
        // cross.
        Polyline(dc, part, size);
        SelectClipRgn(dc, hadClip ? saved : nullptr);
        DeleteObject(saved);
        DrawLabel(dc, POINT{mx - hx, my - hy}, *label, colour);
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        part += size;
    }
}
