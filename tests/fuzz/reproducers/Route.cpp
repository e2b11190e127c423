// Route files the reader once took: way points past a pole (their legs got a NaN course,
// converted to an integer, and the leg check a meaningless corridor), and graphs that saving did
// not give back as they were read (a leg on the way past the last way point, two legs between the
// same way points, a way point on no leg, three legs on the way out of one way point, leg
// half-widths of -502 m and 1,593,836,020 m).
#include "tests/fuzz/FuzzInputs.h"
#include "tests/src/rps/ForgedRoute.h"

using namespace ForgedRoutes;

namespace {

std::vector<TFuzzInput> Reproducers() {
    struct Case {
        const char* name;
        void (*forge)(ForgedRoute&);
    };
    const Case cases[] = {
        {"latitude-99-degrees", [](ForgedRoute& r) { r.wayPoints[1].lat = " 99.45599998 N"; }},
        {"latitude-100-degrees-and-minutes", [](ForgedRoute& r) { r.wayPoints[2].lat = " 0100.000001 N"; }},
        {"leg-past-the-last-way-point",
         [](ForgedRoute& r) {
             r.wayPoints.resize(4);
             r.legs.push_back({2, 3});
         }},
        {"two-legs-between-the-same-way-points", [](ForgedRoute& r) { r.legs = {{0, 1}, {0, 1}, {1, 2}}; }},
        {"way-point-on-no-leg", [](ForgedRoute& r) { r.wayPoints.resize(4); }},
        {"three-legs-on-the-way-out-of-one-way-point",
         [](ForgedRoute& r) {
             r.wayPoints.resize(4);
             r.last = 3;
             r.legs = {{0, 1}, {0, 2}, {0, 3}};
         }},
        {"negative-half-width", [](ForgedRoute& r) { r.legs[0].halfWidthM = static_cast<std::uint32_t>(-502); }},
        {"huge-half-width", [](ForgedRoute& r) { r.legs[1].halfWidthM = 1593836020; }},
    };
    std::vector<TFuzzInput> files;
    for (const Case& c : cases) {
        ForgedRoute route;
        c.forge(route);
        files.push_back({c.name, ForgedRouteBytes(route)});
    }
    return files;
}
ZEV_FUZZ_REPRODUCERS(Reproducers);

} // namespace
