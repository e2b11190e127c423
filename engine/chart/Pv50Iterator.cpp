/*
 * Runs one query over the chart cells and hands out the matching objects one by one. SetParam
 * stores the filter, which Reset applies while it gathers all hits at once, so the filter must be
 * set before Reset. Reset searches either the cells the query names or those of the asked level,
 * filling gaps from coarser levels. Next then walks the hits and calls the query's hooks whenever
 * scale level, priority layer or data set changes. Done closes whatever hooks are still open.
 */
#include "engine/chart/Pv50Iterator.h"

#include "engine/chart/Pv50Db.h"
#include "engine/gdb/GdbQuery.h"

#include <algorithm>

namespace {

// a minus b: up to four rectangles.
void Subtract(const TPlaneRect& a, const TPlaneRect& b, std::vector<TPlaneRect>& out) {
    if (!a.Meets(b)) {
        out.push_back(a);
        return;
    }
    // Bounds are inclusive integers, hence the steps of one. Cutting 3..5 on both axes out of 0..9
    // gives {0,0,9,2}, {0,6,9,9}, {0,3,2,5} and {6,3,9,5}. The first two narrow rest, so the side
    // pieces do not overlap them.
    TPlaneRect rest = a;
    if (b.ymin > rest.ymin) {
        out.push_back({rest.xmin, rest.ymin, rest.xmax, b.ymin - 1});
        rest.ymin = b.ymin;
    }
    if (b.ymax < rest.ymax) {
        out.push_back({rest.xmin, b.ymax + 1, rest.xmax, rest.ymax});
        rest.ymax = b.ymax;
    }
    if (b.xmin > rest.xmin)
        out.push_back({rest.xmin, rest.ymin, b.xmin - 1, rest.ymax});
    if (b.xmax < rest.xmax)
        out.push_back({b.xmax + 1, rest.ymin, rest.xmax, rest.ymax});
}

// Each cell is cut from what the earlier ones left; an empty result means the areas are fully
// covered.
std::vector<TPlaneRect> SubtractCells(const std::vector<TPlaneRect>& areas, const std::vector<const TCellFile*>& cells) {
    std::vector<TPlaneRect> rest = areas, next;
    for (const TCellFile* cell : cells) {
        next.clear();
        for (const auto& r : rest)
            Subtract(r, cell->Bounds(), next);
        rest.swap(next);
    }
    return rest;
}

bool MeetsAny(const TPlaneRect& rect, const std::vector<TPlaneRect>& areas) {
    return std::any_of(areas.begin(), areas.end(), [&](const TPlaneRect& a) { return a.Meets(rect); });
}

}  // namespace

TPv50Iterator::TPv50Iterator(TPv50Db& db, TGdbQuery& query)
    : TGdbObjectIterator(query), m_db(db), m_current(&db, nullptr, 0, 0) {}

int TPv50Iterator::SetParam(const void* param) {
    // A null parameter restores the default filter.
    m_formula = param ? *static_cast<const TChartQueryFormula*>(param) : TChartQueryFormula{};
    m_classes.clear();
    if (m_formula.ClassCount > 0 && m_formula.Classes)
        m_classes.assign(m_formula.Classes, m_formula.Classes + m_formula.ClassCount);
    else
        m_formula.ClassCount = 0;
    // Passes looks classes up by binary search, which needs them sorted. An empty list admits
    // every class.
    std::sort(m_classes.begin(), m_classes.end());
    m_formula.Classes = nullptr;   // the caller's list need not outlive this call
    return 0;
}

bool TPv50Iterator::Passes(const TCellFile& cell, uint32_t object) const {
    const uint16_t code = cell.Class(object);
    const TPv50ClassInfo* info = m_db.Dictionary().FindClass(code);
    const uint32_t category = info ? info->Category : 0;
    const uint32_t flags = info ? info->Flags : 0;
    // The names cross here: Contents is matched with the class's Category, and Category below with
    // its Flags, so a Category of 8 keeps the danger classes. The value -1 turns a test off. A
    // class the dictionary lacks has no bits and fails either test when it is on.
    if (m_formula.Contents != -1 && (category & static_cast<uint32_t>(m_formula.Contents)) == 0)
        return false;
    if (m_formula.Category != -1 && (flags & static_cast<uint32_t>(m_formula.Category)) == 0)
        return false;
    // A value of 0 drops objects that have children and 1 drops the children themselves; other
    // values keep both.
    if (m_formula.Complex == 0 && cell.ChildCount(object) > 0)
        return false;
    if (m_formula.Complex == 1 && cell.Parent(object) >= 0)
        return false;
    if (m_formula.Meta == 0 && (flags & kClassPickable) == 0)
        return false;
    if (!m_classes.empty() && !std::binary_search(m_classes.begin(), m_classes.end(), uint32_t{code}))
        return false;
    return true;
}

void TPv50Iterator::Collect(uint32_t rank, int level, const TCellFile& cell, const std::vector<TPlaneRect>& areas) {
    m_found.clear();
    for (const auto& area : areas)
        cell.Search(area, m_found);
    // Storage order, which is priority order within the cell; several rectangles may find an
    // object more than once.
    std::sort(m_found.begin(), m_found.end());
    if (areas.size() > 1)
        m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    // The index the cell will get if one of its objects passes; it is added after the loop, so
    // cells without hits take no slot.
    uint32_t cellIndex = static_cast<uint32_t>(m_cells.size());
    bool any = false;
    for (uint32_t object : m_found) {
        if (!Passes(cell, object))
            continue;
        m_hits.push_back({rank, cell.Priority(object), cellIndex, object});
        any = true;
    }
    if (any) {
        m_cells.push_back(&cell);
        m_cellLevels.push_back(level);
    }
}

std::vector<const TCellFile*> TPv50Iterator::UsableCells(int level, const std::vector<TPlaneRect>& areas) {
    std::vector<const TCellFile*> usable;
    for (const TCellFile* cell : m_db.Cells(level)) {
        // Bounds are compared before Use, so a query does not load cells it does not touch.
        if (!MeetsAny(cell->Bounds(), areas))
            continue;
        if (m_db.Use(*cell))
            usable.push_back(cell);
        else if (std::find(m_unread.begin(), m_unread.end(), cell->Name()) == m_unread.end())
            m_unread.push_back(cell->Name());
    }
    return usable;
}

int TPv50Iterator::Reset() {
    m_hits.clear();
    m_cells.clear();
    m_cellLevels.clear();
    m_unread.clear();
    m_next = 0;
    m_hasCurrent = false;
    resetPriorityLayers();
    const TGdbQuery& query = Query();
    std::vector<TPlaneRect> areas;
    for (const GeoRect& rect : query.GetArea()) {
        TPlaneRect planes[2];
        int n = PlaneRectsOf(rect, planes);
        areas.insert(areas.end(), planes, planes + n);
    }
    // Names take the place of area and level: each named cell is searched over the whole plane,
    // and unknown names are passed over. The filter still applies.
    if (!query.GetNames().empty()) {
        const TPlaneRect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
        for (const auto& name : query.GetNames()) {
            const TCellFile* cell = m_db.FindCell(name);
            if (!cell)
                continue;
            if (m_db.Use(*cell))
                Collect(0, cell->Level(), *cell, {all});
            else
                m_unread.push_back(cell->Name());
        }
        return m_hits.empty() ? -1 : 0;
    }
    if (areas.empty())
        return -1;
    const int level = std::clamp(query.GetLevel(), 0, TGeoDb::kLevels - 1);
    // Levels to read with the rectangles to search there and the readable cells that meet
    // them; the asked level first.
    struct Read {
        int level;
        std::vector<TPlaneRect> rects;
        std::vector<const TCellFile*> cells;
    };
    std::vector<Read> reads;
    reads.push_back({level, areas, UsableCells(level, areas)});
    // Other masks, such as 8 for dangers alone, search the asked level only.
    const bool fill = m_formula.Category == -1 || m_formula.Category == 1;
    if (fill) {
        // Refused cells are not among those subtracted, so coarser charts fill their place too.
        std::vector<TPlaneRect> uncovered = SubtractCells(areas, reads.front().cells);
        // If level 5 covers the western half, level 4 is searched in the eastern half only, and
        // level 3 in what level 4 leaves, until nothing is uncovered.
        for (int coarser = level - 1; coarser >= 0 && !uncovered.empty(); --coarser) {
            std::vector<const TCellFile*> cells = UsableCells(coarser, uncovered);
            if (cells.empty())
                continue;
            // Must be computed before uncovered is moved into the read.
            std::vector<TPlaneRect> rest = SubtractCells(uncovered, cells);
            reads.push_back({coarser, std::move(uncovered), std::move(cells)});
            uncovered = std::move(rest);
        }
    }
    // Smaller scales are drawn first, beneath the asked level.
    for (size_t r = 0; r < reads.size(); ++r) {
        // With three reads the asked level, at index 0, gets rank 2 and the coarsest gets rank 0.
        uint32_t rank = static_cast<uint32_t>(reads.size() - 1 - r);
        for (const TCellFile* cell : reads[r].cells)
            Collect(rank, reads[r].level, *cell, reads[r].rects);
    }
    // Rank comes before priority, so a coarser level is finished before a finer one begins. Cell
    // and object break ties and make the order repeatable.
    if (m_formula.Ordered)
        std::sort(m_hits.begin(), m_hits.end(), [](const Hit& a, const Hit& b) {
            if (a.Rank != b.Rank)
                return a.Rank < b.Rank;
            if (a.Priority != b.Priority)
                return a.Priority < b.Priority;
            if (a.Cell != b.Cell)
                return a.Cell < b.Cell;
            return a.Object < b.Object;
        });
    return m_hits.empty() ? -1 : 0;
}

// Closes from the inside out: data set, layer, level. The reset at the end makes a second call do
// nothing.
void TPv50Iterator::CloseHooks() {
    TGdbQuery& query = Query();
    if (m_hookCell)
        query.postprocessDataSet(m_hookCell->Name().c_str());
    if (m_hookLayerOpen)
        query.postprocessPriorityLayer(m_hookPriority);
    if (m_hookLevel >= 0)
        query.postprocessScaleLevel(m_hookLevel);
    resetPriorityLayers();
}

TGdbObject* TPv50Iterator::Next() {
    if (m_next >= m_hits.size()) {
        // Stepping past the size makes this branch run once, however often Next is called after
        // the end.
        if (m_next == m_hits.size()) {
            CloseHooks();
            ++m_next;
        }
        m_hasCurrent = false;
        return nullptr;
    }
    const Hit& hit = m_hits[m_next++];
    const TCellFile* cell = m_cells[hit.Cell];
    const int level = m_cellLevels[hit.Cell];
    TGdbQuery& query = Query();
    if (level != m_hookLevel) {
        // This also clears the layer and the cell, so both tests below open new ones for the new
        // level.
        CloseHooks();
        m_hookLevel = level;
        query.preprocessScaleLevel(level);
    }
    if (!m_hookLayerOpen || hit.Priority != m_hookPriority) {
        if (m_hookCell)
            query.postprocessDataSet(m_hookCell->Name().c_str());
        if (m_hookLayerOpen)
            query.postprocessPriorityLayer(m_hookPriority);
        // A cell that continues into the next layer is announced again there.
        m_hookCell = nullptr;
        m_hookLayerOpen = true;
        m_hookPriority = hit.Priority;
        query.preprocessPriorityLayer(hit.Priority);
    }
    if (cell != m_hookCell) {
        if (m_hookCell)
            query.postprocessDataSet(m_hookCell->Name().c_str());
        m_hookCell = cell;
        query.preprocessDataSet(cell->Name().c_str());
    }
    // The same object is refilled for each hit, so the pointer returned earlier now shows the new
    // one.
    m_current.Set(cell, hit.Object, level);
    m_hasCurrent = true;
    return &m_current;
}

TGdbObject* TPv50Iterator::Current() { return m_hasCurrent ? &m_current : nullptr; }

int TPv50Iterator::Done() {
    // Needed when the caller stops before Next has reached the end.
    CloseHooks();
    m_hits.clear();
    m_cells.clear();
    m_hasCurrent = false;
    return 0;
}

void TPv50Iterator::resetPriorityLayers() {
    // Real levels start at 0, so -1 means that no level is open.
    m_hookLevel = -1;
    m_hookLayerOpen = false;
    m_hookCell = nullptr;
}
