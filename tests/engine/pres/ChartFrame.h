// A chart frame drawn as the map painter draws one, without the window: a memory bitmap of
// the frame's size with the centre-origin, y-up mapping, the background in chart colour 16,
// then every object of the chart query drawn through a TMapContext, then the frame's labels
// placed and written. The query, the drawing and the labels are timed apart. Header-only, for the rendering tests and the benchmarks.
#pragma once

#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/map/Map.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/windows.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

struct TFrameView {
    GeoPoint centre;
    long scale;
    int level;
    std::uint32_t contents = 3; // Standard
    bool fullDetail = false;
};

// The painter's depth limits per chart level (metres).
inline const double* FrameDepthLimits(int level) {
    static const double kLimits[8][4] = {{20, 100, 200, 500}, {20, 100, 200, 500}, {5, 10, 20, 30}, {5, 10, 20, 30},
                                         {5, 10, 20, 30},     {5, 10, 15, 20},     {2, 5, 10, 20},  {2, 5, 10, 20}};
    return kLimits[level < 0 ? 0 : level > 7 ? 7 : level];
}

class TChartFrame {
public:
    TChartFrame(int width, int height, HPALETTE palette) : m_width(width), m_height(height) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, 8, nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        if (palette)
            m_oldPalette = SelectPalette(m_dc, palette, TRUE);
        SetMapMode(m_dc, MM_ANISOTROPIC);
        SetViewportExtEx(m_dc, 1, -1, nullptr);
        SetViewportOrgEx(m_dc, (width + 1) / 2, (height + 1) / 2, nullptr);
        SetWindowExtEx(m_dc, 1, 1, nullptr);
    }
    ~TChartFrame() {
        if (m_oldPalette)
            SelectPalette(m_dc, m_oldPalette, TRUE);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    TChartFrame(const TChartFrame&) = delete;
    TChartFrame& operator=(const TChartFrame&) = delete;

    // Draws one frame; returns false when the map cannot be made. classes limits the query.
    bool Draw(TPv50Db& db, const TFrameView& view, const std::vector<std::uint32_t>& classes = {}) {
        const long pixelsPerMetre = 3780; // 96 dpi
        const long halfXmm = m_width * 1000 / pixelsPerMetre / 2 + 1, halfYmm = m_height * 1000 / pixelsPerMetre / 2 + 1;
        m_map.reset(Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), view.scale, view.centre, halfXmm,
                                halfYmm, pixelsPerMetre, pixelsPerMetre, nullptr));
        if (!m_map)
            return false;
        const int hx = (m_width + 1) / 2, hy = (m_height + 1) / 2;
        HGDIOBJ oldPen = SelectObject(m_dc, GetStockObject(NULL_PEN));
        HBRUSH background = CreateSolidBrush(Sp57Color(16));
        HGDIOBJ oldBrush = SelectObject(m_dc, background);
        Rectangle(m_dc, -hx - 1, -hy - 1, hx + 2, hy + 2);
        SelectObject(m_dc, oldBrush);
        SelectObject(m_dc, oldPen);
        DeleteObject(background);

        const RECT v{-hx, -(m_height - hy), m_width - hx, hy};
        const RECT grown{v.left - 10, v.top - 10, v.right + 10, v.bottom + 10};
        GeoRect g = GeoRect::wholeWorld(), a = GeoRect::wholeWorld();
        m_map->planeRectsToGeo(&v, &g, 1);
        m_map->planeRectsToGeo(&grown, &a, 1);
        const double ratio = static_cast<double>(db.getScale(view.level)) / static_cast<double>(view.scale);
        int exponent = 0;
        std::frexp(ratio, &exponent);
        TMapContext context(m_dc, m_map.get(), a, exponent - 1, view.fullDetail ? kDetailsFull : 0, kPresNormal);
        context.setDepthTable(4, FrameDepthLimits(view.level));
        TChartQueryFormula formula;
        formula.Contents = static_cast<std::int32_t>(view.contents);
        formula.ClassCount = static_cast<std::int32_t>(classes.size());
        formula.Classes = classes.empty() ? nullptr : classes.data();
        TGdbQuery query(db);
        using Clock = std::chrono::steady_clock;
        queryNs = drawNs = labelsNs = 0;
        objects = 0;
        auto t = Clock::now();
        query.open(g, view.level, &formula);
        for (;;) {
            TGdbObject* object = query.next();
            const auto q = Clock::now();
            queryNs += (q - t).count();
            if (!object)
                break;
            context.Draw(object);
            ++objects;
            t = Clock::now();
            drawNs += (t - q).count();
        }
        query.close();
        if (keepPendingLabels)
            pendingLabels = context.labels();
        t = Clock::now();
        context.drawLabels();
        labelsNs = (Clock::now() - t).count();
        labels = context.labels().placed();
        labelsLeftOut = context.labels().leftOut();
        return true;
    }

    HDC dc() const { return m_dc; }
    Geo::TMap* map() const { return m_map.get(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Device pixel (column, row) of a geographic point, or false when off the frame.
    bool PixelOf(const GeoPoint& p, int& column, int& row) const {
        POINT plane;
        if (!m_map->geoToPlane(&p, &plane, 1))
            return false;
        column = plane.x + (m_width + 1) / 2;
        row = (m_height + 1) / 2 - plane.y;
        return column >= 0 && row >= 0 && column < m_width && row < m_height;
    }
    std::uint8_t At(int column, int row) const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_bitmap, HandleKind::Bitmap);
        return object->GetSurface().Row(row)[column];
    }
    std::vector<std::uint8_t> Pixels() const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_bitmap, HandleKind::Bitmap);
        Surface s = object->GetSurface();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(m_width) * m_height);
        for (int y = 0; y < m_height; ++y)
            std::copy(s.Row(y), s.Row(y) + m_width, out.begin() + static_cast<std::ptrdiff_t>(y) * m_width);
        return out;
    }

    long long queryNs = 0;
    long long drawNs = 0;
    long long labelsNs = 0;
    int objects = 0;
    // The labels of the last frame, in frame pixels (y down from the centre).
    std::vector<TPlacedLabel> labels;
    int labelsLeftOut = 0;
    // When set, the last frame's labels and symbols as the rules handed them in, before
    // placement (for measuring the placement alone).
    bool keepPendingLabels = false;
    TLabelPlacement pendingLabels;
    // The frame's box in frame pixels, as the placement sees it.
    TLabelBox FrameBox() const {
        return {-(m_width + 1) / 2, -(m_height + 1) / 2, m_width - (m_width + 1) / 2, m_height - (m_height + 1) / 2};
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
    HPALETTE m_oldPalette = nullptr;
    std::unique_ptr<Geo::TMap> m_map;
};
