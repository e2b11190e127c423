/*
 * Draws a line geometry with a repeating sequence of dashes and texts over an optional plain base
 * line. prComplexLine sets the raster mode, strokes the base first so that the elements lie on
 * top, then hands each outline to one Walker. The Walker steps through the segments, using up the
 * current element's remaining length and moving to the next element when it reaches zero. Its
 * position in the sequence carries over corners and from one outline to the next.
 */
#include "engine/pres/StyledLine.h"

#include "engine/map/MapObject.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "engine/pres/Outline.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Walker {
    TMapContext* context;
    HDC dc;
    const TComplexLine& line;
    int element = 0;
    double left = 0; // pixels left of the current element
    double phase = 0; // distance along the line, for the dash mask

    // A text 30 pixels wide with a gap of 4 takes 38 pixels. Line elements count as at least 1
    // pixel, so they always move the walk forward; a null text takes none.
    double ElementLength(const TStyledLine& e) {
        if (e.kind() == TStyledLine::kText) {
            if (!e.text())
                return 0;
            // The length byte can only shorten the text. strlen still reads to the terminator, so
            // the text must have one.
            const std::string text(e.text(), std::min<std::size_t>(e.textLength(), std::strlen(e.text())));
            return GD_TextExtent(kGdRemarkFont, text.c_str()).cx + 2.0 * e.textGap();
        }
        return std::max<int>(e.length(), 1);
    }

    void Next() {
        element = (element + 1) % line.count;
        left = ElementLength(line.elements[element]);
    }

    static POINT At(POINT a, POINT b, double t) {
        return {static_cast<LONG>(std::lround(a.x + (b.x - a.x) * t)), static_cast<LONG>(std::lround(a.y + (b.y - a.y) * t))};
    }

    // Draws the stretch from a to b, lengthPx long, starting at phase in the dash cycle. With mask
    // 0x00FF and phase 12, the first 4 pixels are blank, the next 8 drawn, then 8 blank.
    void DrawLinePiece(const TStyledLine& e, POINT a, POINT b, double lengthPx) {
        HGDIOBJ old = SelectObject(dc, context->pen(e.colour(), std::max<int>(e.width(), 1)));
        const std::uint16_t mask = e.pattern();
        if (mask == 0 || mask == 0xFFFF) {
            MoveToEx(dc, a.x, a.y, nullptr);
            LineTo(dc, b.x, b.y);
        } else {
            // Runs of the 16-pixel dash cycle.
            double d = 0;
            while (d < lengthPx) {
                const int bit = static_cast<int>(std::fmod(phase + d, 16.0));
                const bool on = (mask >> bit) & 1;
                int end = bit + 1;
                // A run stops at the end of the cycle, so one that continues into bit 0 is drawn
                // as two strokes that meet.
                while (end < 16 && (((mask >> end) & 1) != 0) == on)
                    ++end;
                // Subtracting the unrounded position ends the run exactly on a bit boundary even
                // when the phase has a fraction.
                const double next = std::min(lengthPx, d + (end - std::fmod(phase + d, 16.0)));
                if (on) {
                    const POINT p = At(a, b, d / lengthPx), q = At(a, b, next / lengthPx);
                    MoveToEx(dc, p.x, p.y, nullptr);
                    LineTo(dc, q.x, q.y);
                }
                d = next;
            }
        }
        SelectObject(dc, old);
    }

    void DrawText(const TStyledLine& e, POINT centre) {
        if (context->isXor() || !e.text())
            return;
        const std::string text(e.text(), std::min<std::size_t>(e.textLength(), std::strlen(e.text())));
        HGDIOBJ old = SelectObject(dc, GD_GetFont(kGdRemarkFont));
        SetTextColor(dc, context->colour(e.colour()));
        const int bk = SetBkMode(dc, TRANSPARENT);
        const UINT align = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        TEXTMETRICA m{};
        GetTextMetrics(dc, &m);
        TextOut(dc, centre.x, centre.y - (m.tmAscent - m.tmDescent) / 2, text.c_str(), static_cast<int>(text.size()));
        SetTextAlign(dc, align);
        SetBkMode(dc, bk);
        SelectObject(dc, old);
    }

    // Lays the elements along one polyline; a text goes where its span starts, centred on it.
    void Walk(std::span<const POINT> points) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            const POINT a = points[i - 1], b = points[i];
            const double segment = std::hypot(double(b.x - a.x), double(b.y - a.y));
            double done = 0;
            int empty = 0; // elements in a row that took no length: all empty ends the walk
            // Two equal points give a segment of 0 and skip this loop, so the divisions by segment
            // below never see zero.
            while (done < segment) {
                if (empty > line.count)
                    return;
                const TStyledLine& e = line.elements[element];
                const double piece = std::min(left, segment - done);
                // A text is drawn only if it has just begun and fits whole into the rest of this
                // segment; otherwise its span stays blank but still uses up length. With a
                // 20-pixel line and a 38-pixel text on a 50-pixel segment, the text finds 30
                // pixels left and is skipped, and its last 8 pixels fall on the next segment.
                if (e.kind() == TStyledLine::kLine && piece > 0)
                    DrawLinePiece(e, At(a, b, done / segment), At(a, b, (done + piece) / segment), piece);
                else if (e.kind() == TStyledLine::kText && left == ElementLength(e) && left > 0 &&
                         segment - done >= left)
                    DrawText(e, At(a, b, (done + left / 2) / segment));
                empty = piece > 0 ? 0 : empty + 1;
                done += piece;
                left -= piece;
                phase += piece;
                // The piece is never longer than left, so left reaches exactly zero when an
                // element is used up.
                if (left <= 0)
                    Next();
            }
        }
    }
};

} // namespace

void prComplexLine(TMapContext* context, const TComplexLine& line, Geo::MapObject* geometry) {
    if (!context || !geometry || geometry->type() != Geo::MapObject::Line)
        return;
    HDC dc = context->getDC();
    const int oldRop = SetROP2(dc, context->isXor() ? R2_XORPEN : R2_COPYPEN);
    if (line.base && line.base->kind() == TStyledLine::kLine) {
        HGDIOBJ old = SelectObject(dc, context->pen(line.base->colour(), std::max<int>(line.base->width(), 1)));
        DrawOutline(dc, *geometry);
        SelectObject(dc, old);
    }
    // The count test also keeps the modulo in Next from dividing by zero.
    if (line.elements && line.count > 0) {
        Walker walker{context, dc, line};
        // Must be set before the walk: with left still 0, the first step would pass over element
        // 0.
        walker.left = walker.ElementLength(line.elements[0]);
        ForEachOutline(*geometry, [&walker](std::span<const POINT> points) { walker.Walk(points); });
    }
    SetROP2(dc, oldRop);
}
