// A whole chart frame drawn on engine calls alone, as the map painter draws its chart layer:
// an 8-bit bitmap with the centre-origin, y-up mapping, the background in chart colour 16,
// every object of the view's query through one drawing context, then the frame's labels placed
// and written. For the label placement's tests and benchmarks, which look at the labels a
// frame hands in and places; whole frames of the system are the map painter's.
#pragma once

#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/map/Map.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/LabelPlacement.h"
#include "engine/pres/MapContext.h"
#include "tests/platform/win32/gdi/GdiFixture.h"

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

class LabelFrame {
public:
    LabelFrame(HPALETTE palette, int width, int height) : m_surface(width, height) {
        if (palette)
            m_oldPalette = SelectPalette(dc(), palette, TRUE);
        SetMapMode(dc(), MM_ANISOTROPIC);
        SetViewportExtEx(dc(), 1, -1, nullptr);
        SetViewportOrgEx(dc(), (width + 1) / 2, (height + 1) / 2, nullptr);
        SetWindowExtEx(dc(), 1, 1, nullptr);
    }
    ~LabelFrame() {
        if (m_oldPalette)
            SelectPalette(dc(), m_oldPalette, TRUE);
    }
    LabelFrame(const LabelFrame&) = delete;
    LabelFrame& operator=(const LabelFrame&) = delete;

    bool Draw(TPv50Db& db, const TFrameView& view) {
        const long pixelsPerMetre = 3780; // 96 dpi
        const long halfXmm = width() * 1000 / pixelsPerMetre / 2 + 1, halfYmm = height() * 1000 / pixelsPerMetre / 2 + 1;
        m_map.reset(Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), view.scale, view.centre, halfXmm,
                                halfYmm, pixelsPerMetre, pixelsPerMetre, nullptr));
        if (!m_map)
            return false;
        const int hx = (width() + 1) / 2, hy = (height() + 1) / 2;
        HGDIOBJ oldPen = SelectObject(dc(), GetStockObject(NULL_PEN));
        HBRUSH background = CreateSolidBrush(Sp57Color(16));
        HGDIOBJ oldBrush = SelectObject(dc(), background);
        Rectangle(dc(), -hx - 1, -hy - 1, hx + 2, hy + 2);
        SelectObject(dc(), oldBrush);
        SelectObject(dc(), oldPen);
        DeleteObject(background);

        // The frame in centre-origin, y-up pixels.
        const RECT v{-hx, -(height() - hy), width() - hx, hy};
        const RECT grown{v.left - 10, v.top - 10, v.right + 10, v.bottom + 10};
        GeoRect g = GeoRect::wholeWorld(), a = GeoRect::wholeWorld();
        m_map->planeRectsToGeo(&v, &g, 1);
        m_map->planeRectsToGeo(&grown, &a, 1);
        int exponent = 0;
        std::frexp(static_cast<double>(db.getScale(view.level)) / static_cast<double>(view.scale), &exponent);
        TMapContext context(dc(), m_map.get(), a, exponent - 1, view.fullDetail ? kDetailsFull : 0, kPresNormal);
        TChartQueryFormula formula;
        formula.Contents = static_cast<std::int32_t>(view.contents);
        TGdbQuery query(db);
        query.open(g, view.level, &formula);
        while (TGdbObject* object = query.next())
            context.Draw(object);
        query.close();
        pendingLabels = context.labels();
        context.drawLabels();
        labels = context.labels().placed();
        return true;
    }

    HDC dc() const { return m_surface.dc(); }
    Geo::TMap* map() const { return m_map.get(); }
    int width() const { return m_surface.Width(); }
    int height() const { return m_surface.Height(); }
    // Device pixel (column, row) of a geographic point, or false when off the frame.
    bool PixelOf(const GeoPoint& p, int& column, int& row) const {
        POINT plane;
        if (!m_map->geoToPlane(&p, &plane, 1))
            return false;
        column = plane.x + (width() + 1) / 2;
        row = (height() + 1) / 2 - plane.y;
        return column >= 0 && row >= 0 && column < width() && row < height();
    }
    std::uint8_t At(int column, int row) const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_surface.bitmap(), HandleKind::Bitmap);
        return object->GetSurface().Row(row)[column];
    }
    std::vector<std::uint8_t> Pixels() const { return m_surface.Pixels(); }
    // The frame's box in frame pixels (y down from the centre), as the placement sees it.
    TLabelBox FrameBox() const {
        return {-(width() + 1) / 2, -(height() + 1) / 2, width() - (width() + 1) / 2, height() - (height() + 1) / 2};
    }

    // The labels of the last frame, placed (frame pixels, y down from the centre), and as the
    // rules handed them in before placement.
    std::vector<TPlacedLabel> labels;
    TLabelPlacement pendingLabels;

private:
    MemorySurface m_surface;
    HPALETTE m_oldPalette = nullptr;
    std::unique_ptr<Geo::TMap> m_map;
};
