// The route file reader's fuzz entry point (tests/fuzz/Route.cpp) run over route files and
// mutations of them. Whatever reads must be a sound route: written again, it reads back the same.
#include "platform/classlib/FileObjectStream.h"
#include "src/rps/RouteFiles.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/rps/RouteFixtures.h"

#include "tests/fuzz/FuzzInputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

using namespace RouteFixtures;

namespace {

std::string FileOf(const TRoute& route) {
    TempDirectory dir;
    EXPECT_TRUE(RouteFiles::WriteRoute(dir / "seed", route).HasValue());
    return dir.Read("seed");
}

TEST(RouteFileFuzz, RouteFilesAndTheirMutations) {
    auto plain = RouteThrough({Deg(54, 10), Deg(54.1, 10.2), Deg(54.3, 10.1)}, Template(), "Seed");
    auto branched = RouteThrough({Deg(1, 1), Deg(1, 2), Deg(1, 3)}, Template(), "Branch");
    branched->AddAlternativeWay(branched->WayPointAt(0), new TWayPoint(Deg(2, 2), 0, "X"), &Template(), nullptr);
    const std::vector<std::string> seeds = {FileOf(*plain), FileOf(*branched)};
    std::mt19937 random(1234); // fixed: a failure repeats
    const char specials[] = {0, 1, 2, 3, '\x7F', '\x80', '\xFF'};
    for (const std::string& seed : seeds) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
        for (int round = 0; round < 1500; ++round) {
            std::string mutated = seed;
            const int changes = 1 + int(random() % 3);
            for (int c = 0; c < changes; ++c) {
                const std::size_t at = random() % mutated.size();
                mutated[at] = random() % 2 ? specials[random() % sizeof specials] : char(random());
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(mutated.data()), mutated.size());
        }
    }
}

} // namespace
