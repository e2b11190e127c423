/*
 * Hands route objects to a map context, which picks the drawing routine of each one's class.
 * DrawRouteLayer expects a context its caller has prepared and walks a query into it. DrawRoutes
 * and DrawRouteObject first build a TFrontBufferDrawing, which prepares the context for the
 * window's buffer until the scope ends; the former then queries the route database, the latter
 * wraps a single item. DrawWayPointPickMark bypasses context and buffer and paints straight on the
 * client device context.
 */
#include "src/rps/RouteDrawing.h"

#include "engine/pres/ColorsMap.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDbObjects.h"
#include "src/rps/RouteDbQuery.h"
#include "src/rps/RouteDrawRoutines.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapFrame.h"

#include <algorithm>
#include <string>

namespace {

// The visible part of the window grown by 10 pixels, as a geographic rectangle; the whole world
// when the window's transform or its map cannot convert it.
GeoRect WindowArea(TMapWindow& window, const TMapWindow::TClientDC& clientDc) {
    const TRect client = window.GetClientRect();
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    DPtoLP(clientDc, corners, 2);
    // An axis may run the other way in logical units, so min and max order the corners before the
    // margin is added: (-400, 300) and (400, -300) give a plane from (-410, -310) to (410, 310).
    RECT plane{std::min(corners[0].x, corners[1].x) - 10, std::min(corners[0].y, corners[1].y) - 10,
               std::max(corners[0].x, corners[1].x) + 10, std::max(corners[0].y, corners[1].y) + 10};
    GeoRect area = GeoRect::wholeWorld();
    if (!window.DeviceRectToMap(&plane, &plane, 1) || !window.Map->planeRectsToGeo(&plane, &area, 1))
        return GeoRect::wholeWorld();
    return area;
}

// The drawing of one call into the window's front buffer: the context gets the buffer, the
// window's map, the visible area and the zoom of the window's scale; at the end the palette is
// put back and the window repaints from the buffer.
class TFrontBufferDrawing {
public:
    TFrontBufferDrawing(TMapWindow& window, TMapContext& context)
        : m_window(window), m_context(context), m_clientDc(window), m_memoryDc(window, m_clientDc, true) {
        if (HPALETTE palette = GetApplicationPalette()) {
            m_oldPalette = SelectPalette(m_memoryDc, palette, FALSE);
            RealizePalette(m_memoryDc);
        }
        m_context.setMap(window.Map.get());
        m_context.setDC(m_memoryDc);
        m_context.setArea(WindowArea(window, m_clientDc));
        // With zoom as floor(log2(50,000 / scale)), 1:100,000 gives -1, 1:50,000 gives 0 and
        // 1:20,000 gives 1.
        m_context.setZoom(MapZoom(50000.0, window.Scale));
    }
    // The context outlives this object, so it must not keep a device context about to be
    // destroyed. The members still exist while this body runs, which is why the old palette can go
    // back here.
    ~TFrontBufferDrawing() {
        // Labels the chart rules left pending belong to this buffer, not to the next one.
        m_context.setDC(nullptr);
        if (m_oldPalette)
            SelectPalette(m_memoryDc, m_oldPalette, FALSE);
        InvalidateRect(m_window.GetHandle(), nullptr, TRUE);
    }
    TFrontBufferDrawing(const TFrontBufferDrawing&) = delete;
    TFrontBufferDrawing& operator=(const TFrontBufferDrawing&) = delete;

private:
    TMapWindow& m_window;
    TMapContext& m_context;
    // Must stay declared before m_memoryDc, which is built from it: members are initialised in
    // declaration order and destroyed in reverse.
    TMapWindow::TClientDC m_clientDc;
    TMapWindow::TMemoryDC m_memoryDc;
    HPALETTE m_oldPalette = nullptr;
};

bool CanDrawInto(const TMapWindow* window) {
    return window && g_routeDb && window->GetHandle() && window->Map && window->FrontBuffer();
}

// The wrapper lives on the stack for this one Draw call. objectClass decides how item is drawn: a
// leg is also passed under the two channel classes.
void DrawTemporaryObject(TMapContext& context, std::int32_t objectClass, void* item) {
    TRouteDb::TObject object(g_routeDb, objectClass, item, nullptr);
    context.Draw(&object);
}

} // namespace

void DrawRouteLayer(TGeoDb& routeDb, TMapContext& context, const GeoRect& view, int level,
                    const std::vector<TRouteContext>& contexts, const std::function<bool()>& aborted) {
    if (contexts.empty())
        return;
    std::vector<std::string> names;
    names.reserve(contexts.size());
    for (const TRouteContext& shown : contexts)
        names.push_back(shown.RouteName);
    std::sort(names.begin(), names.end());
    // param points to names and query is given param, so both are declared first and outlive the
    // query.
    TRouteQueryParam param{0, &names, 0xFFFFFFFF, aborted};
    TRouteDbQuery query(routeDb, view, 0, &param);
    query.Contexts = &contexts;
    query.Context = &context;
    query.open(view, level, &param);
    while (!aborted()) {
        TGdbObject* object = query.next();
        if (!object)
            break;
        context.Draw(object);
    }
    query.close();
}

void DrawRoutes(TMapWindow* window, TMapContext& context, TRoute* route, std::uint32_t classMask) {
    if (!route || !CanDrawInto(window))
        return;
    // Has to come before query.open, because it sets the area that getArea() returns there.
    TFrontBufferDrawing drawing(*window, context);
    const std::vector<std::string> names = {route->m_name};
    TRouteQueryParam param{0, &names, classMask};
    TGdbQuery query(*g_routeDb);
    query.open(context.getArea(), static_cast<int>(window->Level), &param);
    while (TGdbObject* object = query.next())
        context.Draw(object);
    query.close();
}

void DrawRouteObject(TMapWindow* window, TMapContext& context, void* item, std::int32_t objectClass,
                     std::uint32_t classMask) {
    if (!item || (objectClass != RouteWayPoint && objectClass != RouteLeg) || !CanDrawInto(window))
        return;
    TFrontBufferDrawing drawing(*window, context);
    // The mask governs the channels only, not the way point or leg itself. With mask 7, bit 8 is
    // clear and the area is skipped; bit 4 is set, so the borders are drawn and then the leg over
    // them.
    if (objectClass == RouteLeg) {
        if (classMask & 8)
            DrawTemporaryObject(context, RouteChannelArea, item);
        if (classMask & 4)
            DrawTemporaryObject(context, RouteChannelBorders, item);
    }
    DrawTemporaryObject(context, objectClass, item);
}

void DrawWayPointPickMark(TMapWindow* window, const TWayPoint* wayPoint, int kind, bool) {
    constexpr int kRadius = 5;
    if (!window || !wayPoint || kind != 1 || !window->GetHandle() || !window->Map)
        return;
    POINT p{};
    if (!window->Map->geoToDevice(&wayPoint->m_position, &p, 1))
        return;
    TMapWindow::TClientDC dc(*window);
    HPALETTE palette = GetApplicationPalette();
    HPALETTE oldPalette = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
    if (palette)
        RealizePalette(dc);
    HBRUSH brush = CreateSolidBrush(Sp57Color(kRouteXorColour));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    Ellipse(dc, p.x - kRadius, p.y - kRadius, p.x + kRadius, p.y + kRadius);
    // The brush must be out of the device context before DeleteObject can free it.
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    if (oldPalette)
        SelectPalette(dc, oldPalette, FALSE);
}
