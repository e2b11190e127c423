// Route files the reader once took: way points past a pole, written as the route writer writes
// any latitude (their legs got a NaN course, converted to an integer, and the leg check a
// meaningless corridor).
#include "src/rps/RouteFiles.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/rps/RouteFixtures.h"

#include <cstdlib>

using namespace RouteFixtures;

namespace {

std::vector<TFuzzInput> Reproducers() {
    TempDirectory dir;
    std::vector<TFuzzInput> files;
    const std::pair<const char*, std::vector<GeoPoint>> routes[] = {
        {"latitude-99", {Deg(54, 10), Deg(99.456, 10.2), Deg(54.3, 10.1)}},
        {"latitude-minus-100", {Deg(-100.0000001, 18.4), Deg(-34.4, 18.5)}},
    };
    for (const auto& [name, points] : routes) {
        auto route = RouteThrough(points, Template(), name);
        if (RouteFiles::WriteRoute(dir / name, *route).IsError())
            std::abort();
        files.push_back({name, dir.Read(name)});
    }
    return files;
}
ZEV_FUZZ_REPRODUCERS(Reproducers);

} // namespace
