// The chart root of the six NOAA cells of the shared data, imported once per benchmark
// program into a temporary folder that goes at exit. Empty when the shared data is absent.
#pragma once

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tools/chart-import/ChartImporter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

inline const char* const kBenchCells[] = {"US1AK90M", "US3DE01M", "US4MD81M", "US5AK3MM", "US5MD1MC", "US6LGBDE"};

inline std::string BenchS57Dir() { return ZEV_SOURCE_DIR "/../shared/data/s57"; }

inline std::vector<std::string> BenchSources() {
    std::vector<std::string> sources;
    for (const char* cell : kBenchCells)
        sources.push_back(BenchS57Dir() + "/" + cell + "/" + cell + ".000");
    return sources;
}

inline const TPv50Dictionary& BenchDictionary() {
    static std::unique_ptr<TPv50Dictionary> dictionary = [] {
        auto created = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        return created ? created.ReleaseValue() : nullptr;
    }();
    return *dictionary;
}

// The imported root, made at first use and removed at exit (after the database over it,
// which is made later and so destroyed first).
inline const std::string& BenchChartRoot() {
    static const std::string kAbsent;
    if (!std::filesystem::exists(BenchS57Dir() + "/US5MD1MC/US5MD1MC.000"))
        return kAbsent;
    static TempDirectory folder;
    static const bool imported = (ImportCharts(BenchSources(), folder.Path(), BenchDictionary(), nullptr), true);
    (void)imported;
    return folder.Path();
}

// The chart database over the imported root, opened once; null when the shared data is absent.
inline TPv50Db* BenchChartDb() {
    static std::unique_ptr<TPv50Db> db = [] {
        const std::string& root = BenchChartRoot();
        if (root.empty())
            return std::unique_ptr<TPv50Db>();
        auto opened = TPv50Db::Create(const_cast<TPv50Dictionary&>(BenchDictionary()), root, 0);
        return opened ? opened.ReleaseValue() : nullptr;
    }();
    return db.get();
}
