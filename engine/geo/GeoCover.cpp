/*
 * Collects rectangles in a plain list and answers overlap, clipping and bounding questions by
 * walking it. Adding never merges or removes duplicates, so the cost of each query grows with the
 * number of rectangles added. The & operators build on one another down to single rectangles and
 * stop at the first hit, so an empty cover meets nothing. In bounds, by contrast, an empty cover
 * means the whole world.
 */
#include "engine/geo/GeoCover.h"

#include <algorithm>
#include <cstdint>

void GeoCover::add(const GeoRect& rect, int /*flags*/) { m_rects.push_back(rect); }

void GeoCover::add(const GeoCover& cover, int flags) {
    if (&cover == this) {
        // The count is fixed beforehand and each rectangle copied, because appending grows the
        // list being read and may move its storage.
        const std::size_t count = m_rects.size();
        for (std::size_t i = 0; i < count; ++i)
            add(GeoRect(m_rects[i]), flags);
        return;
    }
    for (const GeoRect& rect : cover.m_rects)
        add(rect, flags);
}

void GeoCover::copy(const GeoCover& source) {
    if (&source != this)
        m_rects = source.m_rects;
}

GeoRect GeoCover::bounds() const {
    if (m_rects.empty())
        return GeoRect::wholeWorld();
    GeoRect result = m_rects.front();
    struct Arc {
        std::int64_t from;
        std::int64_t to;
    };
    std::vector<Arc> arcs;
    arcs.reserve(m_rects.size());
    bool allLongitudes = false;
    for (const GeoRect& rect : m_rects) {
        result.min.lat = std::min(result.min.lat, rect.min.lat);
        result.max.lat = std::max(result.max.lat, rect.max.lat);
        if (rect.coversAllLongitudes())
            allLongitudes = true;
        // Read as unsigned, west edges run eastward from 0 to just under a full turn, and an arc's
        // end may pass the full turn. An arc from 170 east to 170 west becomes 170 to 190 degrees.
        const std::int64_t from = static_cast<std::uint32_t>(rect.min.lon);
        arcs.push_back({from, from + rect.lonSpan()});
    }
    if (allLongitudes) {
        result.min.lon = GeoRect::wholeWorld().min.lon;
        result.max.lon = GeoRect::wholeWorld().max.lon;
        return result;
    }
    // Merge the arcs, then leave out the widest gap between them.
    std::sort(arcs.begin(), arcs.end(), [](const Arc& a, const Arc& b) { return a.from < b.from; });
    std::vector<Arc> merged;
    for (const Arc& arc : arcs) {
        // Touching arcs merge too; max is needed because an arc may end inside the one before it.
        if (!merged.empty() && arc.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, arc.to);
        else
            merged.push_back(arc);
    }
    constexpr std::int64_t kTurn = std::int64_t{1} << 32;
    std::int64_t widestGap = -1;
    std::size_t gapAfter = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        // The last gap runs to the first arc one turn later. Arcs of 10 to 20 and 170 to 190
        // degrees leave gaps of 150 and 180, so the result runs from 10 east to 170 west.
        const std::int64_t nextFrom = i + 1 < merged.size() ? merged[i + 1].from : merged.front().from + kTurn;
        const std::int64_t gap = nextFrom - merged[i].to;
        if (gap > widestGap) {
            widestGap = gap;
            gapAfter = i;
        }
    }
    if (widestGap <= 0) {
        result.min.lon = GeoRect::wholeWorld().min.lon;
        result.max.lon = GeoRect::wholeWorld().max.lon;
        return result;
    }
    const Arc& beforeGap = merged[gapAfter];
    const Arc& afterGap = merged[(gapAfter + 1) % merged.size()];
    result.min.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(afterGap.from));
    result.max.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(beforeGap.to));
    return result;
}

bool operator&(const GeoPoint& point, const GeoCover& cover) {
    return std::any_of(cover.begin(), cover.end(), [&](const GeoRect& rect) { return point & rect; });
}

bool operator&(const GeoRect& rect, const GeoCover& cover) {
    return std::any_of(cover.begin(), cover.end(), [&](const GeoRect& other) { return rect & other; });
}

bool operator&(const GeoCover& a, const GeoCover& b) {
    return std::any_of(a.begin(), a.end(), [&](const GeoRect& rect) { return rect & b; });
}

GeoCover operator*(const GeoRect& rect, const GeoCover& cover) {
    GeoCover result;
    for (const GeoRect& other : cover) {
        // Two arcs can meet at both ends, hence two pieces: 0 to 200 and 180 to 380 degrees share
        // 0 to 20 and 180 to 200.
        GeoRect pieces[2];
        const int count = intersect(other, rect, pieces);
        for (int i = 0; i < count; ++i)
            result.add(pieces[i]);
    }
    return result;
}
