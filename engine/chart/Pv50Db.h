// TPv50Db: the chart database: every cell file of a chart root, mapped and checked when the
// database opens, and queries over them (see engine/gdb/ChartQueryFormula.h for the filter).
// After Create nothing changes, so any number of threads query at once without a lock; each
// query has its own iterator and buffers.
#pragma once

#include "engine/chart/CellFile.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GeoDb.h"
#include "platform/base/ErrorOr.h"

#include <memory>
#include <string>
#include <vector>

class TPv50Db final : public TGeoDb {
public:
    // Opens every cell file of the chart root (a path as the settings write it). A cell that is
    // corrupt or truncated is refused, named in OpenErrors(), and the others are used. The
    // buffer size of the settings is accepted for compatibility: cells are mapped, not read
    // into buffers. Fails only when the chart root cannot be listed.
    static ErrorOr<std::unique_ptr<TPv50Db>> Create(TPv50Dictionary& dictionary, const std::string& chartRoot,
                                                    long bufferSizeBytes);

    TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query) override;
    TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query, const char* dataSet) override;
    bool getCover(int level, GeoCover& cover) const override;
    bool getCover(const char* dataSet, GeoCover& cover) const override;

    const TPv50Dictionary& Dictionary() const { return *m_dictionary; }
    const std::vector<std::string>& OpenErrors() const { return m_openErrors; }
    // The cells of a level, in name order.
    const std::vector<const TCellFile*>& Cells(int level) const;
    const TCellFile* FindCell(std::string_view name) const;
    size_t MappedBytes() const;

private:
    TPv50Db(TPv50Dictionary& dictionary) : TGeoDb(dictionary), m_dictionary(&dictionary) {}

    TPv50Dictionary* m_dictionary;
    std::vector<std::unique_ptr<TCellFile>> m_cells;
    std::vector<const TCellFile*> m_byLevel[kLevels];
    std::vector<std::string> m_openErrors;
};

// The plane rectangles (one, or two across the 180-degree meridian) of a geographic one.
int PlaneRectsOf(const GeoRect& rect, TPlaneRect out[2]);
GeoRect GeoRectOf(const TPlaneRect& rect);
