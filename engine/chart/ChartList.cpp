/*
 * Builds the catalogue of a chart root from the cell files in it. Each file is opened and checked
 * in full; one that cannot be used is reported in problems and left out, and the rest still make a
 * catalogue. The entries are ordered by scale, then serialized as six cell counts, for levels 2 to
 * 7, followed by the records level by level.
 */
#include "engine/chart/ChartList.h"

#include "engine/chart/CellFile.h"
#include "platform/win32/kernel/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

template <typename T> void Append(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// One unit is about 9.3 mm, so even the ends of the int32 range give only about 20,038,297 m
// either way and the cast cannot overflow.
int32_t Metres(int32_t planeUnits) {
    return static_cast<int32_t>(std::lround(planeUnits * CellPlane::kMetresPerUnit));
}

}  // namespace

// Yields 12 bytes of counts, then 27 bytes a cell without padding: 16 of bounds, 2 of scale, 1 of
// kind, 8 of name. Entries of a level outside 2 to 7 are neither counted nor written.
ErrorOr<std::string> ChartList::Serialize(const std::vector<TChartListEntry>& entries) {
    std::string out;
    for (int level = 2; level <= 7; ++level) {
        auto count = std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.Level == level; });
        if (count > 65535)
            return Error(std::string(kFileName) + ": level " + std::to_string(level) + " has " + std::to_string(count) +
                         " cells, the catalogue holds at most 65535 a level");
        Append<uint16_t>(out, static_cast<uint16_t>(count));
    }
    for (int level = 2; level <= 7; ++level) {
        for (const auto& e : entries) {
            if (e.Level != level)
                continue;
            Append<int32_t>(out, Metres(e.Bounds.xmin));
            Append<int32_t>(out, Metres(e.Bounds.ymin));
            Append<int32_t>(out, Metres(e.Bounds.xmax));
            Append<int32_t>(out, Metres(e.Bounds.ymax));
            // Rounds to the nearest thousand, halves up: 22,499 gives 22 and 22,500 gives 23.
            // Scales too large for the field stay at 65535.
            uint32_t thousands = std::min<uint32_t>((e.Scale + 500) / 1000, 65535);
            Append<uint16_t>(out, static_cast<uint16_t>(thousands));
            Append<uint8_t>(out, e.Kind);
            // Names are cut at 8 characters and shorter ones padded with zeros; a name of 8 or
            // more has no closing zero.
            char name[8] = {};
            std::memcpy(name, e.Name.data(), std::min<size_t>(e.Name.size(), 8));
            out.append(name, 8);
        }
    }
    return out;
}

ErrorOr<void> ChartList::Write(const std::string& chartRoot, const std::vector<TChartListEntry>& entries) {
    std::string path = chartRoot;
    if (!path.empty() && path.back() != '/')
        path += '/';
    auto bytes = Serialize(entries);
    if (!bytes)
        return bytes.GetError();
    return WriteFileAtomically(path + kFileName, bytes.Value());
}

ErrorOr<void> ChartList::WriteForRoot(const std::string& chartRoot, std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    // If the directory cannot be opened, the iterator equals the end and the loop does not run;
    // the test of error after it tells this from an empty root.
    for (const auto& entry : fs::directory_iterator(chartRoot, error))
        if (entry.path().extension() == kCellExtension)
            files.push_back(entry.path().string());
    if (error)
        return Error("cannot list the chart root " + chartRoot + ": " + error.message());
    // Directories list in no fixed order. Sorting the paths makes the catalogue repeatable, also
    // among cells of equal scale, since the later sort is stable.
    std::sort(files.begin(), files.end());
    std::vector<TChartListEntry> entries;
    for (const auto& file : files) {
        // Open, not OpenDirectory, so a cell with a sound header but a damaged payload is kept out
        // too.
        auto cell = TCellFile::Open(file);
        if (!cell) {
            problems.push_back(cell.ErrorMessage());
            continue;
        }
        const TCellFile& c = *cell.Value();
        if (c.Level() < 2) {
            problems.push_back("chart cell " + file + " has level " + std::to_string(c.Level()) + ", below 2");
            continue;
        }
        entries.push_back({c.Level(), c.Bounds(), c.Scale(), c.Kind(), c.Name()});
    }
    // Within a level, smaller scales (wider cells) first; a catalogue search in file order
    // then meets the same cell whatever the names are.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TChartListEntry& a, const TChartListEntry& b) { return a.Scale > b.Scale; });
    // The sort mixed the levels; Serialize separates them again and keeps the scale order within
    // each. A root without usable cells still gets a catalogue, with six zero counts.
    return Write(chartRoot, entries);
}
