// The object-stream reader's fuzz entry point, and a test that runs it over streams of the test
// fixtures and mutations of them (we build with g++; a libFuzzer build can link the entry point
// alone). What reads must write and read back the same.
#include "StreamFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterStreamFixtures();
    ipstream in(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    std::unique_ptr<Chart> chart;
    try {
        chart = ReadChartStream(in);
    } catch (const TStreamError&) {
        return 0;
    }
    ipstream again(WriteChartStream(*chart));
    if (!SameChart(*chart, *ReadChartStream(again)))
        std::abort();
    return 0;
}

namespace {

TEST(ObjectStreamFuzz, FixtureStreamsAndTheirMutations) {
    RegisterStreamFixtures();
    auto chart = MakeChart();
    std::vector<std::string> seeds = {WriteChartStream(*chart)};
    chart->home = nullptr;
    chart->legs.clear();
    seeds.push_back(WriteChartStream(*chart));
    std::mt19937 random(4321); // fixed: a failure repeats
    const char specials[] = {0, 1, 2, 7, '\x7F', '\xFF', '\x40'};
    for (const std::string& seed : seeds) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
        for (int round = 0; round < 3000; ++round) {
            std::string input = seed;
            int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !input.empty(); ++e) {
                std::size_t at = random() % input.size();
                switch (random() % 4) {
                case 0: input[at] = specials[random() % sizeof specials]; break;
                case 1: input[at] = static_cast<char>(random()); break;
                case 2: input.erase(at, 1 + random() % 4); break;
                default: input.insert(at, 1, specials[random() % sizeof specials]); break;
                }
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        }
    }
}

} // namespace
