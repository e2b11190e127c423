// The tide data file (TCD format) read through libtcd. libtcd keeps one global database and
// returns strings in static buffers, so every call into it, from every TcdFile function, runs
// under one process-wide lock, and at most one TcdFile is open at a time.
#pragma once

#include "engine/tide/ConstituentTable.h"
#include "engine/tide/HarmonicPredictor.h"
#include "platform/base/ErrorOr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tide {

// What the station index needs of one record.
struct TcdStation {
    std::int32_t record = 0;
    bool isReference = false;
    std::int32_t referenceRecord = -1; // of a subordinate station
    bool isTide = false;               // heights (feet or metres), not currents
    bool phasesReferToUtc = true;      // reference stations: phases on the Greenwich meridian
    double latDeg = 0;
    double lonDeg = 0; // east positive
    std::string name;
    std::string zoneName; // tz database name, e.g. ":America/Los_Angeles"
};

// Offsets of a subordinate station to its reference station's high and low waters:
// time_sub = time_ref + timeMin, height_sub = height_ref * factor + addCm.
struct SubordinateOffsets {
    struct Offset {
        double timeMin = 0;
        double factor = 1;
        double addCm = 0;
    };
    Offset high;
    Offset low;
};

class TcdFile {
public:
    static ErrorOr<std::unique_ptr<TcdFile>> open(const std::string& path);
    ~TcdFile();
    TcdFile(const TcdFile&) = delete;
    TcdFile& operator=(const TcdFile&) = delete;

    const std::string& path() const { return m_path; }
    const std::shared_ptr<const ConstituentTable>& constituents() const { return m_constituents; }

    // Every record in file order. Records with impossible values are left out and named in log.
    std::vector<TcdStation> readStations(std::vector<std::string>& log) const;
    // The constants of a tide reference station, heights converted to centimetres.
    ErrorOr<HarmonicConstants> readReferenceConstants(std::int32_t record) const;
    ErrorOr<SubordinateOffsets> readSubordinateOffsets(std::int32_t record) const;

private:
    TcdFile(std::string path, std::int32_t recordCount);
    std::string m_path;
    std::int32_t m_recordCount;
    std::shared_ptr<const ConstituentTable> m_constituents;
};

} // namespace tide
