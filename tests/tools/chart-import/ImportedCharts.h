// The NOAA cells of the shared data imported once into a chart root that every test process
// of this program reuses (ctest runs each case in its own process): the first process
// imports under a file lock, the others find the stamp and read the result.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct TImportedCharts {
    bool Available = false;          // false when the shared data is absent
    std::string Root;                // the chart root
    std::string DataDir;             // the NOAA cells
    // Per cell and S-57 class: features read, objects made, features skipped.
    struct Counts {
        int64_t Read = 0, Made = 0, Skipped = 0;
    };
    std::map<std::string, std::map<std::string, Counts>> PerCell;
    int Failures = 0;
};

const TImportedCharts& ImportedCharts();

std::string SharedS57Dir();
