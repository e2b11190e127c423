// Tide data files: any file named by the dictionary's TIDEDATA line is refused with an error,
// or its stations are offered and each of the first few predicts a day whose points, high and
// low waters are numbers within the day. Seeds are small files written with libtcd: a
// reference station, and a subordinate one with offsets to it.
#include "engine/tide/TideData.h"
#include "engine/tide/TideWave.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/fuzz/TcdFiles.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

std::vector<TFuzzInput> Seeds() {
    TempDirectory dir;
    return {
        {"reference.tcd", TcdFiles::Write(dir, {{"Kiel Holtenau", 54.37, 10.16, ":Europe/Berlin", false}})},
        {"reference-and-subordinate.tcd",
         TcdFiles::Write(dir, {{"Harbour, Maine", 43.66, -70.25, ":America/New_York", false},
                               {"Cove, Maine", 43.7, -70.2, ":America/New_York", true}})},
        {"unknown-zone.tcd", TcdFiles::Write(dir, {{"Nowhere", -33.9, 151.2, ":Nowhere/At_All", false}})},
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
