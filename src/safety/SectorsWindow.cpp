/*
 * Draws bearings as columns of a strip from state that the setters store. A setter invalidates the
 * window when the picture changes, and Paint then redraws everything from the members. It selects
 * the font, pen, palette and text alignment once, and DrawBand and DrawScale rely on them. InView
 * decides whether a tick or mark is drawn, and ColumnOf decides where.
 */
#include "src/safety/SectorsWindow.h"

#include "engine/geo/Angles.h"
#include "engine/pres/ColorsMap.h"
#include "platform/owl/DC.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/PaletteManager.h"

#include <cstdio>

namespace {

constexpr int kMinIntervalPx = 3; // a danger one bearing wide still shows
constexpr int kTickPx = 4;
constexpr int kMarkerHalfPx = 3;
constexpr int kMarkerPx = 6;
constexpr std::uint32_t kNrmPer90Deg = 0x40000000u;

SIZE LetterSize(HDC dc) {
    SIZE size{};
    GetTextExtentPoint32(dc, "H", 1, &size);
    return size;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TSectorsWindow, TWindow)
EV_WM_SIZE, EV_WM_WINDOWPOSCHANGING, EV_WM_RBUTTONDOWN, END_RESPONSE_TABLE;

TSectorsWindow::TSectorsWindow(TWindow* parent) : TWindow(parent) {
    Attr.Style = 0x56000080;
    Attr.ExStyle = 0x20008;
    Attr.X = 100;
    Attr.Y = 100;
    Attr.W = 20;
    Attr.H = 10;
}

TSectorsWindow::~TSectorsWindow() {
    m_dangerCover.clear();
}

const char* TSectorsWindow::GetClassName() {
    return "TSectorsWindow";
}

void TSectorsWindow::GetWindowClass(WNDCLASS& windowClass) {
    // The base fills the structure first, so it cannot overwrite the null brush set after it.
    TWindow::GetWindowClass(windowClass);
    windowClass.hbrBackground = nullptr; // Paint covers the whole client area
}

void TSectorsWindow::SetupWindow() {
    TWindow::SetupWindow();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetSmallFont()), 0);
}

void TSectorsWindow::CleanupWindow() {
    TWindow::CleanupWindow();
}

// Unsigned arithmetic lets the view wrap past 180 degrees: course 0x70000000 with span 0x80000000
// gives from 0x30000000 and to 0xB0000000, which is negative as a signed value. The span is taken
// before from is overwritten, and adding it back keeps it exact even when it is odd.
void TSectorsWindow::CentreOnCourse(std::int32_t& from, std::int32_t& to) const {
    const std::uint32_t span = static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from);
    from = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_course) - (span >> 1));
    to = static_cast<std::int32_t>(static_cast<std::uint32_t>(from) + span);
}

void TSectorsWindow::SetCourse(std::int32_t course) {
    if (course == m_course)
        return;
    m_course = course;
    // With course-up the whole view moves along; otherwise only the course marker does.
    if (m_courseUp)
        CentreOnCourse(m_viewFrom, m_viewTo);
    Invalidate(true);
}

void TSectorsWindow::SetCourseUp(bool courseUp) {
    if ((m_courseUp != 0) == courseUp)
        return;
    m_courseUp = courseUp ? 1 : 0;
    // The flag must be set before this call, which reads it. Switching on recentres the view;
    // switching off leaves the range as it is, so SetRange returns without a repaint.
    SetRange(m_viewFrom, m_viewTo);
}

void TSectorsWindow::SetRange(std::int32_t from, std::int32_t to) {
    // While course-up, only the distance between from and to counts; their position is replaced.
    if (m_courseUp)
        CentreOnCourse(from, to);
    if (from == m_viewFrom && to == m_viewTo)
        return;
    m_viewFrom = from;
    m_viewTo = to;
    Invalidate(true);
}

void TSectorsWindow::SetSector(int index, bool enabled, std::int32_t bearing) {
    if (index < 0 || index >= kSectorMarks)
        return;
    const std::uint32_t flag = enabled ? 1 : 0;
    if (m_sectorEnabled[index] == flag && m_sectorBearings[index] == bearing)
        return;
    m_sectorEnabled[index] = flag;
    m_sectorBearings[index] = bearing;
    Invalidate(true);
}

void TSectorsWindow::SetDangerCover(const GeoCover& cover) {
    // Unlike the other setters this one does not compare with the old value, so each call
    // repaints.
    m_dangerCover.copy(cover);
    Invalidate(true);
}

void TSectorsWindow::SetSectorsValid(bool valid) {
    if (valid == m_sectorsValid)
        return;
    m_sectorsValid = valid;
    Invalidate(true);
}

void TSectorsWindow::SetHasPosition(bool hasPosition) {
    if (hasPosition == m_hasPosition)
        return;
    m_hasPosition = hasPosition;
    Invalidate(true);
}

// For a 180 degree span, 360 pixels and an "H" 7 pixels wide, four letters cover 28 pixels or
// about 14 degrees, so the step is 15. Each step divides 360, which keeps the ticks evenly spaced
// across north.
int TSectorsWindow::TickStep(std::uint32_t span, int width, int charWidth) {
    const std::uint32_t covered =
        dwMulDiv(span, static_cast<std::uint32_t>(4 * charWidth), static_cast<std::uint32_t>(width));
    const std::uint32_t degrees = dwMulDiv(covered, 90, kNrmPer90Deg);
    for (int step : kTickSteps)
        if (static_cast<std::uint32_t>(step) >= degrees)
            return step;
    return 90;
}

bool TSectorsWindow::InView(std::int32_t bearing) const {
    // Bearings stand in for longitudes; the latitude range -1 to 1 around 0 leaves the longitude
    // alone to decide.
    const GeoRect view{{m_viewFrom, -1}, {m_viewTo, 1}};
    return GeoPoint{bearing, 0} & view;
}

// From 0xC0000000 with span 0x80000000 and width 200, bearing 0 lands at left + 100. A bearing
// just before the view's start wraps to a huge offset, so callers must test or clip to the view
// first.
int TSectorsWindow::ColumnOf(std::int32_t bearing, int left, int width) const {
    const std::uint32_t span = Span();
    // An empty view would otherwise divide by zero.
    if (span == 0)
        return left;
    const std::uint32_t offset = static_cast<std::uint32_t>(bearing) - static_cast<std::uint32_t>(m_viewFrom);
    return left + static_cast<int>(dwMulDiv(offset, static_cast<std::uint32_t>(width), span));
}

void TSectorsWindow::EvSize(UINT, const TSize&) {
    DefaultProcessing();
    Invalidate(true);
}

void TSectorsWindow::EvWindowPosChanging(WINDOWPOS& windowPos) {
    if ((windowPos.flags & SWP_NOSIZE) == 0) {
        TClientDC dc(GetHandle());
        HGDIOBJ old = SelectObject(dc, GetSmallFont());
        // The scale strip takes the letter height plus 5, which leaves 10 pixels for the band and
        // any window border.
        const int least = LetterSize(dc).cy + 15;
        SelectObject(dc, old);
        if (windowPos.cy < least)
            windowPos.cy = least;
    }
    DefaultProcessing();
}

// Ends the click here: without DefaultProcessing the message gets no default handling.
void TSectorsWindow::EvRButtonDown(UINT, const TPoint&) {}

void TSectorsWindow::DrawBand(HDC dc, const RECT& band, int width) const {
    // Without a valid search the band takes the neutral face colour, so unsearched bearings do not
    // look free of danger.
    if (!m_sectorsValid) {
        FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    HBRUSH water = CreateSolidBrush(Sp57Color(kFreeChartColour));
    FillRect(dc, &band, water);
    DeleteObject(water);
    if (Span() == 0)
        return;
    HBRUSH danger = CreateSolidBrush(Sp57Color(kDangerChartColour));
    // Clipping to the view first keeps each interval's ends within the range ColumnOf can map.
    GeoCover inView = GeoRect{{m_viewFrom, -1}, {m_viewTo, 1}} * m_dangerCover;
    for (const GeoRect& interval : inView) {
        int x1 = ColumnOf(interval.min.lon, band.left, width);
        int x2 = ColumnOf(interval.max.lon, band.left, width);
        // One column, x1 = x2 = 50, grows to 49 to 51, three pixels; two columns grow to four. The
        // fill's right edge is x2 + 1 because FillRect leaves that column out.
        if (x2 - x1 + 1 < kMinIntervalPx) {
            --x1;
            ++x2;
        }
        const RECT fill{x1, band.top, x2 + 1, band.bottom};
        FillRect(dc, &fill, danger);
    }
    inView.clear();
    DeleteObject(danger);
}

void TSectorsWindow::DrawScale(HDC dc, const RECT& strip, int width, SIZE charSize) const {
    FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    const int step = TickStep(Span(), width, charSize.cx);
    // Counts from north rather than from the view's edge, so ticks stay on round degrees as the
    // view turns.
    for (int degrees = 0; degrees < 360; degrees += step) {
        const std::int32_t bearing = deg2nrm(degrees);
        if (!InView(bearing))
            continue;
        const int x = ColumnOf(bearing, strip.left, width);
        MoveToEx(dc, x, strip.top, nullptr);
        LineTo(dc, x, strip.top + kTickPx);
        // Labels are centred on their tick by the alignment set in Paint; near the ends they would
        // be cut off, so only the tick is drawn.
        if (x < strip.left + 2 * charSize.cx || x > strip.right - 2 * charSize.cx)
            continue;
        char label[8];
        const int length = std::snprintf(label, sizeof label, "%d", degrees);
        TextOutA(dc, x, strip.top + kTickPx + 1, label, length);
    }
    if (InView(m_course)) {
        const int x = ColumnOf(m_course, strip.left, width);
        const POINT marker[3] = {{x, strip.top},
                                 {x + kMarkerHalfPx, strip.top + kMarkerPx},
                                 {x - kMarkerHalfPx, strip.top + kMarkerPx}};
        HBRUSH text = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ old = SelectObject(dc, text);
        Polygon(dc, marker, 3);
        SelectObject(dc, old);
        DeleteObject(text);
    }
}

void TSectorsWindow::Paint(TDC& paintDc, bool, TRect&) {
    HDC dc = paintDc;
    HGDIOBJ oldFont = SelectObject(dc, GetSmallFont());
    const SIZE letter = LetterSize(dc);
    const TRect client = GetClientRect();
    const int width = client.Width();
    const int stripHeight = letter.cy + 5;
    const RECT band{client.left, client.top, client.right, client.bottom - stripHeight};
    const RECT strip{client.left, client.bottom - stripHeight, client.right, client.bottom};

    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The hollow brush lets the frame drawn by Rectangle outline the band without covering the
    // dangers beneath.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HPALETTE oldPalette = nullptr;
    if (HPALETTE palette = GetApplicationPalette()) {
        oldPalette = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }

    if (!m_hasPosition) {
        RECT all = client;
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        DrawTextA(dc, "NO POSITION", -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        DrawBand(dc, band, width);
        for (int i = 0; i < kSectorMarks; ++i) {
            if (!m_sectorEnabled[i] || !InView(m_sectorBearings[i]))
                continue;
            const int x = ColumnOf(m_sectorBearings[i], band.left, width);
            // The first point is repeated because Polyline does not close the triangle.
            const POINT mark[4] = {
                {x, band.top + 4}, {x + 2, band.top}, {x - 2, band.top}, {x, band.top + 4}};
            Polyline(dc, mark, 4);
        }
        Rectangle(dc, band.left, band.top, band.right, band.bottom);
        DrawScale(dc, strip, width, letter);
    }

    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SetTextAlign(dc, oldAlign);
    if (oldPalette != nullptr)
        SelectPalette(dc, oldPalette, FALSE);
    // The old objects go back into the device context before the pen is deleted, since GDI objects
    // must not be deleted while selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldFont);
}
