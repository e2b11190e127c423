// The polygon fill against a plain reference: on each row, the exact crossing of every edge
// (ceil of the ideal x, top-left rule), sorted, paired by the fill rule. Figures of screen
// coordinates and the same figures far out (beyond 32-bit active edges) or at negative x must
// give the same spans, moved.
#include "platform/win32/gdi/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <ostream>
#include <vector>

static bool operator==(const RowSpan& a, const RowSpan& b) { return a.y == b.y && a.x0 == b.x0 && a.x1 == b.x1; }
static void PrintTo(const RowSpan& s, std::ostream* os) { *os << "row " << s.y << " [" << s.x0 << ", " << s.x1 << ")"; }

namespace {

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return n / d + ((n % d != 0) && ((n < 0) == (d < 0))); }

// Pixels (x, y) inside the polygons on rows [top, bottom), as one sorted list of row spans.
std::vector<RowSpan> Reference(const std::vector<POINT>& points, const std::vector<int>& counts, int fillMode,
                               int top, int bottom, std::int64_t dx = 0, std::int64_t dy = 0) {
    std::vector<RowSpan> spans;
    for (int y = top; y < bottom; ++y) {
        std::vector<std::pair<std::int64_t, int>> crossings;
        std::size_t start = 0;
        for (int count : counts) {
            for (int i = 0; i < count; ++i) {
                const POINT a = points[start + i], b = points[start + (i + 1) % count];
                std::int64_t x0 = a.x + dx, y0 = a.y + dy, x1 = b.x + dx, y1 = b.y + dy;
                int direction = 1;
                if (y0 > y1) {
                    std::swap(x0, x1);
                    std::swap(y0, y1);
                    direction = -1;
                }
                if (y < y0 || y >= y1)
                    continue;
                crossings.push_back({x0 + CeilDiv((y - y0) * (x1 - x0), y1 - y0), direction});
            }
            start += static_cast<std::size_t>(count);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            const bool in = fillMode == 2 ? winding != 0 : i % 2 == 0;
            const int a = static_cast<int>(crossings[i].first - dx), b = static_cast<int>(crossings[i + 1].first - dx);
            if (!in || b <= a)
                continue;
            if (!spans.empty() && spans.back().y == y && spans.back().x1 >= a)
                spans.back().x1 = std::max(spans.back().x1, b);
            else
                spans.push_back({y, a, b});
        }
    }
    return spans;
}

std::vector<RowSpan> Filled(const std::vector<POINT>& points, const std::vector<int>& counts, int fillMode, int top,
                            int bottom) {
    std::vector<RowSpan> spans;
    std::vector<PolygonEdge> scratch;
    RasterizePolygons(points, counts, fillMode, top, bottom, spans, scratch);
    return spans;
}

struct Figure {
    const char* name;
    std::vector<POINT> points;
    std::vector<int> counts;
};

// A comb whose teeth give each row far more crossings than a small sort handles, drawn in
// outline order; a random star of many short edges crossing itself (a coastline at a small
// scale); two overlapping rings of opposite turns.
std::vector<Figure> Figures() {
    std::vector<Figure> figures;
    Figure comb{"comb", {}, {}};
    for (int tooth = 0; tooth < 150; ++tooth) {
        comb.points.push_back({tooth * 6, 0});
        comb.points.push_back({tooth * 6 + 3, 97 + tooth % 5});
    }
    comb.points.push_back({900, -20});
    comb.points.push_back({-10, -20});
    comb.counts = {static_cast<int>(comb.points.size())};
    figures.push_back(comb);

    Figure star{"random star", {}, {}};
    std::mt19937 random(38);
    std::uniform_int_distribution<int> radius(20, 300);
    for (int i = 0; i < 2000; ++i) {
        const double angle = 2 * M_PI * (i * 7 % 2000) / 2000.0;
        const int r = radius(random);
        star.points.push_back({static_cast<LONG>(std::lround(400 + r * std::cos(angle))),
                               static_cast<LONG>(std::lround(300 + r * std::sin(angle)))});
    }
    star.counts = {static_cast<int>(star.points.size())};
    figures.push_back(star);

    figures.push_back({"two rings", {{0, 0}, {90, 5}, {80, 70}, {5, 60}, {40, 30}, {10, 100}, {120, 90}, {130, 20}},
                       {4, 4}});
    return figures;
}

TEST(Rasterizer, PolygonsCoverThePixelsOfTheirExactCrossingsNearAndFarOut) {
    for (const Figure& f : Figures()) {
        for (int fillMode : {1, 2}) { // ALTERNATE, WINDING
            SCOPED_TRACE(std::string(f.name) + (fillMode == 2 ? " winding" : " alternate"));
            const std::vector<RowSpan> expected = Reference(f.points, f.counts, fillMode, -50, 700);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(Filled(f.points, f.counts, fillMode, -50, 700), expected);
            // Rows cut by the clip keep their spans.
            EXPECT_EQ(Filled(f.points, f.counts, fillMode, 40, 61), Reference(f.points, f.counts, fillMode, 40, 61));

            // Moved on x, far out (beyond 32-bit active edges) and to the left of 0: the same
            // figure, its spans moved.
            for (const LONG shift : {LONG{1} << 30, -(LONG{1} << 28) - 1}) {
                SCOPED_TRACE(shift);
                std::vector<POINT> far = f.points;
                for (POINT& p : far)
                    p.x += shift;
                std::vector<RowSpan> moved = Filled(far, f.counts, fillMode, -50, 700);
                for (RowSpan& s : moved) {
                    s.x0 -= shift;
                    s.x1 -= shift;
                }
                EXPECT_EQ(moved, expected);
            }
        }
    }
}

} // namespace
