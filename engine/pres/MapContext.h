// TMapContext: one drawing pass of objects onto a device context: the map and its device, the
// geographic area being drawn, the zoom (how many times the display is larger than the level's
// native scale, as a power of two), the details word and the presentation mode. Draw builds an
// object's device geometry and hands it to the routine its dictionary's presentation holds for
// its class.
//
// A context belongs to one thread (a painter, or the GUI thread for immediate drawing): it is
// that thread's current context for the GD_ text functions while it lives, and it keeps its
// own scratch geometry, pens and brushes, so that painters never wait for each other. Nothing
// here takes a lock; a painter can stop between two Draw calls.
#pragma once

#include "engine/geo/GeoRect.h"
#include "engine/map/MapObject.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/LabelPlacement.h"
#include "platform/win32/WinTypes.h"

#include <array>
#include <cstdint>
#include <vector>

class TGdbObject;
struct TComplexLine;

// The details word: route and logbook contexts carry a detail level (-2 to 2); chart contexts
// carry 0 for the base display or EDetails bits.
enum EDetails : std::int32_t { kDetailsNone = 0, kDetailsFull = 0x8000 };
enum EPresMode : std::int32_t { kPresNormal = 0, kPresXor = 1 };

// Fill styles of prArea: 0 solid; 1 to 6 the hatches HS_HORIZONTAL + 1 to HS_DIAGCROSS + 1 over
// what lies below; kFillTransparent a sparse diagonal hatch that keeps the chart readable below.
enum EFillStyle : int { kFillSolid = 0, kFillTransparent = 12 };

class TMapContext {
public:
    static constexpr int kMaxDepths = 8;

    TMapContext(HDC dc, Geo::TMap* map, const GeoRect& area, int zoom, std::int32_t details, std::int32_t mode);
    ~TMapContext();
    TMapContext(const TMapContext&) = delete;
    TMapContext& operator=(const TMapContext&) = delete;

    // Draws the object by its class's routine, then its parts (the lights and top mark of a
    // buoy...) by theirs. Objects without a shape in the area draw nothing. Parts of parts are
    // followed kMaxPartDepth deep at most, so that no chart can make drawing recurse without end.
    void Draw(TGdbObject* object);
    static constexpr int kMaxPartDepth = 8;

    HDC getDC() const { return m_dc; }
    // The labels pending for the old device context are written into it first.
    void setDC(HDC dc) {
        drawLabels();
        m_dc = dc;
        m_upSign = 0;
    }
    Geo::TMap* getMap() const { return m_map; }
    void setMap(Geo::TMap* map) {
        drawLabels();
        m_map = map;
    }
    const GeoRect& getArea() const { return m_area; }
    void setArea(const GeoRect& area) { m_area = area; }
    int getZoom() const { return m_zoom; }
    void setZoom(int zoom) { m_zoom = zoom; }
    std::int32_t getDetails() const { return m_details; }
    void setDetails(std::int32_t details) { m_details = details; }
    std::int32_t getMode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    bool isXor() const { return m_mode == kPresXor; }
    bool isFullDetail() const { return (m_details & kDetailsFull) != 0; }
    // The map's scale denominator N of 1:N (0 without a map).
    std::int32_t scale() const;

    // The depth limits in metres, ascending: shallow contour, safety contour, deep contour and
    // the depth beyond which soundings are only shown in full detail. At most kMaxDepths are kept.
    void setDepthTable(int count, const double* depthsM);
    int depthCount() const { return m_depthCount; }
    const double* depths() const { return m_depthsM.data(); }
    double shallowContourM() const { return depthOr(0, 2.0); }
    double safetyContourM() const { return depthOr(1, 10.0); }
    double deepContourM() const { return depthOr(2, 30.0); }
    double soundingLimitM() const { return depthOr(3, 1e9); }

    // The colour to draw a chart colour with: itself, or in XOR mode the XOR colour of the
    // range that shows it (chart colours other than 2, 4 and 11 show as chart colour 0).
    COLORREF colour(int chartColour) const;
    int xorColourOf(int chartColour) const;

    // Pens and brushes of this context, made on first use and kept until it ends. style is a
    // pen style (PS_SOLID, PS_DOT...), hatch -1 for a solid brush.
    HPEN pen(int chartColour, int width, int style = 0);
    HBRUSH brush(int chartColour, int hatch = -1);
    // +1 when logical y grows up the screen (the chart's centre-origin mapping), -1 otherwise:
    // symbols are drawn with their top towards +upSign().
    int upSign();
    // The labels and symbol boxes the chart rules handed in since the last drawLabels, and the
    // labels that call placed (LabelPlacement.h).
    TLabelPlacement& labels() { return m_labels; }
    const TLabelPlacement& labels() const { return m_labels; }
    // Places the pending labels within the device context's clip box and writes them over what
    // the frame holds. The frame's owner calls it once the frame's objects are drawn; the
    // context calls it itself before its device context or map change and when it ends.
    void drawLabels();
    // A second geometry for routines that build one of their own (a light's sector arcs...).
    Geo::MapObject& scratchGeometry() { return m_scratch; }

private:
    void DrawWithParts(TGdbObject* object, int depth);

    double depthOr(int index, double fallback) const {
        return index < m_depthCount ? m_depthsM[static_cast<std::size_t>(index)] : fallback;
    }

    HDC m_dc;
    Geo::TMap* m_map;
    GeoRect m_area;
    int m_zoom;
    std::int32_t m_details;
    std::int32_t m_mode;
    int m_upSign = 0;
    int m_depthCount = 0;
    std::array<double, kMaxDepths> m_depthsM{};
    Geo::MapObject m_geometry;
    Geo::MapObject m_scratch;
    TLabelPlacement m_labels;
    TMapContext* m_previousCurrent;
    struct PenKey {
        COLORREF colour;
        int width;
        int style;
        HPEN pen;
    };
    struct BrushKey {
        COLORREF colour;
        int hatch;
        HBRUSH brush;
    };
    std::vector<PenKey> m_pens;
    std::vector<BrushKey> m_brushes;
};

// The calling thread's current context (the newest one alive on it), or null.
TMapContext* GetCurrentMapContext();

// Fills an area geometry (type 5) in the chart colour with the fill style and outlines the
// parts of its boundary that are the object's own (not the edges the clip made). In XOR mode
// only the outline is drawn. Other geometry types draw nothing.
void prArea(TMapContext* context, Geo::MapObject* geometry, int chartColour, int fillStyle);
