// How the chart root's size weighs on the program: roots of 100, 500 and 1,000 cells made from
// the NOAA cells of the shared data: the seven real cells, and copies written by the cell
// writer under new names, laid side by side on a grid inside the real overview cell US1AK90M
// (three harbour copies of US5AK3MM, level 6, for each approach copy of US4AK3SB, level 5), so
// that every level holds what real cells of one level hold: cells beside each other, not on
// top. Measured per root: the open (chart database and catalogue), the resident memory it
// adds, and the memory and time of a harbour frame (US5MD1MC at 1:12,000), of an approach frame
// over the copies (1:50,000) and of a small-scale frame over hundreds of them (1:1,000,000),
// each at the level the program picks for its scale. With eager 1 every cell is loaded at the
// open, which is what opening a root cost before the payloads waited for their first use. The roots are written to /dev/shm when
// it exists (a thousand cells would crowd a small disk) and removed at exit.
#include "bench/RealCellsRoot.h"
#include "engine/chart/CellWriter.h"
#include "engine/chart/ChartList.h"
#include "engine/chart/Pv50Db.h"
#include "engine/geo/Angles.h"
#include "engine/pres/PresLib.h"
#include "src/zev/ChartCatalog.h"
#include "tests/engine/chart/ShiftedCellCopies.h"
#include "tests/src/zev/PainterFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kHarbourSource = "US5AK3MM";
constexpr const char* kApproachSource = "US4AK3SB";
// The south-west corner of the copies, inside US1AK90M (179 W to 134 W, 64.95 N to 74 N).
constexpr double kGridWestDeg = -172.0;
constexpr double kGridSouthDeg = 66.0;

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

fs::path ScratchFolder() {
    const fs::path shm = "/dev/shm";
    return (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / ("zev-bench-scale-" + std::to_string(getpid()));
}

struct TScaleRoots {
    fs::path folder = ScratchFolder();
    std::map<int, std::string> roots; // cells -> chart root
    GeoPoint gridCentre{};
    GeoPoint harbour{};
    std::string error;

    ~TScaleRoots() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Copies of one source in columns x rows, side by side, from the grid's corner.
    static void Lay(const TCellFile& source, const std::string& prefix, int count, int columns, const fs::path& root,
                    std::vector<TChartListEntry>& entries, std::string& error) {
        const TPlaneRect& b = source.Bounds();
        const TPlanePoint corner = CellPlane::FromDegrees(kGridWestDeg, kGridSouthDeg);
        for (int i = 0; i < count && error.empty(); ++i) {
            const int32_t dx = corner.x - b.xmin + (i % columns) * (b.xmax - b.xmin + 1);
            const int32_t dy = corner.y - b.ymin + (i / columns) * (b.ymax - b.ymin + 1);
            char name[16];
            std::snprintf(name, sizeof name, "%s%04d", prefix.c_str(), i);
            const TCellData copy = ShiftedCellCopy(source, name, dx, dy);
            if (auto written = TCellWriter::Write(copy, (root / (std::string(name) + ".cell")).string()); !written)
                error = written.ErrorMessage();
            entries.push_back({copy.Level, copy.Bounds, copy.Scale, copy.Kind, copy.Name});
        }
    }

    TScaleRoots() {
        const std::string& real = RealCellsRoot();
        if (real.empty()) {
            error = "the NOAA cells are not in ../shared/data/s57";
            return;
        }
        auto harbourCell = TCellFile::Open(real + "/" + kHarbourSource + ".cell");
        auto approachCell = TCellFile::Open(real + "/" + kApproachSource + ".cell");
        if (!harbourCell || !approachCell) {
            error = "the copied cells were not imported";
            return;
        }
        const TPlaneRect hb = harbourCell.Value()->Bounds(), ab = approachCell.Value()->Bounds();
        for (int cells : {100, 500, 1000}) {
            const fs::path root = folder / std::to_string(cells);
            fs::create_directories(root);
            std::vector<TChartListEntry> entries;
            for (const auto& entry : fs::directory_iterator(real))
                if (entry.path().extension() == ChartList::kCellExtension) {
                    fs::copy_file(entry.path(), root / entry.path().filename());
                    auto cell = TCellFile::OpenDirectory(entry.path().string());
                    if (cell && cell.Value()->Level() >= 2)
                        entries.push_back({cell.Value()->Level(), cell.Value()->Bounds(), cell.Value()->Scale(),
                                           cell.Value()->Kind(), cell.Value()->Name()});
                }
            const int copies = cells - static_cast<int>(entries.size());
            const int approaches = copies / 4, harbours = copies - approaches;
            // About square: the harbour copies are about three times as wide as high.
            const int harbourColumns = std::max(1, static_cast<int>(std::lround(std::sqrt(harbours / 3.0) * 1.7)));
            Lay(*harbourCell.Value(), "H", harbours, harbourColumns, root, entries, error);
            Lay(*approachCell.Value(), "A", approaches, std::max(1, static_cast<int>(std::lround(std::sqrt(approaches)))),
                root, entries, error);
            if (auto written = ChartList::Write(root.string(), entries); !written && error.empty())
                error = written.ErrorMessage();
            if (!error.empty())
                return;
            roots[cells] = root.string();
        }
        // The grid's middle, a little inside the harbour copies' first rows.
        const int32_t w = hb.xmax - hb.xmin + 1, h = ab.ymax - ab.ymin + 1;
        const TPlanePoint corner = CellPlane::FromDegrees(kGridWestDeg, kGridSouthDeg);
        gridCentre = {corner.x + 4 * w, rad2nrm(CellPlane::LatRadOfY(corner.y + h))};
    }
};

TScaleRoots& Roots() {
    static TScaleRoots roots;
    return roots;
}

struct TFrameRun {
    double ms = 0;
    double residentGrowthMB = 0;
    int objects = 0;
    bool failed = false;
};

TFrameRun DrawFrame(TPv50Db& db, TPainterFrame& frame, const GeoPoint& centre, long scale, double before) {
    const TPainterView view{centre, scale, db.getLevel(scale), 3, false, MapOptions::Grid};
    TFrameRun run;
    // The first frame loads the cells it reaches; the time is of the frames after it.
    frame.Draw(db, view);
    run.residentGrowthMB = (ResidentBytes() - before) / 1e6;
    // The median of a few, as the machine lets them run.
    std::vector<double> ms;
    for (int i = 0; i < 9; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!frame.Draw(db, view))
            run.failed = true;
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + 4, ms.end());
    run.ms = ms[4];
    run.objects = frame.times.objects;
    return run;
}

void BM_ChartRootScale(benchmark::State& state) {
    TScaleRoots& roots = Roots();
    if (!roots.error.empty()) {
        state.SkipWithError(roots.error.c_str());
        return;
    }
    const int cells = static_cast<int>(state.range(0));
    // 1: every cell checked and made resident at the open, as the open did before it read only
    // the directories: the curve to compare with.
    const bool eager = state.range(1) != 0;
    const std::string& root = roots.roots.at(cells);
    static TPaletteScreen screen(1280, 1024);
    auto& dictionary = const_cast<TPv50Dictionary&>(BenchDictionary());
    static const std::unique_ptr<TPresLib> presentation = [&] {
        std::unique_ptr<TPresLib> made(TPresLib::Create(dictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        dictionary.SetPresentation(made.get());
        return made;
    }();
    if (!presentation) {
        state.SkipWithError("the chart presentation does not load");
        return;
    }
    TPainterFrame frame(1280, 1024);
    double openMs = 0, openMB = 0, loadedMB = 0;
    TFrameRun harbour, approach, overview;
    for (auto _ : state) {
        // The pages an earlier root or iteration freed go back to the system first: a heap that
        // reused them would hide what this open and these frames make resident.
        malloc_trim(0);
        const double before = ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        auto db = TPv50Db::Create(dictionary, root, 0);
        if (eager && db)
            for (int level = 0; level < TGeoDb::kLevels; ++level)
                for (const TCellFile* cell : db.Value()->Cells(level))
                    db.Value()->Use(*cell);
        TChartCatalog catalogue(root.c_str());
        openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!db || !db.Value()->OpenErrors().empty()) {
            state.SkipWithError("the chart root does not open");
            return;
        }
        openMB = (ResidentBytes() - before) / 1e6;
        TPv50Db& opened = *db.Value();
        GeoCover cover;
        opened.getCover("US5MD1MC", cover);
        const GeoRect h = cover.bounds();
        const GeoPoint harbourCentre{static_cast<int32_t>((int64_t{h.min.lon} + h.max.lon) / 2),
                                     static_cast<int32_t>((int64_t{h.min.lat} + h.max.lat) / 2)};
        harbour = DrawFrame(opened, frame, harbourCentre, 12000, before);
        approach = DrawFrame(opened, frame, roots.gridCentre, 50000, before);
        overview = DrawFrame(opened, frame, roots.gridCentre, 1000000, before);
        loadedMB = static_cast<double>(opened.LoadedBytes()) / 1e6;
        if (harbour.failed || approach.failed || overview.failed) {
            state.SkipWithError("a frame was not drawn");
            return;
        }
        state.SetIterationTime(openMs / 1e3);
    }
    state.counters["open_ms"] = openMs;
    state.counters["rss_open_MB"] = openMB;
    state.counters["harbour_ms"] = harbour.ms;
    state.counters["rss_harbour_MB"] = harbour.residentGrowthMB;
    state.counters["harbour_objects"] = harbour.objects;
    state.counters["approach_ms"] = approach.ms;
    state.counters["approach_objects"] = approach.objects;
    state.counters["rss_approach_MB"] = approach.residentGrowthMB;
    state.counters["overview_ms"] = overview.ms;
    state.counters["overview_objects"] = overview.objects;
    state.counters["rss_overview_MB"] = overview.residentGrowthMB;
    state.counters["loaded_cells_MB"] = loadedMB;
}
BENCHMARK(BM_ChartRootScale)
    ->ArgNames({"cells", "eager"})
    ->ArgsProduct({{100, 500, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
