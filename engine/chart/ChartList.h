// "chrlist.bin", the catalogue of a chart root: per level 2 to 7 the cells' bounds in
// spherical Mercator metres (R = 6,378,388 m), compilation scale / 1000, a kind byte and an
// eight-character name. Layout: six uint16 record counts (levels 2 to 7), then 27-byte
// records {int32 x1, y1, x2, y2; uint16 scale / 1000; uint8 kind; char[8] name}, level by
// level, little-endian, no padding.
#pragma once

#include "engine/chart/CellPlane.h"
#include "platform/base/ErrorOr.h"

#include <cstdint>
#include <string>
#include <vector>

// Kind byte of the records this program writes.
enum : uint8_t {
    kChartKindEnc = 1,    // imported from an S-57 ENC cell
    kChartKindDemo = 2,   // the built-in demo chart
};

struct TChartListEntry {
    uint8_t Level = 2;           // 2 to 7
    TPlaneRect Bounds;           // cell plane (CellPlane.h)
    uint32_t Scale = 0;          // compilation scale denominator
    uint8_t Kind = kChartKindEnc;
    std::string Name;            // the first 8 characters are kept
};

namespace ChartList {

constexpr const char* kFileName = "chrlist.bin";

// The file's bytes; a level of more than 65,535 cells, which the counts cannot hold, is an error.
ErrorOr<std::string> Serialize(const std::vector<TChartListEntry>& entries);
// Writes chartRoot/chrlist.bin atomically.
ErrorOr<void> Write(const std::string& chartRoot, const std::vector<TChartListEntry>& entries);
// Rewrites chartRoot/chrlist.bin from every cell file there (extension kCellExtension);
// cell files that do not open are left out and named in problems.
ErrorOr<void> WriteForRoot(const std::string& chartRoot, std::vector<std::string>& problems);

constexpr const char* kCellExtension = ".cell";

}  // namespace ChartList
