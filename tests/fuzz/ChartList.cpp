// The chart catalogue (chrlist.bin of the chart root): any file is read to no more entries than
// it holds records, a cut file is named, and every lookup the chart display makes on it (best
// chart of a point, scale of a level, walking the levels) stays inside what it read.
#include "engine/chart/ChartList.h"
#include "engine/geo/Angles.h"
#include "src/zev/ChartCatalog.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cstdlib>
#include <cstring>

namespace {

const TempDirectory& Scratch() {
    static TempDirectory dir;
    return dir;
}

TChartListEntry Entry(int level, double west, double south, double east, double north, uint32_t scale,
                      const char* name) {
    TChartListEntry e;
    e.Level = static_cast<uint8_t>(level);
    e.Bounds = {CellPlane::FromDegrees(west, south).x, CellPlane::FromDegrees(west, south).y,
                CellPlane::FromDegrees(east, north).x, CellPlane::FromDegrees(east, north).y};
    e.Scale = scale;
    e.Name = name;
    return e;
}

std::string Bytes(const std::vector<TChartListEntry>& entries) {
    auto bytes = ChartList::Serialize(entries);
    if (!bytes)
        std::abort();
    return bytes.Value();
}

std::vector<TFuzzInput> Seeds() {
    return {{"one", Bytes({Entry(6, -76.5, 38.9, -76.4, 39.0, 12000, "US5MD1MC")})},
            {"levels", Bytes({Entry(2, -80, 30, -70, 45, 1200000, "US2EC02M"),
                              Entry(4, -77, 38, -76, 39.5, 80000, "US4MD01M"),
                              Entry(5, -76.6, 38.8, -76.3, 39.1, 40000, "US5MD11M"),
                              Entry(6, -76.5, 38.9, -76.4, 39.0, 12000, "US5MD1MC"),
                              Entry(7, 179.5, -17, -179.5, -16, 5000, "FJ7DATEL")})},
            {"empty", Bytes({})}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch().Write("chrlist.bin", std::string(reinterpret_cast<const char*>(data), size));
    TChartCatalog catalog(Scratch().Path().c_str());
    // Never more entries than the file has records.
    std::size_t entries = 0;
    for (int level = 2; level < TChartCatalog::kLevels; ++level)
        entries += static_cast<std::size_t>(catalog.Count(level));
    if (entries > size / 27)
        std::abort();
    // A file shorter than its header or than the records its header announces is named.
    std::size_t announced = 0;
    for (std::size_t i = 0; i + 1 < 12 && i + 1 < size; i += 2)
        announced += data[i] | data[i + 1] << 8;
    const bool cut = size < 12 || announced * 27 > size - 12;
    if (cut && catalog.Problem().find("chrlist.bin") == std::string::npos)
        std::abort();
    const GeoPoint probes[] = {{deg2nrm(-76.45), deg2nrm(38.95)}, {deg2nrm(180.0), deg2nrm(-16.5)},
                               {0, 0}, {INT32_MIN, deg2nrm(-90.0)}, {INT32_MAX, deg2nrm(90.0)}};
    for (const GeoPoint& point : probes) {
        int level = -1;
        const auto* best = catalog.FindBestChart(point, &level, 7);
        if (best && (level < 0 || level >= TChartCatalog::kLevels || best < catalog.Entries(level) ||
                     best >= catalog.Entries(level) + catalog.Count(level)))
            std::abort();
        for (int l = -1; l <= TChartCatalog::kLevels; ++l)
            (void)catalog.FindScale(l, point);
    }
    for (int start = 0; start < TChartCatalog::kLevels; ++start) {
        TChartCatalog::TIterator it(catalog);
        if (!it.Set(start))
            continue;
        int level = 0, seen = 0;
        while (it.Next(&level))
            if (++seen > 6 * 65536)
                std::abort();
    }
    return 0;
}
