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

TRubberObject::TRubberObject(TSpriteOwner& owner, const GeoPoint* start)
    : m_owner(owner), m_drawnPoint(start ? *start : GeoPoint{}), m_newPoint(m_drawnPoint) {}

void TRubberObject::Update() {
    if (!IsChanged())
        return;
    m_drawnPoint = m_newPoint;
    Flags &= ~kChanged;
}

SIZE RingRadii(int dx, int dy, double xMmPerPixel, double yMmPerPixel) {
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
    HDC dc = BeginDraw();
    if (!dc)
        return;
    const COLORREF colour = Sp57Color(kBandColour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    const POINT p1 = m_owner.GeoToWindow(m_drawnPoint);
    const POINT p2 = m_owner.GeoToWindow(m_drawnB);

    // The label, black on white in one bit per pixel: inverted in, its white shows in the pen colour.
    HDC labelDc = nullptr;
    HBITMAP labelBitmap = nullptr;
    HGDIOBJ oldLabelBitmap = nullptr;
    HGDIOBJ oldLabelFont = nullptr;
    SIZE label{};
    COLORREF oldBk = 0;
    COLORREF oldText = 0;
    if ((m_drawnOptions & kLabel) && m_drawnLabel && m_drawnLabel[0]) {
        const int length = static_cast<int>(std::strlen(m_drawnLabel.get()));
        labelDc = CreateCompatibleDC(dc);
        oldLabelFont = SelectObject(labelDc, GetSmallFont() ? GetSmallFont() : GetStockObject(SYSTEM_FONT));
        GetTextExtentPoint32(labelDc, m_drawnLabel.get(), length, &label);
        labelBitmap = CreateBitmap(label.cx, label.cy, 1, 1, nullptr);
        oldLabelBitmap = SelectObject(labelDc, labelBitmap);
        SetTextColor(labelDc, RGB(0, 0, 0));
        SetBkColor(labelDc, RGB(255, 255, 255));
        SetBkMode(labelDc, OPAQUE);
        SetTextAlign(labelDc, TA_LEFT | TA_TOP);
        TextOut(labelDc, 0, 0, m_drawnLabel.get(), length);
        if (YAxisPointsUp(dc)) {
            SetMapMode(labelDc, MM_ANISOTROPIC);
            SetViewportExtEx(labelDc, 1, -1, nullptr);
            SetViewportOrgEx(labelDc, 0, label.cy, nullptr);
        }
        oldBk = SetBkColor(dc, colour);
        oldText = SetTextColor(dc, RGB(0, 0, 0));
    }

    if (m_drawnOptions & kLine)
        DrawLine(dc, labelDc, label);
    if (m_drawnOptions & kBearingLine) {
        // The direction from B to A continued beyond A off the screen; straight up when they coincide.
        const int dx = p1.x - p2.x;
        const int dy = p1.y - p2.y;
        const int m = std::max(std::abs(dx), std::abs(dy));
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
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

    if (labelDc) {
        SetBkColor(dc, oldBk);
        SetTextColor(dc, oldText);
        SelectObject(labelDc, oldLabelBitmap);
        SelectObject(labelDc, oldLabelFont);
        DeleteDC(labelDc);
        DeleteObject(labelBitmap);
    }
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void TRubberBand::DrawLine(HDC dc, HDC labelDc, SIZE label) {
    m_owner.ProjectLine(m_drawnPoint, m_drawnB, m_linePoints, m_linePartSizes);
    const POINT* part = m_linePoints.data();
    for (int size : m_linePartSizes) {
        if (size != 2 || !labelDc) {
            Polyline(dc, part, size);
            part += size;
            continue;
        }
        const int mx = (part[0].x + part[1].x) / 2;
        const int my = (part[0].y + part[1].y) / 2;
        const int hx = (label.cx + 1) / 2;
        const int hy = (label.cy + 1) / 2;
        const RECT box{mx - hx - kLabelGapPx, my - hy - kLabelGapPx, mx + hx + kLabelGapPx,
                       my + hy + kLabelGapPx};
        HRGN saved = CreateRectRgn(0, 0, 0, 0);
        const bool hadClip = GetClipRgn(dc, saved) == 1;
        ExcludeClipRect(dc, box.left, box.top, box.right, box.bottom);
        Polyline(dc, part, size);
        SelectClipRgn(dc, hadClip ? saved : nullptr);
        DeleteObject(saved);
        BitBlt(dc, mx - hx, my - hy, label.cx, label.cy, labelDc, 0, 0, SRCINVERT);
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        part += size;
    }
}
