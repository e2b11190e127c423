/*
 * Keeps the points, geometry type and bounds of one object and moves them to and from the data-set
 * stream. An area is held as a closed ring whose first and last nodes have the same position, and
 * RemovePoint and MovePoint keep it closed. Changing points leaves the bounds alone until
 * UpdateBounds is called, and Write stores them as they stand.
 */
#include "src/mob/GeoMetrics.h"

#include "platform/classlib/ObjectStream.h"
#include "platform/win32/kernel/Interlocked.h"
#include "src/mob/GeoFileForm.h"
#include "src/mob/GeoObject.h"
#include "src/mob/MarinerClasses.h"

namespace {

TStreamableClass s_registration("TGeoMetrics", &TGeoMetrics::Build, 1);

bool IsKnownType(std::uint32_t type) {
    return type == MarinerClasses::GeometryNone || type == MarinerClasses::GeometryArea ||
           type == MarinerClasses::GeometryLine || type == MarinerClasses::GeometryPoint;
}

} // namespace

TStreamableBase* TGeoMetrics::Build() {
    return new TGeoMetrics;
}

TGeoMetrics::TGeoMetrics(TGeoObject* owner, std::uint32_t geometryType) : TOwnedReference(owner), m_type(geometryType) {}

bool TGeoMetrics::IsArea() const {
    return m_type == MarinerClasses::GeometryArea;
}

TLGeoPoint* TGeoMetrics::AppendPoint(const GeoPoint& position) {
    return m_points.add(position);
}

TLGeoPoint* TGeoMetrics::InsertPoint(const GeoPoint& position, TLGeoPoint* after) {
    // In an empty list the new point is simply the first, and the node to insert after is not
    // looked at.
    if (m_points.isEmpty())
        return m_points.add(position);
    if (after && !m_points.isMember(after))
        return nullptr;
    return m_points.insert(position, after);
}

bool TGeoMetrics::RemovePoint(TLGeoPoint* node) {
    if (!node || m_points.isEmpty() || !m_points.isMember(node))
        return false;
    if (IsArea()) {
        // The first and last nodes are one position of the ring; a one-node ring has only the
        // one node to remove.
        TLGeoPoint* head = m_points.head();
        TLGeoPoint* tail = m_points.tail();
        if (node == head && tail != head)
            m_points.remove(tail);
        else if (node == tail && head != tail)
            m_points.remove(head);
    }
    m_points.remove(node);
    // Removing either end of the ring A B C A takes out both A nodes and leaves B C, so B is added
    // again to give B C B. Removing B leaves A C A, which is still closed. A B A without A leaves
    // the single node B, its own head and tail, and nothing is added.
    if (IsArea() && !m_points.isEmpty() && !(m_points.head()->point == m_points.tail()->point))
        m_points.add(m_points.head()->point);
    return true;
}

bool TGeoMetrics::MovePoint(TLGeoPoint* node, const GeoPoint& position) {
    if (!node || !m_points.isMember(node))
        return false;
    // Both ends of a ring are one corner, so moving one moves the other too; otherwise the ring
    // would open.
    if (IsArea()) {
        if (node == m_points.head())
            TGeoPolygone::move(m_points.tail(), position);
        else if (node == m_points.tail())
            TGeoPolygone::move(m_points.head(), position);
    }
    TGeoPolygone::move(node, position);
    return true;
}

void TGeoMetrics::UpdateBounds() {
    m_bounds = m_points.calcCover();
}

void TGeoMetrics::Write(opstream& out) const {
    out.writeWord32(m_type);
    GeoFileForm::WriteRect(out, m_bounds);
    out.writeWord32(static_cast<std::uint32_t>(m_points.count()));
    for (const TLGeoPoint* node = m_points.head(); node; node = TGeoPolygone::next(node))
        GeoFileForm::WritePoint(out, node->point);
}

void TGeoMetrics::Read(ipstream& in, std::uint32_t) {
    // Reads in the order of Write: type, bounds, count, points. The bounds are taken from the
    // file, not worked out from the points.
    m_type = in.readWord32();
    if (!IsKnownType(m_type))
        in.raise("unknown geometry type " + std::to_string(m_type));
    m_bounds = GeoFileForm::ReadRect(in);
    const std::uint32_t count = in.readCount(GeoFileForm::kPointBytes);
    // Drops the points held before, so that the list ends up with just those of the file.
    m_points.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        m_points.add(GeoFileForm::ReadPoint(in));
}
