#include "tests/src/rps/RouteFixtures.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using namespace RouteFixtures;

namespace {

constexpr double kHalfWidthNm = 500.0 / 1852.0;
constexpr double kToleranceNm = 0.5 / 1852.0; // half a metre

double DistNm(const GeoPoint& a, const GeoPoint& b) {
    return RouteGeo::Inverse(a, b).distNm;
}

// Distance of p from the track leaving a towards b, in a plane around a (p lies near a).
double OffLineNm(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b) {
    const RouteGeo::TLocalPlane plane(a);
    const double course = RouteGeo::Inverse(a, b).courseRad;
    const auto pp = plane.ToPlane(p);
    return std::fabs(std::sin(course) * pp.y - std::cos(course) * pp.x);
}

// B at 60N 10E, A 10 NM before it on course 0, C 10 NM after it on course `turnDeg`.
struct Turn {
    std::unique_ptr<TRoute> route;
    TLeg* first;
    TLeg* second;
    GeoPoint b;
};

Turn MakeTurn(double turnDeg, bool reversed = false, GeoPoint b = Deg(60, 10), double inDeg = 0) {
    const double in = inDeg * RouteGeo::kPi / 180;
    const GeoPoint a = RouteGeo::Direct(b, in + RouteGeo::kPi, 10);
    const GeoPoint c = RouteGeo::Direct(b, in + turnDeg * RouteGeo::kPi / 180, 10);
    Turn t{RouteThrough({a, b, c}), nullptr, nullptr, b};
    t.route->CalcChannelLimits(reversed);
    t.first = t.route->Legs()[0];
    t.second = t.route->Legs()[1];
    return t;
}

TEST(LegChannelTest, FirstLegIsThePlainRectangle) {
    Turn t = MakeTurn(0);
    const TLeg& leg = *t.first;
    ASSERT_TRUE(leg.m_channelComputed);
    for (int corner : {TLeg::StartRight, TLeg::StartLeft})
        EXPECT_NEAR(DistNm(leg.m_from->m_position, leg.m_corners[corner]), kHalfWidthNm, kToleranceNm);
    // Right is starboard: on a northbound leg, east.
    EXPECT_GT(leg.m_corners[TLeg::StartRight].lon, leg.m_from->m_position.lon);
    EXPECT_LT(leg.m_corners[TLeg::StartLeft].lon, leg.m_from->m_position.lon);
}

TEST(LegChannelTest, CornersOfTurnsTable) {
    struct Case {
        const char* name;
        double turnDeg;
        bool reversed;
        bool sharedCorners;     // the two legs meet in common corners at the turn
        double mitreHalfWidths; // distance of the shared corners from the turn way point
    } cases[] = {
        {"straight", 0, false, true, 1.0},
        {"straight reversed", 0, true, true, 1.0},
        {"30-degree turn", 30, false, false, 0},
        {"30-degree turn reversed", -30, true, false, 0},
        {"60-degree turn", 60, false, true, 1 / std::cos(30 * RouteGeo::kPi / 180)},
        {"150-degree turn", 150, false, true, 1 / std::cos(75 * RouteGeo::kPi / 180)},
        {"150-degree turn to port", -150, false, true, 1 / std::cos(75 * RouteGeo::kPi / 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turn t = MakeTurn(c.turnDeg, c.reversed);
        ASSERT_TRUE(t.first->m_channelComputed);
        ASSERT_TRUE(t.second->m_channelComputed);
        const GeoPoint* p = t.first->m_corners;
        const GeoPoint* n = t.second->m_corners;
        // Every corner lies on its own border: a half-width off its leg's track.
        for (const TLeg* leg : {t.first, t.second})
            for (int corner = 0; corner < 4; ++corner) {
                // Measured in a plane around the corner's own way point.
                const bool atStart = corner == TLeg::StartRight || corner == TLeg::StartLeft;
                const GeoPoint& own = atStart ? leg->m_from->m_position : leg->m_to->m_position;
                const GeoPoint& other = atStart ? leg->m_to->m_position : leg->m_from->m_position;
                EXPECT_NEAR(OffLineNm(leg->m_corners[corner], own, other), kHalfWidthNm, 2 * kToleranceNm)
                    << "corner " << corner;
            }
        if (c.sharedCorners) {
            EXPECT_NEAR(DistNm(p[TLeg::EndRight], n[TLeg::StartRight]), 0, kToleranceNm);
            EXPECT_NEAR(DistNm(p[TLeg::EndLeft], n[TLeg::StartLeft]), 0, kToleranceNm);
            EXPECT_NEAR(DistNm(t.b, n[TLeg::StartRight]), c.mitreHalfWidths * kHalfWidthNm, 0.01 * kHalfWidthNm);
            EXPECT_NEAR(DistNm(t.b, n[TLeg::StartLeft]), c.mitreHalfWidths * kHalfWidthNm, 0.01 * kHalfWidthNm);
        } else if (!c.reversed) {
            // The second leg's start lies on the first leg's end cross line.
            EXPECT_NEAR(OffLineNm(n[TLeg::StartRight], p[TLeg::EndRight], p[TLeg::EndLeft]), 0, kToleranceNm);
            EXPECT_NEAR(OffLineNm(n[TLeg::StartLeft], p[TLeg::EndRight], p[TLeg::EndLeft]), 0, kToleranceNm);
        } else {
            // The first leg's end lies on the second leg's start cross line.
            EXPECT_NEAR(OffLineNm(p[TLeg::EndRight], n[TLeg::StartRight], n[TLeg::StartLeft]), 0, kToleranceNm);
            EXPECT_NEAR(OffLineNm(p[TLeg::EndLeft], n[TLeg::StartRight], n[TLeg::StartLeft]), 0, kToleranceNm);
        }
    }
}

TEST(LegChannelTest, HairpinIsBevelledNotStretched) {
    for (double turn : {175.0, -179.0, 180.0}) {
        SCOPED_TRACE(turn);
        Turn t = MakeTurn(turn);
        ASSERT_TRUE(t.second->m_channelComputed);
        for (const GeoPoint& corner : {t.first->m_corners[TLeg::EndRight], t.first->m_corners[TLeg::EndLeft],
                                       t.second->m_corners[TLeg::StartRight], t.second->m_corners[TLeg::StartLeft]})
            EXPECT_NEAR(DistNm(t.b, corner), kHalfWidthNm, kToleranceNm);
    }
}

TEST(LegChannelTest, MitreBeyondAShortLegIsNotTaken) {
    // 120-degree turn: the inner crossing lies tan(60) half-widths back along the legs, beyond
    // the end of a 0.3 NM leg.
    const GeoPoint b = Deg(0, 0);
    const GeoPoint a = RouteGeo::Direct(b, RouteGeo::kPi, 0.3);
    const GeoPoint c = RouteGeo::Direct(b, 120 * RouteGeo::kPi / 180, 10);
    auto route = RouteThrough({a, b, c});
    const TLeg* second = route->Legs()[1];
    ASSERT_TRUE(second->m_channelComputed);
    EXPECT_NEAR(DistNm(b, second->m_corners[TLeg::StartRight]), kHalfWidthNm, kToleranceNm);
    EXPECT_NEAR(DistNm(b, second->m_corners[TLeg::StartLeft]), 2 * kHalfWidthNm, 0.01);
}

TEST(LegChannelTest, TurnAcrossTheAntimeridian) {
    // Eastbound across 180 degrees, then a 90-degree turn to the south just east of it.
    const GeoPoint b = Deg(-20, -179.99);
    Turn t = MakeTurn(90, false, b, 90);
    ASSERT_TRUE(t.second->m_channelComputed);
    const double mitre = std::sqrt(2.0) * kHalfWidthNm;
    EXPECT_NEAR(DistNm(b, t.second->m_corners[TLeg::StartRight]), mitre, 0.01 * kHalfWidthNm);
    EXPECT_NEAR(DistNm(b, t.second->m_corners[TLeg::StartLeft]), mitre, 0.01 * kHalfWidthNm);
    EXPECT_NEAR(DistNm(t.first->m_corners[TLeg::EndLeft], t.second->m_corners[TLeg::StartLeft]), 0, kToleranceNm);
}

TEST(LegChannelTest, NoChannelWithoutHalfWidthAndNoJoinWithoutAComputedPrevious) {
    auto route = RouteThrough({Deg(0, 0), Deg(0.1, 0)}, Template(0));
    EXPECT_FALSE(route->Legs()[0]->m_channelComputed);
    EXPECT_FALSE(route->Legs()[0]->CalcChannelLimits(false));

    // A leg after one without a channel is computed as a first leg.
    TWayPoint* c = new TWayPoint(Deg(0.1, 0.1), 0, "C");
    TLeg* leg = nullptr;
    route->AppendWayPoint(c, &Template(), &leg, true);
    ASSERT_TRUE(leg && leg->m_channelComputed);
    EXPECT_NEAR(DistNm(leg->m_from->m_position, leg->m_corners[TLeg::StartRight]), kHalfWidthNm, kToleranceNm);
}

// A leg between two clicks on one spot has no course: it gets no channel (its borders used to
// cross the chart in a zig-zag), and the legs on either side keep plain corners abeam the spot.
TEST(LegChannelTest, LegWithoutLengthHasNoChannel) {
    const GeoPoint a = Deg(60, 10), b = RouteGeo::Direct(a, 0, 10), c = RouteGeo::Direct(b, RouteGeo::kPi / 2, 10);
    struct Case {
        const char* name;
        GeoPoint again;
    } cases[] = {
        {"the same point", b},
        {"half a metre off", RouteGeo::Direct(b, 1.0, 0.5 / 1852)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(TLeg::Coincide(b, k.again));
        for (bool reversed : {false, true}) {
            auto route = RouteThrough({a, b, k.again, c});
            route->CalcChannelLimits(reversed);
            const TLeg& before = *route->Legs()[0];
            const TLeg& none = *route->Legs()[1];
            const TLeg& after = *route->Legs()[2];
            EXPECT_FALSE(none.m_channelComputed);
            ASSERT_TRUE(before.m_channelComputed && after.m_channelComputed);
            for (int corner : {TLeg::EndRight, TLeg::EndLeft})
                EXPECT_NEAR(DistNm(b, before.m_corners[corner]), kHalfWidthNm, kToleranceNm);
            for (int corner : {TLeg::StartRight, TLeg::StartLeft})
                EXPECT_NEAR(DistNm(k.again, after.m_corners[corner]), kHalfWidthNm, kToleranceNm);
        }
    }
    EXPECT_FALSE(TLeg::Coincide(b, RouteGeo::Direct(b, 1.0, 2.0 / 1852)));
}

// Coincidence is of two places on the earth: a latitude beyond a pole (the no-position mark
// among them) is no place and coincides with nothing, not even with itself, which the inverse
// measured as 0 apart; the pole and the antimeridian are one place from either side.
TEST(LegChannelTest, OnlyPlacesOnTheEarthCoincide) {
    constexpr std::int32_t kNoPosition = 0x41000000;
    struct Case {
        const char* name;
        GeoPoint a, b;
        bool coincide;
    } cases[] = {
        {"the same point", Deg(38.9, -76.4), Deg(38.9, -76.4), true},
        {"the north pole at two longitudes", {0, kMaxLatitudeNrm}, {0x20000000, kMaxLatitudeNrm}, true},
        {"the antimeridian from both sides", {INT32_MIN, 0}, {INT32_MAX, 0}, true},
        {"two metres apart", Deg(38.9, -76.4), RouteGeo::Direct(Deg(38.9, -76.4), 1.0, 2.0 / 1852), false},
        {"the no-position mark twice", {0, kNoPosition}, {0, kNoPosition}, false},
        {"the no-position mark and a place", {0, kNoPosition}, Deg(38.9, -76.4), false},
        {"past the south pole twice", {5, INT32_MIN}, {5, INT32_MIN}, false},
        {"just past the pole and the pole", {0, kMaxLatitudeNrm + 1}, {0, kMaxLatitudeNrm}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TLeg::Coincide(c.a, c.b), c.coincide) << c.name;
        EXPECT_EQ(TLeg::Coincide(c.b, c.a), c.coincide) << c.name << ", the other way";
    }
}

TEST(LegChannelTest, PassageTimeAndCourse) {
    const TLeg& templateLeg = Template();
    double length = 42;
    EXPECT_EQ(templateLeg.GetCourse(length), 0.0);
    EXPECT_EQ(length, 42);
    EXPECT_EQ(Template(500, 0).GetPassageTime(0.0), 0xDFFFFFFFu);

    auto route = RouteThrough({Deg(0, 0), Deg(1, 0)});
    const TLeg* leg = route->Legs()[0];
    const double course = leg->GetCourse(length);
    EXPECT_NEAR(course, 0.0, 1e-9);
    EXPECT_NEAR(length, 59.705, 0.001); // one degree of latitude at the equator, 110.574 km
    EXPECT_EQ(leg->GetPassageTime(0.0), std::uint32_t(length / 10 * 3600));
    EXPECT_EQ(leg->GetPassageTime(20.0), std::uint32_t(length / 20 * 3600));
    EXPECT_EQ(leg->GetPassageTime(-5.0), 0xDFFFFFFFu);
    EXPECT_NEAR(leg->GetRequiredSpeed(3600), length, 1e-9);
    EXPECT_EQ(leg->GetRequiredSpeed(0), 0.0);
}

TEST(LegChannelTest, LegFromACheckedTemplateStartsUnchecked) {
    TLeg checked(1, 300, 12, "label");
    checked.m_checkStatus = LegCheckDanger;
    checked.m_checkedScale = 50000;
    TWayPoint a(Deg(0, 0), 0, "A"), b(Deg(0, 1), 0, "B");
    TLeg leg(checked, &a, &b);
    EXPECT_EQ(leg.m_checkStatus, LegCheckUnknown);
    EXPECT_EQ(leg.m_checkedScale, -1.0);
    EXPECT_EQ(leg.m_label, "label");
    EXPECT_EQ(leg.m_sailingMethod, 1u);
}

} // namespace
