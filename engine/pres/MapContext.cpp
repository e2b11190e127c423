/*
 * A drawing context makes itself the thread's current one for its lifetime, so that text and rule
 * code can find it without being passed it. Draw filters an object, builds its geometry, runs the
 * class's routine and then descends into its parts. Colours, pens and brushes are resolved here,
 * with exclusive-or drawing mapped to its own colours. Labels gathered along the way are placed
 * and written when the context is destroyed.
 */
#include "engine/pres/MapContext.h"

#include "engine/gdb/GdbDictionary.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GeoDb.h"
#include "engine/map/Map.h"
#include "engine/pres/PresLib.h"
#include "platform/win32/windows.h"

#include <algorithm>

namespace {
thread_local TMapContext* t_current = nullptr;
} // namespace

TMapContext* GetCurrentMapContext() { return t_current; }

TMapContext::TMapContext(HDC dc, Geo::TMap* map, const GeoRect& area, int zoom, std::int32_t details,
                         std::int32_t mode)
    : m_dc(dc), m_map(map), m_area(area), m_zoom(zoom), m_details(details), m_mode(mode), m_previousCurrent(t_current) {
    t_current = this;
}

TMapContext::~TMapContext() {
    // Labels need the context's pens and device context, so they are written before anything is
    // deleted.
    drawLabels();
    for (const PenKey& p : m_pens)
        DeleteObject(p.pen);
    for (const BrushKey& b : m_brushes)
        DeleteObject(b.brush);
    // Contexts end in the reverse order of their making on one thread.
    if (t_current == this)
        t_current = m_previousCurrent;
}

std::int32_t TMapContext::scale() const { return m_map ? m_map->scale() : 0; }

int TMapContext::upSign() {
    // Zero means not measured yet. The sign is kept afterwards, so the mapping must not change
    // direction during the context's life.
    if (m_upSign == 0) {
        POINT p[2] = {{0, 0}, {0, 100}};
        LPtoDP(m_dc, p, 2);
        m_upSign = p[1].y < p[0].y ? 1 : -1;
    }
    return m_upSign;
}

void TMapContext::drawLabels() {
    if (!m_labels.pending())
        return;
    RECT clip{};
    // Without a usable clip box, placing into an empty frame still consumes the pending labels and
    // counts them as left out.
    if (!m_dc || GetClipBox(m_dc, &clip) == ERROR) {
        m_labels.place({});
        return;
    }
    // Frame pixels have y down the screen: logical y turned by the mapping's sign.
    const int up = upSign();
    const TLabelBox frame = up > 0 ? TLabelBox{clip.left, -clip.bottom, clip.right, -clip.top}
                                   : TLabelBox{clip.left, clip.top, clip.right, clip.bottom};
    m_labels.place(frame);
    DrawPlacedLabels(*this);
}

void TMapContext::setDepthTable(int count, const double* depthsM) {
    m_depthCount = depthsM ? std::clamp(count, 0, kMaxDepths) : 0;
    std::copy(depthsM, depthsM + m_depthCount, m_depthsM.begin());
}

// Numbers that are already exclusive-or colours map to themselves; those without a range of their
// own, such as 7, share the one for colour 0.
int TMapContext::xorColourOf(int chartColour) const {
    switch (chartColour) {
    case 2:
    case kSp57XorColor2:
        return kSp57XorColor2;
    case 4:
    case kSp57XorColor4:
        return kSp57XorColor4;
    case 11:
    case kSp57XorColor11:
        return kSp57XorColor11;
    default:
        return kSp57XorColor0;
    }
}

COLORREF TMapContext::colour(int chartColour) const {
    return Sp57Color(isXor() ? xorColourOf(chartColour) : chartColour);
}

HPEN TMapContext::pen(int chartColour, int width, int style) {
    const COLORREF c = colour(chartColour);
    // The cache is keyed by the resolved colour, so chart colours with the same palette entry
    // share a pen. The context owns it; callers must not delete it.
    for (const PenKey& p : m_pens)
        if (p.colour == c && p.width == width && p.style == style)
            return p.pen;
    HPEN made = CreatePen(style, width, c);
    m_pens.push_back({c, width, style, made});
    return made;
}

HBRUSH TMapContext::brush(int chartColour, int hatch) {
    const COLORREF c = colour(chartColour);
    for (const BrushKey& b : m_brushes)
        if (b.colour == c && b.hatch == hatch)
            return b.brush;
    HBRUSH made = hatch < 0 ? CreateSolidBrush(c) : CreateHatchBrush(hatch, c);
    m_brushes.push_back({c, hatch, made});
    return made;
}

void TMapContext::Draw(TGdbObject* object) { DrawWithParts(object, 0); }

void TMapContext::DrawWithParts(TGdbObject* object, int depth) {
    // The depth limit ends the recursion even if parts lead back to an object above them.
    if (!object || !m_map || !m_dc || depth > kMaxPartDepth)
        return;
    TGeoDb* database = object->GetDatabase();
    TPresLib* presentation = database ? database->GetDictionary().GetPresentation() : nullptr;
    if (!presentation)
        return;
    const TPresFilterFunc shown = presentation->getFilter();
    if (shown && !shown(this, object))
        return; // neither the object nor its parts
    if (TPresDrawFunc routine = presentation->getDrawFunc(object->GetLabel())) {
        // m_geometry is scratch space shared by the whole descent, so the routine must finish with
        // it before the parts are drawn. A result built elsewhere belongs to this call and is
        // deleted below.
        Geo::MapObject* geometry = object->newMapObject(m_map, m_area, &m_geometry);
        if (geometry && geometry->type() != Geo::MapObject::None)
            routine(this, object, geometry);
        if (geometry && geometry != &m_geometry)
            delete geometry;
    }
    for (const TGdbObject* part = object->FirstChild(); part; part = object->NextChild())
        DrawWithParts(const_cast<TGdbObject*>(part), depth + 1);
}
