/*
 * Builds, writes, reads and compares the charts that the object-stream tests share. MakeChart
 * gives a chart with known values, WriteChartStream and ReadChartStream carry it through a stream
 * behind a signature, and SameChart compares the result by value and by which point each pointer
 * means. Reading needs RegisterStreamFixtures to have run, because the reader creates objects by
 * their registered class names.
 */
#include "StreamFixtures.h"

#include <mutex>

// Points must go out before legs and home. Each point is then written in full where the chart owns
// it, and the later pointers to it become back-references, the only form besides null that
// readReference takes.
void Chart::Write(opstream& out) const {
    out << name;
    out.writeWord32(static_cast<std::uint32_t>(points.size()));
    for (auto& point : points)
        out.writeObjectPointer(point.get());
    out.writeWord32(static_cast<std::uint32_t>(legs.size()));
    for (auto& leg : legs)
        out.writeObjectPointer(leg.get());
    out.writeObjectPointer(home);
}

// Reads in the order of Write and appends to both vectors, so it expects a chart that is still
// empty.
void Chart::Read(ipstream& in, std::uint32_t) {
    in >> name;
    std::uint32_t count = in.readCount(1);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Null comes back for a null record and also for one of another class, such as a leg in a
        // point's place.
        auto point = in.readOwnedObject<Point>();
        if (!point)
            in.raise("point " + std::to_string(i) + " of the chart is missing");
        points.push_back(std::move(point));
    }
    count = in.readCount(1);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto leg = in.readOwnedObject<Leg>();
        if (!leg)
            in.raise("leg " + std::to_string(i) + " of the chart is missing");
        legs.push_back(std::move(leg));
    }
    home = in.readReference<Point>();
}

void RegisterStreamFixtures() {
    // Each test calls this again, but the flag lets the registration happen once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        TStreamableClass::Register("TestPoint", [] () -> TStreamableBase* { return new Point; }, 1);
        TStreamableClass::Register("TestWayPoint", [] () -> TStreamableBase* { return new WayPoint; }, 2);
        TStreamableClass::Register("TestLeg", [] () -> TStreamableBase* { return new Leg; }, 1);
        TStreamableClass::Register("TestChart", [] () -> TStreamableBase* { return new Chart; }, 1);
        TStreamableClass::Register("TestBox", [] () -> TStreamableBase* { return new Box; }, 1);
    });
}

std::unique_ptr<Chart> MakeChart() {
    auto chart = std::make_unique<Chart>();
    chart->name = "Oslofjord \xb0 north";
    // Octal on purpose: a hex escape would take the following "ba" as more digits.
    const char* names[] = {"Dr\370bak", "Filtvet", "Horten"};
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Point> point;
        if (i == 1) {
            auto way = std::make_unique<WayPoint>();
            way->eta = TTime(1797501900);
            way->remark = "turn to port";
            point = std::move(way);
        } else {
            point = std::make_unique<Point>();
        }
        point->name = names[i];
        point->lat = 0x2A000000 + i * 1000;
        point->lon = -0x07000000 - i * 77;
        chart->points.push_back(std::move(point));
    }
    for (int i = 0; i < 2; ++i) {
        auto leg = std::make_unique<Leg>();
        leg->from = chart->points[i].get();
        leg->to = chart->points[i + 1].get();
        // 12.5 and 13.5 are exact in binary, so SameChart can compare speeds with !=.
        leg->speedKn = 12.5 + i;
        chart->legs.push_back(std::move(leg));
    }
    chart->home = chart->points[0].get();
    return chart;
}

std::string WriteChartStream(const Chart& chart) {
    opstream out;
    out << "PVTEST";
    out.writeObjectPointer(&chart);
    return out.Data();
}

std::unique_ptr<Chart> ReadChartStream(ipstream& in) {
    if (in.readString() != "PVTEST")
        in.raise("not a test chart");
    // Input after the chart is not checked here; a caller that cares looks at remaining().
    auto chart = in.readOwnedObject<Chart>();
    if (!chart)
        in.raise("no chart");
    return chart;
}

namespace {
// Pointers of two charts never match, so they are compared by position: the index of an owned
// point, -1 for null, -2 for a point the chart does not own.
int IndexOf(const Chart& chart, const Point* point) {
    for (std::size_t i = 0; i < chart.points.size(); ++i)
        if (chart.points[i].get() == point)
            return static_cast<int>(i);
    return point ? -2 : -1;
}
} // namespace

bool SameChart(const Chart& a, const Chart& b) {
    // Equal sizes are settled first, because the loops below index b with the bounds of a.
    if (a.name != b.name || a.points.size() != b.points.size() || a.legs.size() != b.legs.size() ||
        IndexOf(a, a.home) != IndexOf(b, b.home))
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const Point& p = *a.points[i];
        const Point& q = *b.points[i];
        // The class names are compared as text; comparing the two char pointers would compare
        // addresses.
        if (p.name != q.name || p.lat != q.lat || p.lon != q.lon ||
            std::string(p.streamableName()) != q.streamableName())
            return false;
        if (auto* w = dynamic_cast<const WayPoint*>(&p)) {
            auto* v = dynamic_cast<const WayPoint*>(&q);
            if (!v || w->eta != v->eta || w->remark != v->remark)
                return false;
        }
    }
    for (std::size_t i = 0; i < a.legs.size(); ++i)
        if (IndexOf(a, a.legs[i]->from) != IndexOf(b, b.legs[i]->from) ||
            IndexOf(a, a.legs[i]->to) != IndexOf(b, b.legs[i]->to) || a.legs[i]->speedKn != b.legs[i]->speedKn)
            return false;
    return true;
}
