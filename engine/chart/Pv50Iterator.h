// TPv50Iterator: the walk of one chart query. Reset finds the objects: the cells of the asked
// level that meet the area (and, for display and pick queries, of smaller-scale levels where
// the asked level's readable cells leave the area uncovered), the objects whose bounds meet it
// through each cell's index, the formula's filters; then it orders them. The cells it reaches
// are loaded then (TPv50Db::Use); those refused are passed over and named as unread. Next yields them one
// by one through one reused object and calls the query's hooks as the level, the priority
// layer and the cell change.
#pragma once

#include "engine/chart/Pv50Object.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObjectIterator.h"

#include <cstdint>
#include <string>
#include <vector>

class TPv50Db;

class TPv50Iterator final : public TGdbObjectIterator {
public:
    TPv50Iterator(TPv50Db& db, TGdbQuery& query);

    int Reset() override;
    int Done() override;
    int SetParam(const void* param) override;
    TGdbObject* Current() override;
    TGdbObject* Next() override;
    void resetPriorityLayers() override;
    const std::vector<std::string>& unreadDataSets() const override { return m_unread; }

private:
    struct Hit {
        uint32_t Rank;       // levels in drawing order: smaller scales first
        uint32_t Priority;
        uint32_t Cell;       // index into m_cells
        uint32_t Object;
    };
    bool Passes(const TCellFile& cell, uint32_t object) const;
    // The readable cells of a level that meet the areas, loading them; the refused are noted.
    std::vector<const TCellFile*> UsableCells(int level, const std::vector<TPlaneRect>& areas);
    void Collect(uint32_t rank, int level, const TCellFile& cell, const std::vector<TPlaneRect>& areas);
    void CloseHooks();

    TPv50Db& m_db;
    TChartQueryFormula m_formula;
    std::vector<uint32_t> m_classes;        // sorted class list of the formula
    std::vector<const TCellFile*> m_cells;  // the cells the hits point into
    std::vector<int> m_cellLevels;
    std::vector<Hit> m_hits;
    std::vector<uint32_t> m_found;          // scratch of one cell's search
    std::vector<std::string> m_unread;      // names of the refused cells the walk met
    size_t m_next = 0;
    TPv50Object m_current;
    bool m_hasCurrent = false;
    // Hooks already opened for the current object.
    int m_hookLevel = -1;
    bool m_hookLayerOpen = false;
    uint32_t m_hookPriority = 0;
    const TCellFile* m_hookCell = nullptr;
};
