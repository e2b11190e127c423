// Persistent object streams: any bytes are refused with a stream error or read to a chart of the
// test classes (points, way points of a later version, legs sharing their points, nested boxes)
// that writes, reads and writes again the same stream.
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/classlib/StreamFixtures.h"

#include <cstdlib>

namespace {

std::vector<TFuzzInput> Seeds() {
    RegisterStreamFixtures();
    auto chart = MakeChart();
    std::vector<TFuzzInput> seeds = {{"chart", WriteChartStream(*chart)}};
    chart->home = nullptr;
    seeds.push_back({"chart-homeless", WriteChartStream(*chart)});
    chart->legs.clear();
    seeds.push_back({"chart-legless", WriteChartStream(*chart)});
    return seeds;
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterStreamFixtures();
    ipstream in(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    std::unique_ptr<Chart> chart;
    try {
        chart = ReadChartStream(in);
    } catch (const TStreamError&) {
        return 0;
    }
    // Compared as written streams, which holds for values that do not equal themselves (NaN).
    const std::string written = WriteChartStream(*chart);
    ipstream again(written);
    if (WriteChartStream(*ReadChartStream(again)) != written)
        std::abort();
    return 0;
}
