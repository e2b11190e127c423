// Route files: any bytes are refused or read to a sound route (a first and a last way point, the
// first numbered 1) whose legs give their channels, and which, written again, reads back the same.
#include "src/rps/Leg.h"
#include "src/rps/RouteFiles.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/rps/RouteFixtures.h"

#include <cstdlib>

using namespace RouteFixtures;

namespace {

// The directory is made on first use and shared by the seeds and every run of the target, so files
// in it are reused by name.
const TempDirectory& Scratch() {
    static TempDirectory dir;
    return dir;
}

std::vector<TFuzzInput> Seeds() {
    auto plain = RouteThrough({Deg(54, 10), Deg(54.1, 10.2), Deg(54.3, 10.1)}, Template(), "Seed");
    auto narrow = RouteThrough({Deg(-33.9, 18.4), Deg(-34.4, 18.5), Deg(-34.8, 20.0), Deg(-34.2, 22.1)},
                               Template(0), "Cape");
    auto branched = RouteThrough({Deg(1, 1), Deg(1, 2), Deg(1, 3)}, Template(), "Branch");
    branched->AddAlternativeWay(branched->WayPointAt(0), new TWayPoint(Deg(2, 2), 0, "X"), &Template(), nullptr);
    auto dateLine = RouteThrough({Deg(60, 179.5), Deg(60.2, -179.5)}, Template(500, 0), "Antimeridian");
    std::vector<TFuzzInput> seeds;
    // All four routes go through the one file name "seed", so its bytes must be collected before
    // the next turn writes there.
    for (const TRoute* route : {plain.get(), narrow.get(), branched.get(), dateLine.get()}) {
        const std::string path = Scratch() / "seed";
        if (RouteFiles::WriteRoute(path, *route).IsError())
            std::abort();
        seeds.push_back({"route-" + route->m_name, Scratch().Read("seed")});
    }
    return seeds;
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is parsed from memory, while the second reading below goes through a file, so both
    // ways in are exercised.
    auto read = RouteFiles::ParseRoute(std::string(reinterpret_cast<const char*>(data), size));
    if (read.IsError())
        return 0;
    TRoute& route = **read;
    // The null tests must come first, since the sequence number is read through m_first.
    if (!route.m_first || !route.m_last || route.m_first->m_sequenceNumber != 1)
        std::abort();
    // The limits themselves are dropped; the calls only have to get through each leg in both
    // directions.
    for (TLeg* leg : route.Legs())
        for (bool reversed : {false, true})
            (void)leg->CalcChannelLimits(reversed);
    const std::string again = Scratch() / "again";
    if (RouteFiles::WriteRoute(again, route).IsError())
        std::abort();
    auto back = RouteFiles::ReadRoute(again);
    // The error test shields the dereference of back. Routes are compared by their dumps, not by
    // the bytes of the files.
    if (back.IsError() || Dump(**back) != Dump(route))
        std::abort();
    return 0;
}
