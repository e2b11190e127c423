// Small tide data files written with libtcd, for the tide file target's seeds and reproducers.
#pragma once

#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tcd.h>
#include <vector>

namespace TcdFiles {

struct TStation {
    const char* name;
    double latDeg, lonDeg;
    const char* zone;
    bool subordinate;
};

// A file of the four main constituents over 2020..2039 and the stations, made by libtcd.
inline std::string Write(const TempDirectory& dir, const std::vector<TStation>& stations) {
    const std::string path = dir / "seed.tcd";
    char m2[] = "M2", s2[] = "S2", k1[] = "K1", o1[] = "O1";
    char* names[] = {m2, s2, k1, o1};
    double speeds[] = {28.9841042, 30.0, 15.0410686, 13.9430356};
    constexpr int kYears = 20;
    float factors[4][kYears], arguments[4][kYears];
    float* factorRows[4];
    float* argumentRows[4];
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < kYears; ++y) {
            factors[c][y] = 1.0f + 0.01f * static_cast<float>(c) * std::sin(static_cast<float>(y));
            arguments[c][y] = static_cast<float>((37 * c + 11 * y) % 360);
        }
        factorRows[c] = factors[c];
        argumentRows[c] = arguments[c];
    }
    std::string file = path;
    if (!create_tide_db(file.data(), 4, names, speeds, 2020, kYears, argumentRows, factorRows))
        std::abort();
    DB_HEADER_PUBLIC db = get_tide_db_header();
    char meters[] = "meters";
    for (const TStation& s : stations) {
        static TIDE_RECORD record;
        std::memset(&record, 0, sizeof record);
        record.header.record_type = s.subordinate ? SUBORDINATE_STATION : REFERENCE_STATION;
        record.header.latitude = s.latDeg;
        record.header.longitude = s.lonDeg;
        record.header.reference_station = s.subordinate ? 0 : -1;
        std::string zone = s.zone;
        record.header.tzfile = static_cast<NV_INT16>(find_or_add_tzfile(zone.data(), &db));
        std::strncpy(record.header.name, s.name, ONELINER_LENGTH - 1);
        record.level_units = static_cast<NV_U_BYTE>(find_level_units(meters));
        record.datum_offset = 1.5f;
        const float amplitudes[] = {1.2f, 0.4f, 0.15f, 0.1f}, epochs[] = {120, 150, 200, 180};
        for (int c = 0; c < 4; ++c) {
            record.amplitude[c] = amplitudes[c];
            record.epoch[c] = epochs[c];
        }
        record.max_time_add = 45;   // +0:45
        record.min_time_add = -110; // -1:10
        record.max_level_multiply = 0.9f;
        record.min_level_multiply = 1.1f;
        record.max_level_add = 0.1f;
        record.flood_begins = record.ebb_begins = NULLSLACKOFFSET;
        if (!add_tide_record(&record, &db))
            std::abort();
    }
    close_tide_db();
    return dir.Read("seed.tcd");
}

// The file on which libtcd ends the process with exit() while it reads it (found by the fuzzer):
// the one-station seed with an unknown zone, one byte set after the time zone ":Europe/Luxembourg"
// and eleven zero bytes slipped in before the entry "NULL", which moves everything after it off
// where the header says it lies.
inline std::string ExitingFile(const TempDirectory& dir) {
    std::string bytes = Write(dir, {{"Nowhere", -33.9, 151.2, ":Nowhere/At_All", false}});
    const std::size_t zone = bytes.find(":Europe/Luxembourg");
    const std::size_t null = bytes.find(std::string("NULL", 5), zone);
    if (zone == std::string::npos || null == std::string::npos)
        std::abort();
    bytes[zone + 22] = 5;
    bytes.insert(null, 11, '\0');
    return bytes;
}

} // namespace TcdFiles
