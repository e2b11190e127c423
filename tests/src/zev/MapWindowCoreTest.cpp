// The view core: fixed-point rotation values, the plane/device conversions in both directions,
// rectangles as the bounding box of their turned corners, and the map moving with CopyFrom.
#include "src/zev/MapWindowCore.h"

#include "engine/geo/Angles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Turns a fresh core through SetRotation, then returns a copy of it, so the conversion tests below
// also rely on the copy carrying the rotation and the reference point. The point's x and y travel
// in the lon and lat fields of a GeoPoint.
TMapWindowCore CoreTurnedBy(float degrees, POINT refPoint = {0, 0}) {
    TMapWindowCore core(50000, GeoPoint{}, 5, 0.0f, GeoPoint{refPoint.x, refPoint.y});
    core.SetRotation(degrees, false);
    return TMapWindowCore(core);
}

// Cosine and sine are integers scaled by 2^30, so 1073741824 is exactly 1. The float nearest pi/2
// lies about 4.4e-8 above it, and 4.4e-8 * 2^30 gives the -47; at 180 degrees the error doubles to
// -94. The zero tolerances pin these values to the last unit.
TEST(MapWindowCore, RotationGivesItsFixedPointCosineAndSine) {
    struct Case {
        const char* name;
        float degrees;
        std::int32_t cos, sin, tolerance;
    } cases[] = {
        {"north up", 0.0f, 1073741824, 0, 0},
        {"90 degrees: the float nearest pi/2 leaves a cosine of -47", 90.0f, -47, 1073741824, 0},
        {"180 degrees", 180.0f, -1073741824, -94, 0},
        {"45 degrees: the float angle lies just above pi/4", 45.0f, 759250108, 759250142, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapWindowCore core(50000, GeoPoint{}, 5, 0.0f, GeoPoint{});
        core.SetRotation(c.degrees, false);
        EXPECT_NEAR(core.Cos, c.cos, c.tolerance);
        EXPECT_NEAR(core.Sin, c.sin, c.tolerance);
        // The angle is kept as float radians, so degrees come back only approximately; with true
        // GetRotation returns the stored radians.
        EXPECT_NEAR(core.GetRotation(false), c.degrees, 1e-4);
        EXPECT_FLOAT_EQ(static_cast<float>(core.GetRotation(true)), core.Rotation);
    }
}

// With sine 0 and cosine exactly 1 nothing is rounded: the device point is the plane point minus
// the reference point, so (123456, -654321) becomes (123449, -654318), and the way back must
// restore it exactly.
TEST(MapWindowCore, NorthUpConvertsExactlyAroundTheReferencePoint) {
    TMapWindowCore core = CoreTurnedBy(0.0f, {7, -3});
    const POINT in[] = {{0, 0}, {-1000, -2000}, {123456, -654321}, {-1, 1}};
    POINT out[4], back[4];
    ASSERT_TRUE(core.MapToDevice(in, out, 4));
    ASSERT_TRUE(core.DeviceToMap(out, back, 4));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].x, in[i].x - 7);
        EXPECT_EQ(out[i].y, in[i].y + 3);
        EXPECT_EQ(back[i].x, in[i].x);
        EXPECT_EQ(back[i].y, in[i].y);
    }
}

TEST(MapWindowCore, TurnedViewsConvertCounterClockwiseAndBackWithinOneUnit) {
    for (float degrees : {30.0f, 90.0f, 137.0f, -60.0f}) {
        SCOPED_TRACE(degrees);
        TMapWindowCore core = CoreTurnedBy(degrees);
        const double a = core.Rotation;
        POINT points[] = {{1000, 0}, {-250, 777}, {-31, -4000}};
        const POINT original[] = {{1000, 0}, {-250, 777}, {-31, -4000}};
        // Source and target are the same array, so the conversion must read both coordinates of a
        // point before it writes either; the expected values come from the untouched copy.
        core.MapToDevice(points, points, 3); // in place
        for (int i = 0; i < 3; ++i) {
            // The shift floors: the result is at most one unit below the exact turn.
            const double x = original[i].x * std::cos(a) - original[i].y * std::sin(a);
            const double y = original[i].y * std::cos(a) + original[i].x * std::sin(a);
            // The 1e-6 keeps noise in the double calculation from pushing a bound over a whole
            // number. For (1000, 0) at 90 degrees the exact x is about -0.00004, which floors to
            // -1.
            EXPECT_GE(points[i].x, std::floor(x - 1e-6) - 1);
            EXPECT_LE(points[i].x, std::ceil(x + 1e-6));
            EXPECT_GE(points[i].y, std::floor(y - 1e-6) - 1);
            EXPECT_LE(points[i].y, std::ceil(y + 1e-6));
        }
        // A device point to the plane and back comes home within one unit.
        for (POINT device : {POINT{10, 10}, POINT{-7, 3}, POINT{0, -1}, POINT{400, -300}}) {
            POINT plane, back;
            core.DeviceToMap(&device, &plane, 1);
            core.MapToDevice(&plane, &back, 1);
            EXPECT_LE(std::abs(back.x - device.x), 1) << device.x << "," << device.y;
            EXPECT_LE(std::abs(back.y - device.y), 1) << device.x << "," << device.y;
        }
    }
}

// Each corner is turned and floored before the box is taken, so boxes can be lopsided. At 90
// degrees the corner (100, 50) gives y just below -100, floored to -101, while (-100, -50) gives
// 100. At 45 degrees the extremes are 150 * 0.7071 = 106.07 either way, hence -107 and 106.
TEST(MapWindowCore, RectanglesBecomeTheBoundingBoxOfTheirCorners) {
    struct Case {
        float degrees;
        RECT expected;
    } cases[] = {
        {0.0f, {-100, -50, 100, 50}},
        {90.0f, {-51, -101, 50, 100}},
        {45.0f, {-107, -107, 106, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TMapWindowCore core = CoreTurnedBy(c.degrees);
        RECT rect{-100, -50, 100, 50};
        ASSERT_TRUE(core.DeviceRectToMap(&rect, &rect, 1));
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
    // A rect given in any corner order comes back normalised.
    TMapWindowCore core = CoreTurnedBy(0.0f);
    RECT reversed{10, 20, -10, -20};
    core.MapRectToDevice(&reversed, &reversed, 1);
    EXPECT_EQ(reversed.left, -10);
    EXPECT_EQ(reversed.top, -20);
    EXPECT_EQ(reversed.right, 10);
    EXPECT_EQ(reversed.bottom, 20);
}

TEST(MapWindowCore, CopyFromTakesTheViewAndMovesTheMap) {
    TMapWindowCore source(12000, GeoPoint{deg2nrm(-76.4), deg2nrm(38.9)}, 6, 0.0f, GeoPoint{});
    source.SetRotation(30.0f, false);
    source.Options = 0x22;
    source.Contents = 0x7;
    const auto projection = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
    // The map is created with the source as its window, a back pointer that has to change when the
    // map moves.
    source.Map = Geo::newMap(projection, 12000, source.Centre, 100, 80, 3780, 3780, &source);
    ASSERT_TRUE(source.Map);
    // Taken before the copy, because afterwards source.Map is empty and the identity of the map
    // could not be compared.
    Geo::TMap* map = source.Map.get();

    // Copying takes a non-const source and strips it of its map, while the plain view values stay
    // in both. The map must then name the copy as its window, or it would still point at a core
    // that may be destroyed first.
    TMapWindowCore copy(source);
    EXPECT_FALSE(source.Map);
    EXPECT_EQ(copy.Map.get(), map);
    EXPECT_EQ(map->win(), &copy);
    EXPECT_EQ(copy.Scale, 12000);
    EXPECT_EQ(copy.Centre, source.Centre);
    EXPECT_EQ(copy.Level, 6);
    EXPECT_EQ(copy.NativeScale, source.NativeScale);
    EXPECT_EQ(copy.Cos, source.Cos);
    EXPECT_EQ(copy.Sin, source.Sin);
    // Both values differ from the constructor defaults of 0 and 3, so a copy that skipped them
    // would fail here.
    EXPECT_EQ(copy.Options, 0x22u);
    EXPECT_EQ(copy.Contents, 0x7u);
}

TEST(MapWindowCore, ConstructorsSetTheirDefaults) {
    TMapWindowCore empty;
    // An unturned view needs a cosine of 1, which is 1 << 30; a zero here would collapse points to
    // nothing when converted.
    EXPECT_EQ(empty.Cos, 1 << 30);
    EXPECT_EQ(empty.Level, -1);
    EXPECT_EQ(empty.Contents, 0u);
    TMapWindowCore view(50000, GeoPoint{}, 5, 0.0f, GeoPoint{});
    EXPECT_EQ(view.Options, 0u);
    EXPECT_EQ(view.Contents, 3u);
    EXPECT_FALSE(view.Map);
}

} // namespace
