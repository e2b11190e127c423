// TPv50Db: the chart database: every cell file of a chart root, whose directories are read
// when the database opens and whose payloads are mapped and checked when a query first reaches
// them (TCellFile::Load), and queries over them (see engine/gdb/ChartQueryFormula.h for the
// filter). After Create the set of cells does not change and each cell loads once, under its
// own lock, so any number of threads query at once; each query has its own iterator and
// buffers. A cell whose payload is refused is left out of every query, which names it among
// its unread data sets, and the refusal handler hears of it once.
#pragma once

#include "engine/chart/CellFile.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GeoDb.h"
#include "platform/base/ErrorOr.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TPv50Db final : public TGeoDb {
public:
    // Opens the directory of every cell file of the chart root (a path as the settings write
    // it). A cell whose directory is corrupt or truncated is refused, named in OpenErrors(), and
    // the others are used. The buffer size of the settings is accepted for compatibility: cells
    // are mapped, not read into buffers. Fails only when the chart root cannot be listed.
    static ErrorOr<std::unique_ptr<TPv50Db>> Create(TPv50Dictionary& dictionary, const std::string& chartRoot,
                                                    long bufferSizeBytes);

    TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query) override;
    TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query, const char* dataSet) override;
    bool getCover(int level, GeoCover& cover) const override;
    bool getCover(const char* dataSet, GeoCover& cover) const override;

    const TPv50Dictionary& Dictionary() const { return *m_dictionary; }
    const std::vector<std::string>& OpenErrors() const { return m_openErrors; }

    // Told once of each cell whose payload is refused at its first use, with the refusal (the
    // file and the fault), on the thread whose query reached it. Set before any query runs.
    using TRefusalHandler = void (*)(const std::string& refusal, void* context);
    void SetRefusalHandler(TRefusalHandler handler, void* context) {
        m_refusalHandler = handler;
        m_refusalContext = context;
    }
    // Loads the cell's payload at its first use (TCellFile::Load), telling the refusal handler
    // when it is refused now; true when the cell can be read.
    bool Use(const TCellFile& cell) const;
    // The refusals so far, in the order they happened (any thread).
    std::vector<std::string> Refusals() const;
    // Bytes of the cells whose payloads are loaded.
    size_t LoadedBytes() const;
    // The cells of a level, in name order.
    const std::vector<const TCellFile*>& Cells(int level) const;
    const TCellFile* FindCell(std::string_view name) const;
    // Bytes of every cell file of the root.
    size_t MappedBytes() const;

private:
    TPv50Db(TPv50Dictionary& dictionary) : TGeoDb(dictionary), m_dictionary(&dictionary) {}

    TPv50Dictionary* m_dictionary;
    std::vector<std::unique_ptr<TCellFile>> m_cells;
    std::vector<const TCellFile*> m_byLevel[kLevels];
    std::vector<std::string> m_openErrors;
    TRefusalHandler m_refusalHandler = nullptr;
    void* m_refusalContext = nullptr;
    mutable std::mutex m_refusalLock;
    mutable std::vector<std::string> m_refusals;
};

// The plane rectangles (one, or two across the 180-degree meridian) of a geographic one.
int PlaneRectsOf(const GeoRect& rect, TPlaneRect out[2]);
GeoRect GeoRectOf(const TPlaneRect& rect);
