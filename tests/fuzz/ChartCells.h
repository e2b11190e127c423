// What the chart fuzz targets share: the shipped dictionary, a chart root holding the input as
// its one cell (checksums made right first, so that the structure checks behind them are what
// the fuzzer meets), and seed cells: the demo chart's and a small cell of every geometry, every
// attribute type and a lighted buoy with its parts, written by the cell writer.
#pragma once

#include "engine/chart/CellFormat.h"
#include "engine/chart/CellWriter.h"
#include "engine/chart/Crc32c.h"
#include "engine/chart/Pv50Codes.h"
#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tools/demo-chart/DemoChart.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace ChartCells {

inline TPv50Dictionary& Dictionary() {
    static auto dictionary = [] {
        auto created = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        if (!created)
            std::abort();
        return created.ReleaseValue();
    }();
    return *dictionary;
}

inline void FixChecksums(std::string& bytes) {
    if (bytes.size() < CellFormat::kHeaderSize)
        return;
    const std::uint32_t payload =
        Crc32c(bytes.data() + CellFormat::kHeaderSize, bytes.size() - CellFormat::kHeaderSize);
    std::memcpy(bytes.data() + CellFormat::Header::PayloadCrc, &payload, 4);
    std::memset(bytes.data() + CellFormat::Header::HeaderCrc, 0, 4);
    const std::uint32_t header = Crc32c(bytes.data(), CellFormat::kHeaderSize);
    std::memcpy(bytes.data() + CellFormat::Header::HeaderCrc, &header, 4);
}

// The chart database of a root holding the bytes as its one cell, with that cell, its bounds
// and their centre; no database when the cell is refused.
struct TOpenedCell {
    std::unique_ptr<TPv50Db> db;
    const TCellFile* file = nullptr;
    GeoRect bounds;
    GeoPoint centre;
};

inline TOpenedCell OpenCell(const std::uint8_t* data, std::size_t size) {
    static TempDirectory root;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FixChecksums(bytes);
    root.Write("FUZZ.cell", bytes);
    auto db = TPv50Db::Create(Dictionary(), root.Path(), 0);
    if (!db)
        std::abort(); // the root itself can be listed
    TOpenedCell opened;
    if (!db.Value()->OpenErrors().empty())
        return opened;
    for (int level = 0; level < TGeoDb::kLevels && !opened.file; ++level)
        if (!db.Value()->Cells(level).empty())
            opened.file = db.Value()->Cells(level).front();
    if (!opened.file || !db.Value()->Use(*opened.file)) {
        opened.file = nullptr; // the payload is refused where the program would first use it
        return opened;
    }
    opened.db = db.ReleaseValue();
    opened.bounds = GeoRectOf(opened.file->Bounds());
    opened.centre = {
        static_cast<std::int32_t>((static_cast<std::int64_t>(opened.bounds.min.lon) + opened.bounds.max.lon) / 2),
        static_cast<std::int32_t>((static_cast<std::int64_t>(opened.bounds.min.lat) + opened.bounds.max.lat) / 2)};
    return opened;
}

inline TPlanePoint P(double lonDeg, double latDeg) { return CellPlane::FromDegrees(lonDeg, latDeg); }

inline TCellObject Object(std::uint16_t code, CellFormat::Geometry geometry, std::vector<TPlanePoint> points) {
    TCellObject o;
    o.Class = code;
    o.Priority = Dictionary().GetPriority(code);
    o.Geometry = geometry;
    o.Points = std::move(points);
    if (!o.Points.empty())
        o.Parts = {static_cast<std::uint32_t>(o.Points.size())};
    return o;
}

// A harbour cell over 10..10.1 E, 50..50.1 N: a depth area, a contour, soundings, a rock, a
// wreck, an obstruction, and a lighted buoy complex of a buoy, a light and a top mark.
inline TCellData SmallCell() {
    TCellData cell;
    cell.Name = "FUZZHARB";
    cell.Level = 6;
    cell.Scale = 12000;
    cell.Bounds = {P(10, 50).x, P(10, 50).y, P(10.1, 50.1).x, P(10.1, 50.1).y};
    auto& objects = cell.Objects;
    objects.push_back(Object(Pv50::kDepthArea, CellFormat::kArea,
                             {P(10, 50), P(10.1, 50), P(10.1, 50.1), P(10, 50.1), P(10, 50)}));
    objects.back().Attrs = {TCellAttr::Number(Pv50::kDrval1, 5.0f), TCellAttr::Number(67, 10.0f)};
    objects.push_back(Object(45, CellFormat::kLine, {P(10.01, 50.05), P(10.05, 50.06), P(10.09, 50.05)}));
    objects.back().Attrs = {TCellAttr::Number(113, 5.0f)};
    objects.push_back(Object(Pv50::kSounding, CellFormat::kPoint, {P(10.02, 50.02)}));
    objects.back().Attrs = {TCellAttr::Number(Pv50::kValSou, 4.5f)};
    objects.push_back(Object(Pv50::kRock, CellFormat::kPoint, {P(10.03, 50.03)}));
    objects.back().Attrs = {TCellAttr::Code8(124, 3), TCellAttr::Number(Pv50::kValSou, 1.5f),
                            TCellAttr::Code8(69, 2)};
    objects.push_back(Object(Pv50::kWreck, CellFormat::kPoint, {P(10.04, 50.04)}));
    objects.back().Attrs = {TCellAttr::Code8(57, 2), TCellAttr::Number(Pv50::kValSou, 3.25f),
                            TCellAttr::Text(Pv50::kObjNam, "Old hulk")};
    objects.push_back(Object(Pv50::kObstruction, CellFormat::kArea,
                             {P(10.06, 50.06), P(10.07, 50.06), P(10.07, 50.07), P(10.06, 50.06)}));
    objects.back().Attrs = {TCellAttr::Code8(124, 5)};
    const auto complex = static_cast<std::int32_t>(objects.size() + 3);
    objects.push_back(Object(17, CellFormat::kPoint, {P(10.05, 50.05)})); // lateral buoy
    objects.back().Attrs = {TCellAttr::Code8(24, 1), TCellAttr::Code8(105, 2), TCellAttr::List(59, {3, 1})};
    objects.push_back(Object(Pv50::kLight, CellFormat::kPoint, {P(10.05, 50.05)}));
    objects.back().Attrs = {TCellAttr::List(59, {3}), TCellAttr::Code8(58, 2), TCellAttr::Text(72, "(2)")};
    objects.push_back(Object(Pv50::kTopmark, CellFormat::kPoint, {P(10.05, 50.05)}));
    objects.back().Attrs = {TCellAttr::Code8(106, 3), TCellAttr::List(59, {3})};
    TCellObject buoy = Object(Pv50::kLightedBuoy, CellFormat::kNone, {});
    buoy.Attrs = {TCellAttr::Text(Pv50::kObjNam, "No 7")};
    for (std::int32_t part = complex - 3; part < complex; ++part) {
        objects[static_cast<std::size_t>(part)].Parent = complex;
        buoy.Children.push_back(static_cast<std::uint32_t>(part));
    }
    objects.push_back(std::move(buoy));
    return cell;
}

inline std::vector<TFuzzInput> Seeds() {
    std::vector<TFuzzInput> seeds;
    auto small = TCellWriter::Serialize(SmallCell());
    if (!small)
        std::abort();
    seeds.push_back({"small.cell", small.Value()});
    TempDirectory demo;
    if (WriteDemoChartRoot(demo.Path(), Dictionary()).IsError())
        std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(demo.Path()))
        if (entry.path().extension() == ".cell")
            seeds.push_back({"demo-" + entry.path().filename().string(), demo.Read(entry.path().filename())});
    return seeds;
}

} // namespace ChartCells
