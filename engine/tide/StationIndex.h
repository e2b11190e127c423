// The tide stations offered to the chart: the tide (not current) reference stations of the tide
// data file, and the subordinate stations whose reference station is such a station. Positions
// are rounded to whole minutes of arc; of stations on the same minute, the first in file order is
// offered and the others are not. Built once, then only read (by any thread).
#pragma once

#include "engine/tide/TcdFile.h"
#include "engine/tide/TideData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tide {

struct TideStation {
    IndexFileStruct point;
    std::int32_t referenceRecord; // subordinate stations: the reference station's record; else -1
    std::string zoneName;
};

class StationIndex {
public:
    // Stations in file order; what is not offered, and why, is added to log.
    static StationIndex build(const std::vector<TcdStation>& stations, std::vector<std::string>& log);

    int size() const { return static_cast<int>(m_stations.size()); }
    const TideStation& at(int index) const { return m_stations[index]; }
    // The station offered on that minute of position, or null.
    const TideStation* find(std::int16_t latArcMin, std::int16_t lonArcMin) const;

private:
    std::vector<TideStation> m_stations;                    // in file order
    std::vector<std::pair<std::int32_t, int>> m_byPosition; // position key, index; sorted
};

} // namespace tide
