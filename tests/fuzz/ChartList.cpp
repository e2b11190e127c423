// The chart catalogue (chrlist.bin of the chart root): any file is read, and every lookup the
// chart display makes on it (best chart of a point, scale of a level, walking the levels) stays
// inside what it read.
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

std::string Serialized(const std::vector<TChartListEntry>& entries) {
    auto bytes = ChartList::Serialize(entries);
    if (!bytes)
        std::abort();
    return bytes.ReleaseValue();
}

std::vector<TFuzzInput> Seeds() {
    return {{"one", Serialized({Entry(6, -76.5, 38.9, -76.4, 39.0, 12000, "US5MD1MC")})},
            {"levels", Serialized({Entry(2, -80, 30, -70, 45, 1200000, "US2EC02M"),
                                             Entry(4, -77, 38, -76, 39.5, 80000, "US4MD01M"),
                                             Entry(5, -76.6, 38.8, -76.3, 39.1, 40000, "US5MD11M"),
                                             Entry(6, -76.5, 38.9, -76.4, 39.0, 12000, "US5MD1MC"),
                                             Entry(7, 179.5, -17, -179.5, -16, 5000, "FJ7DATEL")})},
            {"empty", Serialized({})}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch().Write("chrlist.bin", std::string(reinterpret_cast<const char*>(data), size));
    TChartCatalog catalog(Scratch().Path().c_str());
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
