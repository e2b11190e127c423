// Tide data files: any file named by the dictionary's TIDEDATA line is refused with an error,
// or its stations are offered and each of the first few predicts a day whose points, high and
// low waters are numbers within the day. Seeds are small files written with libtcd: a
// reference station, and a subordinate one with offsets to it.
#include "engine/tide/TideData.h"
#include "engine/tide/TideWave.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <tcd.h>

namespace {

struct TStation {
    const char* name;
    double latDeg, lonDeg;
    const char* zone;
    bool subordinate;
};

// A file of the four main constituents over 2020..2039 and the stations, made by libtcd.
std::string WriteTcd(const TempDirectory& dir, const std::vector<TStation>& stations) {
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

std::vector<TFuzzInput> Seeds() {
    TempDirectory dir;
    return {
        {"reference.tcd", WriteTcd(dir, {{"Kiel Holtenau", 54.37, 10.16, ":Europe/Berlin", false}})},
        {"reference-and-subordinate.tcd",
         WriteTcd(dir, {{"Harbour, Maine", 43.66, -70.25, ":America/New_York", false},
                        {"Cove, Maine", 43.7, -70.2, ":America/New_York", true}})},
        {"unknown-zone.tcd", WriteTcd(dir, {{"Nowhere", -33.9, 151.2, ":Nowhere/At_All", false}})},
    };
}
ZEV_FUZZ_SEEDS(Seeds);

void Quiet(const std::vector<std::string>&, const std::string&) {}

void PredictOneDay(const IndexFileStruct& port, const std::string& dictionary) {
    try {
        TideWave wave(port.latArcMin, port.lonArcMin, dictionary.c_str(), nullptr);
        wave.Calculate(0.5, 17, 12, 2026);
        for (int i = 0; i < wave.GetNumPoints(); ++i)
            if (!std::isfinite(wave.GetPoint(i)))
                std::abort();
        for (const tide::TideExtreme& extreme : wave.highLowWaters())
            if (!(extreme.timeH >= 0 && extreme.timeH < 24) || !std::isfinite(extreme.heightCm))
                std::abort();
    } catch (const std::runtime_error&) {
        // A station whose constants cannot be read or a day outside the file's years: said.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDirectory dir;
    static const bool quiet = (TD_SetLogWriter(Quiet), true);
    (void)quiet;
    dir.Write("FUZZ.tcd", std::string(reinterpret_cast<const char*>(data), size));
    const std::string dictionary = dir / "PV50ATTR.DIC";
    dir.Write("PV50ATTR.DIC", "TIDEDATA FUZZ.tcd\n");
    const int loaded = TD_LoadDataFiles(dictionary.c_str());
    // The whole file is read in a child process first; that copy of the program must leave
    // without running this one's exit handlers, which would remove the folder here.
    if (!dir.Exists("PV50ATTR.DIC")) {
        std::fprintf(stderr, "the temporary folder went while the tide data file was read\n");
        std::abort();
    }
    if (loaded == 0) {
        const int ports = TD_GetNumPorts();
        for (int i = 0; i < ports && i < 4; ++i) {
            IndexFileStruct port;
            if (TD_GetTidePoint(i, &port) != 0 || port.name[TD_MAX_PORT_NAME - 1] != 0)
                std::abort();
            PredictOneDay(port, dictionary);
        }
    }
    TD_DoneTides();
    return 0;
}
