// The object-stream reader's fuzz entry point (tests/fuzz/ObjectStream.cpp) run over streams of
// the test fixtures and mutations of them. What reads must write and read back the same.
#include "StreamFixtures.h"

#include "tests/fuzz/FuzzInputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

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
