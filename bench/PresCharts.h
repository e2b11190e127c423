// The charts of the frame benchmarks: the application palette on the screen, the chart
// dictionary with its presentation, the NOAA harbour and approach cells imported and the demo
// chart written into a temporary folder at first use. A chart absent stays null.
#pragma once

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"
#include "tests/src/zev/PainterFrame.h"
#include "tools/chart-import/ChartImporter.h"
#include "tools/demo-chart/DemoChart.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

struct TPresCharts {
    std::unique_ptr<TPaletteScreen> screen;
    std::unique_ptr<TPv50Dictionary> dictionary;
    std::unique_ptr<TPresLib> presentation;
    std::unique_ptr<TPv50Db> noaa;
    std::unique_ptr<TPv50Db> demo;
    std::filesystem::path root;

    TPresCharts() {
        namespace fs = std::filesystem;
        screen = std::make_unique<TPaletteScreen>(1280, 1024);
        dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC").ReleaseValue();
        presentation.reset(TPresLib::Create(*dictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        dictionary->SetPresentation(presentation.get());
        root = fs::temp_directory_path() / ("zev-bench-pres-" + std::to_string(::getpid()));
        const std::string s57 = ZEV_SOURCE_DIR "/../shared/data/s57/";
        if (fs::exists(s57 + "US5MD1MC")) {
            ImportCharts({s57 + "US5MD1MC", s57 + "US4MD81M"}, (root / "noaa").string(), *dictionary, nullptr);
            noaa = TPv50Db::Create(*dictionary, (root / "noaa").string(), 0).ReleaseValue();
        }
        if (!WriteDemoChartRoot((root / "demo").string(), *dictionary).IsError())
            demo = TPv50Db::Create(*dictionary, (root / "demo").string(), 0).ReleaseValue();
    }
    ~TPresCharts() {
        noaa.reset();
        demo.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static GeoPoint Centre(const GeoRect& r) {
        return {static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lon) + r.max.lon) / 2),
                static_cast<std::int32_t>((static_cast<std::int64_t>(r.min.lat) + r.max.lat) / 2)};
    }
    // The view of a NOAA cell's centre at scale, north up.
    TPainterView NoaaView(const char* cell, long scale, std::uint32_t options = 0) const {
        GeoCover cover;
        noaa->getCover(cell, cover);
        return {Centre(cover.bounds()), scale, noaa->FindCell(cell)->Level(), 3, false, options};
    }
    // The demo's harbour level with every category in full detail.
    TPainterView DemoDensestView() const {
        int level = TGeoDb::kLevels - 1;
        GeoCover cover;
        while (level > 0 && !(demo->getCover(level, cover) && !cover.isEmpty()))
            --level;
        return {Centre(cover.bounds()), demo->getScale(level), level, 7, true};
    }
};

inline TPresCharts& PresCharts() {
    static TPresCharts charts;
    return charts;
}
