/*
 * Draws a chart frame from the background upwards and reports whether it was completed. The view's
 * device rectangle becomes plane and then geographic rectangles, which steer the chart query and
 * the context shared by the chart and its overlays; the routes get a context of their own. Another
 * party raises the abort bit, and an aborted frame falls through the remaining blocks to the
 * common clean-up at the end. The engine map must already be in core, made to the size the helpers
 * here work out.
 */
#include "src/zev/MapFrame.h"

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/gdb/GeoDb.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/MapContext.h"
#include "platform/owl/DC.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/PaletteManager.h"
#include "src/log/LogBookLayers.h"
#include "src/mob/GeoDataQuery.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoObject.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDrawing.h"
#include "src/tides/TidePorts.h"
#include "src/zev/MapCompass.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using FrameClock = std::chrono::steady_clock;

long long NsSince(FrameClock::time_point start) {
    return (FrameClock::now() - start).count();
}

// The word carries other flags too, so only the abort bit is tested.
bool Aborted(const std::atomic<std::uint32_t>& flags) {
    return (flags.load(std::memory_order_acquire) & MapFrameFlags::Abort) != 0;
}

// Navigation lines: recommended tracks, navigation lines and leading lines, in this order.
constexpr std::uint32_t kNavLineClasses[] = {98, 125, 114};

} // namespace

const double* MapDepthLimits(int level) {
    static const double kLimits[8][4] = {{20, 100, 200, 500}, {20, 100, 200, 500}, {5, 10, 20, 30},
                                         {5, 10, 20, 30},     {5, 10, 20, 30},     {5, 10, 15, 20},
                                         {2, 5, 10, 20},      {2, 5, 10, 20}};
    // A level outside 0 to 7 takes the nearest row: -1 reads row 0 and 9 reads row 7.
    return kLimits[std::clamp(level, 0, 7)];
}

int MapZoom(double numerator, double denominator) {
    int exponent = 0;
    std::frexp(numerator / denominator, &exponent);
    // frexp gives a mantissa from 0.5 up to but not including 1, so its exponent is one too high
    // for the floor: a ratio of 4 is 0.5 times 2 to the 3rd and gives 2, while 0.75 gives -1. The
    // ratio must be positive and finite.
    return exponent - 1;
}

POINT MapFrameSizeMM(int width, int height, const POINT& pixelsPerMetre) {
    const double widthMm = width * 1000.0 / pixelsPerMetre.x;
    const double heightMm = height * 1000.0 / pixelsPerMetre.y;
    // At 4000 pixels per metre, 800 x 600 pixels are 200 x 150 mm, so both sides become 250 mm.
    const auto diagonal = static_cast<LONG>(std::lround(std::hypot(widthMm, heightMm)));
    return {diagonal, diagonal};
}

Geo::TMap* NewMapFrameMap(TMapWindowCore& core, const POINT& sizeMM, const POINT& pixelsPerMetre) {
    // Being static, the projection is registered once, on the first call.
    static const Geo::EProjection projection = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
    return Geo::newMap(projection, std::lround(core.Scale), core.Centre, sizeMM.x / 2, sizeMM.y / 2,
                       pixelsPerMetre.x, pixelsPerMetre.y, &core);
}

// The query is given back in every case, and each object's reference too, when a mariner
// object throws while it is drawn (the frame catches and goes on). The GUI thread aborts the
// frame while it may hold a set in an editing bracket: the query's waits ask for the abort.
void TMapFrameLayers::DrawMarinerObjects(TMapContext& context, const GeoRect& view, std::int32_t scale,
                                         const std::atomic<std::uint32_t>& flags) {
    TGeoDatabase* db = g_marinerDb;
    if (!db)
        return;
    const auto closeQuery = [db](TGeoDataQuery* query) { db->CloseQuery(query); };
    const std::unique_ptr<TGeoDataQuery, decltype(closeQuery)> query(db->OpenQuery(), closeQuery);
    if (!query)
        return;
    // Set before Open so that the test is in place for Open as well as for Next. It holds flags by
    // reference, so the caller's flags must outlive the query.
    query->SetStopTest([&flags] { return Aborted(flags); });
    GeoCover cover(view);
    if (!query->Open(&cover, scale, 0, 0, -1, -1, nullptr))
        return;
    const auto release = [](TGeoObject* object) { object->Release(); };
    // An abort ends the loop like the end of the set does: Next is not called, so no object is
    // taken that would need releasing.
    while (TGeoObject* next = Aborted(flags) ? nullptr : query->Next()) {
        const std::unique_ptr<TGeoObject, decltype(release)> object(next, release);
        object->Draw(context);
    }
    query->Close();
}
void TMapFrameLayers::DrawLogbookTrack(TMapContext& context) {
    DrawLogbookLayer(context);
}
// The leading :: picks the free function; without it this method would call itself.
void TMapFrameLayers::DrawPlaybackMarker(TMapContext& context) {
    ::DrawPlaybackMarker(context);
}
void TMapFrameLayers::DrawTideStations(TMapContext& context) {
    DrawTidePorts(context);
}
void TMapFrameLayers::DrawRoutes(TMapContext& context, const GeoRect& view, int level,
                                 const std::atomic<std::uint32_t>& flags) {
    if (g_routeDb)
        DrawRouteLayer(*g_routeDb, context, view, level, RouteContexts, [&flags] { return Aborted(flags); });
}

bool TMapFrame::Draw(TMapWindowCore& core, HDC dc, const TMapFrameTarget& target,
                     const std::atomic<std::uint32_t>& flags) {
    // Cleared before the map is checked, so a frame without a map reports zeros and not the times
    // of the frame before.
    Times = {};
    Geo::TMap* map = core.Map.get();
    if (!map)
        return false;
    HPALETTE palette = GetApplicationPalette();
    HPALETTE oldPalette = palette ? SelectPalette(dc, palette, TRUE) : nullptr;
    const TRect& client = target.ClientRect;
    const POINT c{(client.left + client.right + 1) >> 1, (client.top + client.bottom + 1) >> 1};
    // With y up, top holds the lower edge: a client of 800 x 600 at (0, 0) has its centre at (400,
    // 300) and gives v = {-400, -300, 400, 300}.
    const RECT v{client.left - c.x, c.y - client.bottom, client.right - c.x, c.y - client.top};

    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH background = CreateSolidBrush(Sp57Color(16));
    HGDIOBJ oldBrush = SelectObject(dc, background);
    // A null pen leaves the right and bottom edge out: one more on each side covers the bitmap.
    Rectangle(dc, -target.HalfSize.x - 1, -target.HalfSize.y - 1, target.HalfSize.x + 2,
              target.HalfSize.y + 2);
    // The old brush goes back before the delete, as GDI cannot delete a brush that is still
    // selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(background);

    bool finished = false;
    if (!Aborted(flags)) {
        // The chart query uses the view itself, while the drawing contexts get an area 10 pixels
        // larger on every side.
        RECT planeView = v, planeArea{v.left - 10, v.top - 10, v.right + 10, v.bottom + 10};
        core.DeviceRectToMap(&planeView, &planeView, 1);
        core.DeviceRectToMap(&planeArea, &planeArea, 1);
        GeoRect g = GeoRect::wholeWorld(), a = GeoRect::wholeWorld();
        map->planeRectsToGeo(&planeView, &g, 1);
        map->planeRectsToGeo(&planeArea, &a, 1);
        // The zoom rises as the view goes in past the native scale: native 50000 shown at 25000
        // gives 1, shown at 100000 gives -1.
        const int zoom = MapZoom(core.NativeScale, core.Scale);
        const std::int32_t details = (core.Options & MapOptions::FullDetail) ? kDetailsFull : 0;
        TMapContext context(dc, map, a, zoom, details, kPresNormal);
        context.setDepthTable(4, MapDepthLimits(core.Level));

        TChartQueryFormula formula;
        formula.Contents = static_cast<std::int32_t>(core.Contents);
        TGdbQuery query(*m_chartDb);
        // The clock starts before open, so the first pass charges the opening of the query to
        // queryNs as well.
        auto t = FrameClock::now();
        query.open(g, static_cast<int>(core.Level), &formula);
        while (!Aborted(flags)) {
            TGdbObject* object = query.next();
            const auto q = FrameClock::now();
            Times.queryNs += (q - t).count();
            if (!object)
                break;
            context.Draw(object);
            ++Times.objects;
            // One reading ends the drawing time and starts the next query time, so no gap is left
            // between them.
            t = FrameClock::now();
            Times.chartNs += (t - q).count();
        }
        query.close();
        // Chart labels wait for the last chart object, yet go on before the mariner's objects and
        // the other overlays.
        if (!Aborted(flags)) {
            t = FrameClock::now();
            context.drawLabels();
            Times.labelsNs = NsSince(t);
        }

        if (!Aborted(flags)) {
            try {
                m_layers->DrawMarinerObjects(context, g, static_cast<std::int32_t>(core.Scale), flags);
            } catch (...) {
                // A mariner object that cannot be drawn must not cost the mariner the rest of the chart.
            }
        }
        if (!Aborted(flags) && (core.Options & MapOptions::LogbookTrack))
            m_layers->DrawLogbookTrack(context);
        if (!Aborted(flags) && (core.Options & MapOptions::PlaybackMarker))
            m_layers->DrawPlaybackMarker(context);
        if (!Aborted(flags) && (core.Options & MapOptions::TideStations))
            m_layers->DrawTideStations(context);
        if (!Aborted(flags) && (core.Options & MapOptions::NavigationLines))
            DrawNavLines(context, core.Level);
        if (!Aborted(flags)) {
            t = FrameClock::now();
            // Routes take their zoom from a fixed 50000, not from the native scale, so it depends
            // on the view's scale alone: 25000 gives 1.
            TMapContext routeContext(dc, map, a, MapZoom(50000.0, core.Scale), 0, kPresNormal);
            m_layers->DrawRoutes(routeContext, g, core.Level, flags);
            routeContext.drawLabels();
            Times.routesNs = NsSince(t);
        }
        if (!Aborted(flags)) {
            t = FrameClock::now();
            TDC frameDc(dc);
            if (core.Options & MapOptions::Grid)
                core.DrawGrid(frameDc, TRect(v));
            DrawCompass(core, target.Mode, frameDc, TRect(v));
            Times.gridNs = NsSince(t);
            finished = true;
        }
    }
    if (oldPalette)
        SelectPalette(dc, oldPalette, TRUE);
    // An abort raised during the last layer leaves finished true, so the flag is read once more.
    return finished && !Aborted(flags);
}

void TMapFrame::DrawNavLines(TMapContext& context, int level) {
    TChartQueryFormula formula;
    // The count must match the length of kNavLineClasses, which is passed as a bare pointer.
    formula.ClassCount = 3;
    formula.Classes = kNavLineClasses;
    TGdbQuery query(*m_chartDb);
    query.setFormula(&formula);
    // The context belongs to the caller, so its detail setting is kept and put back at the end.
    const std::int32_t details = context.getDetails();
    context.setDetails(1);
    query.open(context.getArea(), level, nullptr);
    // No abort flags come in here, so once begun this layer runs through all its objects before
    // the caller tests for an abort again.
    while (TGdbObject* object = query.next())
        context.Draw(object);
    query.close();
    context.setDetails(details);
}
