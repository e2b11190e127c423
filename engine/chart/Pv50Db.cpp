/*
 * Opens the cell files of a chart root and answers for their coverage, loading and refusals.
 * Create lists and sorts the files, opens each directory and then groups the cells by level.
 * Iterators pick cells through Cells or FindCell and must pass each through Use before reading its
 * objects. The free functions convert between geographic rectangles and the integer plane in which
 * cells are searched.
 */
#include "engine/chart/Pv50Db.h"

#include "engine/chart/Pv50Iterator.h"
#include "engine/geo/Angles.h"
#include "platform/win32/kernel/PathMap.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <numbers>

namespace fs = std::filesystem;

namespace {

// Angles are integers with 2^31 to the half turn, so 1073741824 is pi / 2, or 90 degrees.
int32_t YOfLatNrm(int32_t lat) { return CellPlane::YOfLatRad(lat * (std::numbers::pi / 2147483648.0)); }

}  // namespace

int PlaneRectsOf(const GeoRect& rect, TPlaneRect out[2]) {
    // Without latitudes there is nothing to search, and out is left unwritten.
    if (!rect.hasLatitudes())
        return 0;
    int32_t ymin = YOfLatNrm(rect.min.lat), ymax = YOfLatNrm(rect.max.lat);
    if (rect.coversAllLongitudes()) {
        out[0] = {INT32_MIN, ymin, INT32_MAX, ymax};
        return 1;
    }
    if (!rect.crossesAntimeridian()) {
        out[0] = {rect.min.lon, ymin, rect.max.lon, ymax};
        return 1;
    }
    // The plane ends at the 180-degree meridian: one piece runs from the western edge to
    // INT32_MAX, the other from INT32_MIN to the eastern edge.
    out[0] = {rect.min.lon, ymin, INT32_MAX, ymax};
    out[1] = {INT32_MIN, ymin, rect.max.lon, ymax};
    return 2;
}

GeoRect GeoRectOf(const TPlaneRect& rect) {
    return {{rect.xmin, rad2nrm(CellPlane::LatRadOfY(rect.ymin))}, {rect.xmax, rad2nrm(CellPlane::LatRadOfY(rect.ymax))}};
}

ErrorOr<std::unique_ptr<TPv50Db>> TPv50Db::Create(TPv50Dictionary& dictionary, const std::string& chartRoot,
                                                  long /*bufferSizeBytes*/) {
    std::string root = HostPath(chartRoot);
    if (root.empty())
        root = ".";
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(root, error))
        if (entry.path().extension() == ".cell")
            files.push_back(entry.path().string());
    // A directory that cannot be opened yields the end iterator, so the loop is skipped and the
    // error shows here.
    if (error)
        return Error("cannot list the chart root " + chartRoot + " (" + root + "): " + error.message());
    // Directory order is unspecified; sorting gives Cells its name order.
    std::sort(files.begin(), files.end());
    auto db = std::unique_ptr<TPv50Db>(new TPv50Db(dictionary));
    for (const auto& file : files) {
        auto cell = TCellFile::OpenDirectory(file);
        if (!cell) {
            db->m_openErrors.push_back(cell.ErrorMessage());
            continue;
        }
        db->m_cells.push_back(cell.ReleaseValue());
    }
    // m_cells owns the cells, and the level lists only point to them.
    for (const auto& cell : db->m_cells)
        db->m_byLevel[cell->Level()].push_back(cell.get());
    return db;
}

TGdbObjectIterator* TPv50Db::newGdbObjectIterator(TGdbQuery& query) { return new TPv50Iterator(*this, query); }

TGdbObjectIterator* TPv50Db::newGdbObjectIterator(TGdbQuery& query, const char*) { return newGdbObjectIterator(query); }

bool TPv50Db::getCover(int level, GeoCover& cover) const {
    cover.clear();
    if (level < 0 || level >= kLevels)
        return false;
    for (const TCellFile* cell : m_byLevel[level])
        cover.add(GeoRectOf(cell->Bounds()));
    return !cover.isEmpty();
}

bool TPv50Db::getCover(const char* dataSet, GeoCover& cover) const {
    cover.clear();
    const TCellFile* cell = dataSet ? FindCell(dataSet) : nullptr;
    if (cell)
        cover.add(GeoRectOf(cell->Bounds()));
    return cell != nullptr;
}

const std::vector<const TCellFile*>& TPv50Db::Cells(int level) const {
    // A level out of range reads the nearest list, whereas getCover answers false for it.
    return m_byLevel[std::clamp(level, 0, kLevels - 1)];
}

const TCellFile* TPv50Db::FindCell(std::string_view name) const {
    for (const auto& cell : m_cells)
        if (cell->Name() == name)
            return cell.get();
    return nullptr;
}

bool TPv50Db::Use(const TCellFile& cell) const {
    bool refusedNow = false;
    if (cell.Load(&refusedNow))
        return true;
    // A cell refused at an earlier use also fails to load, but is not recorded again.
    if (refusedNow) {
        {
            std::lock_guard guard(m_refusalLock);
            m_refusals.push_back(cell.Refusal());
        }
        // Called after the lock is released, so a handler may call Refusals without deadlock.
        if (m_refusalHandler)
            m_refusalHandler(cell.Refusal(), m_refusalContext);
    }
    return false;
}

std::vector<std::string> TPv50Db::Refusals() const {
    std::lock_guard guard(m_refusalLock);
    return m_refusals;
}

size_t TPv50Db::LoadedBytes() const {
    size_t total = 0;
    for (const auto& cell : m_cells)
        if (cell->IsLoaded())
            total += cell->FileSize();
    return total;
}

size_t TPv50Db::MappedBytes() const {
    size_t total = 0;
    for (const auto& cell : m_cells)
        total += cell->FileSize();
    return total;
}
