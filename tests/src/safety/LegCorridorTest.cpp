/*
 * Builds corridors around route legs and checks their shape and the rectangles used to query the
 * charts. Each test makes a leg from a start, a course and a length, passes it to BuildLegCorridor
 * and compares the polygon, query cover and working map with positions computed separately. Two
 * tests pass an already filled corridor again, so a build must replace what an earlier one left,
 * and a failed build must empty it.
 */
#include "src/safety/LegCorridor.h"

#include "tests/src/safety/LegFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace LegFixtures;

namespace {

// Copies the linked nodes in order, the repeated closing point included, so a closed four-sided
// polygon gives five points.
std::vector<GeoPoint> Points(const TGeoPolygone& polygon) {
    std::vector<GeoPoint> points;
    for (const TLGeoPoint* node = polygon.head(); node != nullptr; node = TGeoPolygone::next(node))
        points.push_back(node->point);
    return points;
}

// IPC also yields the course, which is dropped here.
double DistNm(const GeoPoint& a, const GeoPoint& b) {
    double distNm = 0.0;
    double courseRad = 0.0;
    IPC(a, b, &distNm, &courseRad);
    return distNm;
}

// The expected count is one strip for each started 10 NM: 9.999 gives 1, 10.01 gives 2, 25 gives 3
// and 30.001 gives 4. The lengths keep off exact multiples of ten, where rounding to whole angle
// units could tip the count either way.
TEST(LegCorridorTest, LongLegsAreQueriedThroughStripsThatCoverTheCorridor) {
    struct Case {
        const char* name;
        double lengthNm;
        std::size_t rects;
    } cases[] = {{"just under 10 NM", 9.999, 1}, {"10.01 NM", 10.01, 2}, {"25 NM", 25.0, 3}, {"30 NM", 30.001, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoPoint start = Deg(-76.3, 38.5);
        TestLeg test(start, Ahead(start, 30.0, c.lengthNm), 500);
        TLegCorridor corridor;
        ASSERT_TRUE(BuildLegCorridor(*test.leg, corridor));
        EXPECT_NEAR(corridor.lengthNm, c.lengthNm, 1e-5); // positions are whole angle units (about 1 mm)
        ASSERT_EQ(corridor.queryCover.count(), c.rects);
        // Every point of the corridor lies in a strip: the track and both borders (100 m inside them:
        // the strips are cut on the working map, whose pixel is up to 55 m here).
        const std::vector<GeoPoint> border = Points(corridor.polygon);
        // Samples 101 places from start to end, every 0.25 NM on the 25 NM leg. The leg's course
        // is 30 degrees, so -60 and 120 point square to port and starboard.
        for (int step = 0; step <= 100; ++step) {
            const double along = c.lengthNm * step / 100.0;
            const GeoPoint onTrack = Ahead(start, 30.0, along);
            EXPECT_TRUE(onTrack & corridor.queryCover) << "track at " << along << " NM";
            for (const double sideDeg : {-60.0, 120.0})
                EXPECT_TRUE(Ahead(onTrack, sideDeg, 400.0 / 1852.0) & corridor.queryCover)
                    << "border at " << along << " NM";
        }
        // Each strip holds its own stretch of the leg, not the whole bounding rectangle.
        const double boundsLat = static_cast<double>(corridor.bounds.max.lat) - corridor.bounds.min.lat;
        // With three strips each may span at most 1/3 + 0.05, about 38 %, of the corridor's
        // latitude range. The extra 5 % leaves room for the channel's width and for overlap.
        for (const GeoRect& strip : corridor.queryCover)
            EXPECT_LT(static_cast<double>(strip.max.lat) - strip.min.lat,
                      boundsLat * (1.0 / static_cast<double>(c.rects) + 0.05));
    }
}

TEST(LegCorridorTest, ChannelOrStripPortSideFirstAndClosed) {
    const GeoPoint start = Deg(-76.45, 38.95);
    const GeoPoint end = Ahead(start, 0.0, 2.0); // northbound: port is west

    // With a channel the polygon must be the leg's own corner points exactly, hence the comparison
    // without a tolerance.
    TestLeg channelled(start, end, 300);
    ASSERT_TRUE(channelled.leg->m_channelComputed);
    TLegCorridor corridor;
    ASSERT_TRUE(BuildLegCorridor(*channelled.leg, corridor));
    const GeoPoint* corners = channelled.leg->m_corners;
    const std::vector<GeoPoint> expected{corners[TLeg::StartLeft], corners[TLeg::EndLeft], corners[TLeg::EndRight],
                                         corners[TLeg::StartRight], corners[TLeg::StartLeft]};
    EXPECT_EQ(Points(corridor.polygon), expected);
    EXPECT_EQ(corridor.start, start);
    ASSERT_NE(corridor.map, nullptr);

    // A half-width of 0 gives no channel, so the corridor falls back to a narrow strip around the
    // track.
    TestLeg plain(start, end, 0);
    ASSERT_FALSE(plain.leg->m_channelComputed);
    ASSERT_TRUE(BuildLegCorridor(*plain.leg, corridor));
    const std::vector<GeoPoint> strip = Points(corridor.polygon);
    ASSERT_EQ(strip.size(), 5u);
    EXPECT_EQ(strip.front(), strip.back());
    EXPECT_LT(strip[0].lon, start.lon) << "port side first";
    // Points 0 and 3 are the two sides at the start, 1 and 2 those at the end, and 0 to 1 runs
    // along the port side, 2 NM like the leg.
    EXPECT_NEAR(DistNm(strip[0], strip[3]), 2 * kLegStripHalfWidthNm, 1e-5) << "0.02 NM wide";
    EXPECT_NEAR(DistNm(strip[1], strip[2]), 2 * kLegStripHalfWidthNm, 1e-5);
    EXPECT_NEAR(DistNm(strip[0], strip[1]), 2.0, 1e-5);
    EXPECT_EQ(corridor.queryCover.count(), 1u);
}

TEST(LegCorridorTest, LegWithoutAnEndHasNoCorridor) {
    // Made without way points, so there is no start or end to build from.
    const TLeg templateLeg(0, 500, 10, "");
    TLegCorridor corridor;
    TestLeg before(Deg(-76.45, 38.95), Deg(-76.44, 38.96), 500);
    // Fills the corridor first; otherwise the checks for emptiness below would pass even if the
    // failing call left it untouched.
    ASSERT_TRUE(BuildLegCorridor(*before.leg, corridor));
    EXPECT_FALSE(BuildLegCorridor(templateLeg, corridor));
    EXPECT_EQ(corridor.polygon.count(), 0);
    EXPECT_TRUE(corridor.queryCover.isEmpty());
    EXPECT_EQ(corridor.map, nullptr);
}

} // namespace
