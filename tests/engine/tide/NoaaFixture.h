// The NOAA fixture of the shared real data: a station's harmonic constants and NOAA's own
// published high and low waters for the same days.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tide::testing {

struct NoaaConstituent {
    std::string name;
    double amplitudeM;
    double phaseDeg; // referred to GMT
};

struct NoaaExtreme {
    std::int64_t utcSeconds; // since 1970-01-01
    double heightM;          // above MLLW
    bool high;
};

struct NoaaFixture {
    double meanLevelM = 0; // MSL above MLLW
    std::vector<NoaaConstituent> constituents;
    std::vector<NoaaExtreme> official;
};

// ZEV_SOURCE_DIR "/../shared/data/tides/" + name; empty when the file is absent.
std::optional<NoaaFixture> readNoaaFixture(const std::string& name);

} // namespace tide::testing
