#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct GeodesicCase {
    const char* name;
    GeoPoint from;
    GeoPoint to;
    double distM;
    double courseDeg;
};

// Reference values from GeographicLib's GeodSolve 2.1.2 (Debian package geographiclib-tools), run
// once as `GeodSolve -i -p 12` on each pair's degrees (units x 180 / 2^31, printed with 17
// significant digits): "lat1 lon1 lat2 lon2" in, "azi1 azi2 s12" out. Coincident points are the one
// row where the engine chooses otherwise (course north; GeodSolve reports 180).
const GeodesicCase kCases[] = {
    {"harbour", {118708124, 638279862}, {118946733, 638399167}, 1731.9562875945, 50.005745073003872},
    {"berth", {48318382, 619787642}, {48321961, 619788835}, 23.4351182233, 61.655739632168462},
    {"atlantic", {-882854389, 485569914}, {-1193046, 614418933}, 5587819.5194603996, 51.236484904699040},
    {"pacific across 180", {1667878967, 424724544}, {-1460288881, 450971566}, 8287248.0353250969, 54.370551992418690},
    {"short across 180", {2146290602, -202817900}, {-2146290602, -201624854}, 24005.9267792602, 62.577168043342098},
    {"near north pole", {0, 1072548778}, {-2147483647 - 1, 1072548778}, 22338.7868613608, 0.0},
    {"near south pole", {536870912, -1067776592}, {-1610612736, -1061811359}, 167540.8397383317, 180.0},
    {"from north pole", {0, 1073741824}, {357913941, 954437177}, 1116825.8563359354, 150.000000027939677},
    {"coincident", {238609294, 119304647}, {238609294, 119304647}, 0.0, 0.0},
    {"antipodal equator", {0, 0}, {-2147483647 - 1, 0}, 20003931.4586254470, 0.0},
    {"near antipodal", {0, 357913941}, {2145097555, -356720895}, 19989832.8316249102, 18.109477064912259},
    {"indian ocean", {219520551, -404442754}, {1728724337, -450971566}, 10337219.3934828471, 140.544104916915160},
    {"equator east", {0, 0}, {11930465, 0}, 111319.4934888068, 90.0},
    {"meridian south", {59652324, 119304647}, {59652324, -119304647}, 2211709.6644085143, 180.0},
    {"westward", {59652324, 715827883}, {-477218588, 703897418}, 2501844.3254471114, -72.730289151112800},
};

constexpr double kDistToleranceNm = 1e-9;
constexpr double kCourseToleranceRad = 1e-9;
// One unit of latitude is 9.3 mm; rounding both axes of the arrival point stays within 1 cm.
constexpr double kArrivalToleranceM = 0.01;

TEST(GeodesyTest, IpcMatchesGeodSolve) {
    for (const GeodesicCase& c : kCases) {
        SCOPED_TRACE(c.name);
        double distNm = -1.0, courseRad = -1.0;
        ASSERT_NE(IPC(c.from, c.to, &distNm, &courseRad), 0);
        EXPECT_NEAR(distNm, c.distM / kMetresPerNm, kDistToleranceNm);
        EXPECT_GE(courseRad, 0.0);
        EXPECT_LT(courseRad, 2.0 * kPi);
        EXPECT_NEAR(radDiff(courseRad, deg2rad(c.courseDeg)), 0.0, kCourseToleranceRad);
    }
}

TEST(GeodesyTest, DpcAfterIpcArrivesWithinACentimetre) {
    for (const GeodesicCase& c : kCases) {
        SCOPED_TRACE(c.name);
        double distNm, courseRad;
        IPC(c.from, c.to, &distNm, &courseRad);
        GeoPoint arrival;
        ASSERT_NE(DPC(c.from, &arrival, courseRad, distNm), 0);
        double missNm;
        IPC(arrival, c.to, &missNm, nullptr);
        EXPECT_LT(missNm * kMetresPerNm, kArrivalToleranceM);
    }
}

TEST(GeodesyTest, DpcTakesAnyCourseAndNegativeDistances) {
    const GeoPoint start{deg2nrm(5.0), deg2nrm(50.0)};
    GeoPoint ahead, back, turned;
    ASSERT_NE(DPC(start, &ahead, deg2rad(30.0), 10.0), 0);
    ASSERT_NE(DPC(start, &back, deg2rad(30.0 + 180.0), -10.0), 0);
    ASSERT_NE(DPC(start, &turned, deg2rad(30.0 + 720.0), 10.0), 0);
    EXPECT_EQ(turned, ahead);
    // Backwards along the reverse course is the same as forwards along the course.
    double missNm;
    IPC(back, ahead, &missNm, nullptr);
    EXPECT_LT(missNm * kMetresPerNm, kArrivalToleranceM);
    // Across the 180-degree meridian the longitude wraps.
    GeoPoint east;
    ASSERT_NE(DPC({deg2nrm(179.99), 0}, &east, deg2rad(90.0), 6.0), 0);
    EXPECT_LT(east.lon, deg2nrm(-179.8));
    EXPECT_EQ(DPC(start, nullptr, 0.0, 1.0), 0);
    EXPECT_EQ(DPC(start, &east, std::nan(""), 1.0), 0);
}

} // namespace
