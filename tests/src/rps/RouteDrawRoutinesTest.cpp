// The route presentation: the way-point label and where it goes, the scales at which names and
// channel borders appear, XOR drawing that restores the picture, and labels of names of any
// length.
#include "src/rps/RouteDrawRoutines.h"

#include "engine/map/Map.h"
#include "engine/pres/MapContext.h"
#include "src/rps/RouteDrawing.h"
#include "src/zev/MapDrawingContexts.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RouteDrawingFixture;

namespace {

TEST(WayPointLabel, NumberBlankAndNameByDetailsAndZoom) {
    TWayPoint named(Deg(0, 0), 0, "Alpha"), unnamed(Deg(0, 0), 0, "");
    named.m_sequenceNumber = unnamed.m_sequenceNumber = 3;
    TWayPoint unnumbered(Deg(0, 0), 0, "Alpha"); // sequence number -1
    TWayPoint nothing(Deg(0, 0), 0, "");
    const struct {
        const char* name;
        const TWayPoint& wayPoint;
        std::int32_t details;
        int zoom;
        std::string label;
    } cases[] = {
        {"1:100,000", named, 0, -1, "3 Alpha"},
        {"1:100,001", named, 0, -2, "3 "},
        {"details below 0", named, -1, 2, "3 "},
        {"no name", unnamed, 2, 0, "3 "},
        {"unnumbered", unnumbered, 0, 0, "Alpha"},
        {"unnumbered, name hidden", unnumbered, 0, -2, ""},
        {"nothing to say", nothing, 2, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WayPointLabel(c.wayPoint, c.details, c.zoom), c.label) << c.name;

    // A name from a route file may be any length; the label keeps to its buffer.
    TWayPoint longName(Deg(0, 0), 0, std::string(1000, 'N').c_str());
    longName.m_sequenceNumber = 12;
    const std::string label = WayPointLabel(longName, 0, 0);
    EXPECT_EQ(label.size(), kWayPointLabelChars);
    EXPECT_EQ(label.substr(0, 4), "12 N");
}

// A way point at the origin with legs to way points at the given positions (degrees).
struct Star {
    explicit Star(std::initializer_list<GeoPoint> farEnds, GeoPoint at = Deg(0, 0)) : centre(at, 0, "C") {
        const TLeg legTemplate(0, 0, 10, "");
        bool outgoing = false;
        for (const GeoPoint& p : farEnds) {
            ends.push_back(std::make_unique<TWayPoint>(p, 0, "E"));
            TWayPoint* end = ends.back().get();
            legs.push_back(outgoing ? std::make_unique<TLeg>(legTemplate, &this->centre, end)
                                    : std::make_unique<TLeg>(legTemplate, end, &this->centre));
            this->centre.AddLeg(legs.back().get(), outgoing);
            outgoing = !outgoing; // incoming and outgoing legs count alike
        }
    }
    TWayPoint centre;
    std::vector<std::unique_ptr<TWayPoint>> ends;
    std::vector<std::unique_ptr<TLeg>> legs;
};

TEST(PlaceWayPointLabel, FirstArrangementWhoseQuadrantsHaveNoLeg) {
    const GeoPoint ne = Deg(1, 1), se = Deg(-1, 1), nw = Deg(1, -1), sw = Deg(-1, -1);
    // Text 30 x 10 at (100, 50) with symbol radius 4; the caller's default is (-1, -1).
    const int px = 100, py = 50, w = 30, h = 10, r = 4;
    const struct {
        const char* name;
        Star star;
        int x, y;
    } cases[] = {
        {"no legs: above, centred", Star({}), px - 15, py + r + 2},
        {"NE and NW: below, centred", Star({ne, nw}), px - 15, py - r - 2 - h},
        {"NE only: below, centred", Star({ne}), px - 15, py - r - 2 - h},
        {"NW and SW: right, centred", Star({nw, sw}), px + r + 2, py - 5},
        {"NE and SE: left, centred", Star({ne, se}), px - r - 2 - w, py - 5},
        {"NE and SW: below right", Star({ne, sw}), px, py - r - 2 - h},
        {"NE, SE and SW: above left", Star({ne, se, sw}), px - w, py + r + 2},
        {"all four: the default", Star({ne, se, nw, sw}), -1, -1},
        // Equal latitude counts as south, equal longitude as west.
        {"due east, due north and SW: above right", Star({Deg(0, 1), Deg(1, 0), sw}), px, py + r + 2},
        // From 179 E a leg to 179 W leads east, the short way across the date line.
        {"across the date line", Star({Deg(1, -179), Deg(-1, -179)}, Deg(0, 179)), px - r - 2 - w, py - 5},
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        PlaceWayPointLabel(c.star.centre, px, py, x, y, SIZE{w, h}, r);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

// Frames of routes around one position drawn by the painter's route layer into a small bitmap.
class RouteFrameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 240, kHeight = 160;

    void SetUp() override {
        HDC screen = GetDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
    }
    void TearDown() override { DeleteObject(m_bitmap); }

    // The background holds every palette index in stripes, so that XOR shows on all of them.
    void FillBackground() {
        std::vector<std::uint8_t> pixels(kWidth * kHeight);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i / 7);
        SetBitmapBits(m_bitmap, static_cast<DWORD>(pixels.size()), pixels.data());
    }
    std::vector<std::uint8_t> Pixels() const {
        std::vector<std::uint8_t> pixels(kWidth * kHeight);
        GetBitmapBits(m_bitmap, static_cast<LONG>(pixels.size()), pixels.data());
        return pixels;
    }
    // Draws the routes over what the bitmap holds, the view centred on centre at 1:scale.
    void Draw(double scale, const GeoPoint& centre, const std::vector<TRouteContext>& contexts) {
        TMapWindowCore core(scale, centre, 4, 0.0f, GeoPoint{}, nullptr);
        core.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), std::lround(scale), centre, 200,
                               200, 3780, 3780, &core);
        ASSERT_TRUE(core.Map);
        TMapWindow::TMemoryDC dc(TScreenDC(), m_bitmap);
        SelectPalette(dc, GetApplicationPalette(), FALSE);
        RealizePalette(dc);
        TMapContext context(dc, core.Map.get(), core.Map->extent(), MapZoom(50000, scale), 0, kPresNormal);
        DrawRouteLayer(m_world.Db(), context, core.Map->extent(), 4, contexts, [] { return false; });
    }
    std::vector<std::uint8_t> Frame(double scale, const GeoPoint& centre, const std::vector<TRouteContext>& contexts) {
        FillBackground();
        Draw(scale, centre, contexts);
        return Pixels();
    }
    // How many pixels differ from the background within the device rows and columns given
    // relative to the bitmap's centre.
    static int ChangedIn(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x0, int x1,
                         int y0, int y1) {
        int n = 0;
        for (int y = kHeight / 2 + y0; y <= kHeight / 2 + y1; ++y)
            for (int x = kWidth / 2 + x0; x <= kWidth / 2 + x1; ++x)
                n += a[y * kWidth + x] != b[y * kWidth + x];
        return n;
    }

    TestWindowSystem m_system{320, 240};
    TRoutePalette m_palette;
    TRouteWorld m_world;
    HBITMAP m_bitmap = nullptr;
};

TEST_F(RouteFrameTest, NamesAndChannelBordersUpTo1To100000Only) {
    const std::vector<GeoPoint> track = {Deg(38.95, -76.48), Deg(38.96, -76.46), Deg(38.95, -76.44)};
    m_world.WriteRoute("Named", track, 300, {"Alpha", "Bravo", "Charlie"});
    m_world.WriteRoute("Bare", track, 300, {"", "", ""});
    m_world.WriteRoute("Narrow", track, 0, {"", "", ""});
    const struct {
        double scale;
        bool shown;
    } cases[] = {{100000, true}, {100001, false}};
    for (const auto& c : cases) {
        const auto named = Frame(c.scale, track[1], {TRouteContext("Named", false)});
        const auto bare = Frame(c.scale, track[1], {TRouteContext("Bare", false)});
        const auto narrow = Frame(c.scale, track[1], {TRouteContext("Narrow", false)});
        EXPECT_EQ(named != bare, c.shown) << "way-point names at 1:" << c.scale;
        EXPECT_EQ(bare != narrow, c.shown) << "channel borders at 1:" << c.scale;
    }
}

TEST_F(RouteFrameTest, WhereTheLabelOfAWayPointGoesByModeAndScale) {
    // The middle way point's legs lead north-east and north-west, almost level: the label goes
    // below when it is placed, and stays above (the default) when it is not.
    const GeoPoint middle = Deg(38.96, -76.46);
    m_world.WriteRoute("Vee", {Deg(38.96005, -76.50), middle, Deg(38.96005, -76.42)}, 0);
    TRouteContext editing("Vee", true);
    TRouteContext lowDetail("Vee", false);
    lowDetail.Detail = -1;
    const struct {
        const char* name;
        double scale;
        TRouteContext context;
        bool below;
    } cases[] = {
        {"XOR at 1:50,000: placed", 50000, editing, true},
        {"XOR at 1:50,001: above", 50001, editing, false},
        {"normal at 1:200,000: placed", 200000, TRouteContext("Vee", false), true},
        {"normal, details below 0: above", 50000, lowDetail, false},
        {"XOR, details below 0: above", 50000, TRouteContext::WithDetail("Vee", -1), false},
    };
    for (const auto& c : cases) {
        FillBackground();
        const auto background = Pixels();
        Draw(c.scale, middle, {c.context});
        const auto drawn = Pixels();
        const int above = ChangedIn(background, drawn, -12, 12, -22, -10);
        const int below = ChangedIn(background, drawn, -12, 12, 10, 22);
        EXPECT_EQ(below > 0, c.below) << c.name << ": " << below << " pixels below";
        EXPECT_EQ(above > 0, !c.below) << c.name << ": " << above << " pixels above";
    }
}

TEST_F(RouteFrameTest, AnXorRouteDrawnTwiceRestoresEveryPixel) {
    m_world.WriteRoute("Edited", {Deg(38.95, -76.48), Deg(38.96, -76.46), Deg(38.95, -76.44), Deg(38.97, -76.43)},
                       150);
    FillBackground();
    const auto before = Pixels();
    const std::vector<TRouteContext> contexts = {TRouteContext("Edited", true)};
    Draw(20000, Deg(38.96, -76.46), contexts);
    const auto once = Pixels();
    Draw(20000, Deg(38.96, -76.46), contexts);
    EXPECT_NE(once, before) << "the route was drawn";
    EXPECT_EQ(Pixels(), before);
}

TEST_F(RouteFrameTest, AWayPointWithAThousandCharacterNameIsDrawnInBothModes) {
    const std::string name(1000, 'M');
    m_world.WriteRoute("Long", {Deg(38.95, -76.47), Deg(38.96, -76.46)}, 100, {name, name});
    for (bool editing : {false, true}) {
        const auto drawn = Frame(50000, Deg(38.96, -76.46), {TRouteContext("Long", editing)});
        FillBackground();
        EXPECT_NE(drawn, Pixels()) << (editing ? "XOR" : "normal");
    }
}

} // namespace
