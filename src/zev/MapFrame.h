// One chart frame of a view drawn into a device context that has the centre-origin, y-up
// mapping: the background, the chart, the mariner's objects, the overlay layers the view's
// Options ask for, the routes, the grid and the compass. The background painter draws its
// frames through it; so can anything that wants a chart picture in a bitmap of its own.
// Every layer after the background is skipped once the abort bit is seen, and the chart layer
// looks at it between any two objects.
#pragma once

#include "engine/geo/GeoRect.h"
#include "platform/owl/Geometry.h"
#include "platform/win32/WinTypes.h"
#include "src/rps/RouteContext.h"
#include "src/zev/MapWindowCore.h"

#include <atomic>
#include <cstdint>
#include <vector>

class TGeoDb;
class TMapContext;

namespace MapFrameFlags {
constexpr std::uint32_t Abort = 0x80000000u;
constexpr std::uint32_t FrameReady = 0x40000000u;
constexpr std::uint32_t ViewChanged = 0x20000000u;
} // namespace MapFrameFlags

// Display option bits of a view.
namespace MapOptions {
constexpr std::uint32_t Grid = 0x02;
constexpr std::uint32_t LogbookTrack = 0x20;
constexpr std::uint32_t TideStations = 0x40;
constexpr std::uint32_t PlaybackMarker = 0x80;
constexpr std::uint32_t NavigationLines = 0x100;
constexpr std::uint32_t FullDetail = 0x10000;
} // namespace MapOptions

// The chart's depth limits per level (metres): shallow, safety and deep contours, soundings.
const double* MapDepthLimits(int level);
// floor(log2(numerator / denominator)): the zoom handed to a drawing context.
int MapZoom(double numerator, double denominator);
// The extent of a frame's engine map for a device of width x height pixels: its diagonal in
// millimetres both ways, so that the map covers the view at any rotation.
POINT MapFrameSizeMM(int width, int height, const POINT& pixelsPerMetre);
// A new engine map of core's view ("TPv50Map" at its scale and centre) sizeMM across, on a
// device of pixelsPerMetre, reaching the device through core; null when the view has none.
Geo::TMap* NewMapFrameMap(TMapWindowCore& core, const POINT& sizeMM, const POINT& pixelsPerMetre);

// The layers of a frame that come from outside the chart database. The defaults draw the
// process's mariner objects (g_marinerDb), the logbook's layers, the routes and the tide
// stations. The route layer draws the routes of RouteContexts, the frame's
// copy of its window's route contexts.
class TMapFrameLayers {
public:
    virtual ~TMapFrameLayers() = default;
    // Gives up between objects, and while an edit holds a set's lock, once the frame is aborted.
    virtual void DrawMarinerObjects(TMapContext& context, const GeoRect& view, std::int32_t scale,
                                    const std::atomic<std::uint32_t>& flags);
    virtual void DrawLogbookTrack(TMapContext& context);
    virtual void DrawPlaybackMarker(TMapContext& context);
    virtual void DrawTideStations(TMapContext& context);
    virtual void DrawRoutes(TMapContext& context, const GeoRect& view, int level,
                            const std::atomic<std::uint32_t>& flags);

    std::vector<TRouteContext> RouteContexts;
};

// Where a frame goes: the view's client rectangle (its centre is the device origin of the
// chart) and half the bitmap's size, ((width + 1) / 2, (height + 1) / 2).
// Mode is the window's display mode word: the compass is drawn in course up.
struct TMapFrameTarget {
    TRect ClientRect;
    POINT HalfSize{};
    std::uint32_t Mode = 0;
};

// Nanoseconds spent in each part of the last frame, for the benchmarks.
struct TMapFrameTimes {
    long long queryNs = 0;
    long long chartNs = 0;
    long long labelsNs = 0;
    long long routesNs = 0;
    long long gridNs = 0; // grid and compass
    int objects = 0;
};

class TMapFrame {
public:
    TMapFrame(TGeoDb& chartDb, TMapFrameLayers& layers) : m_chartDb(&chartDb), m_layers(&layers) {}

    // Draws the frame of core (which holds its engine map) into dc. False when the frame was
    // aborted or core has no map; dc then holds a partial picture.
    bool Draw(TMapWindowCore& core, HDC dc, const TMapFrameTarget& target,
              const std::atomic<std::uint32_t>& flags);
    // The same with a navigation-line layer of the chart database (Options 0x100).
    void DrawNavLines(TMapContext& context, int level);

    TMapFrameTimes Times;

private:
    TGeoDb* m_chartDb;
    TMapFrameLayers* m_layers;
};
