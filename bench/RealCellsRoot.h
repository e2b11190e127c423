// Every NOAA cell of the shared data (each folder of ../shared/data/s57 holding its base cell),
// imported once per benchmark program into a temporary chart root that goes at exit. Empty
// when the shared data is absent.
#pragma once

#include "bench/ChartBenchRoot.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> RealCellSources() {
    namespace fs = std::filesystem;
    std::vector<std::string> sources;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(BenchS57Dir(), error)) {
        const fs::path base = entry.path() / (entry.path().filename().string() + ".000");
        if (entry.is_directory() && fs::exists(base))
            sources.push_back(base.string());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

inline const std::string& RealCellsRoot() {
    static const std::string kAbsent;
    static const std::vector<std::string> sources = RealCellSources();
    if (sources.empty())
        return kAbsent;
    static TempDirectory folder;
    static const bool imported = (ImportCharts(sources, folder.Path(), BenchDictionary(), nullptr), true);
    (void)imported;
    return folder.Path();
}
