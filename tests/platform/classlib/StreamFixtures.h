// A small streamable hierarchy for the object-stream tests: a chart owns points (some of them
// way points, a derived class of version 2) and legs; legs and the chart's home refer to points
// it owns, so those pointers are written as back-references. A box owns one more box, to nest.
#pragma once

#include "platform/classlib/ObjectStream.h"

#include <memory>
#include <string>
#include <vector>

struct Point : TStreamableBase {
    std::string name;
    std::int32_t lat = 0, lon = 0;
    const char* streamableName() const override { return "TestPoint"; }
    void Write(opstream& out) const override { out << name << lat << lon; }
    void Read(ipstream& in, std::uint32_t) override { in >> name >> lat >> lon; }
};

struct WayPoint : Point {
    TTime eta{0};
    std::string remark; // since version 2
    const char* streamableName() const override { return "TestWayPoint"; }
    void Write(opstream& out) const override {
        Point::Write(out);
        out << eta << remark;
    }
    void Read(ipstream& in, std::uint32_t version) override {
        Point::Read(in, version);
        in >> eta;
        if (version >= 2)
            in >> remark;
    }
};

struct Leg : TStreamableBase {
    Point* from = nullptr;
    Point* to = nullptr;
    double speedKn = 0;
    const char* streamableName() const override { return "TestLeg"; }
    void Write(opstream& out) const override { out << from << to << speedKn; }
    void Read(ipstream& in, std::uint32_t) override {
        from = in.readReference<Point>();
        to = in.readReference<Point>();
        in >> speedKn;
    }
};

struct Chart : TStreamableBase {
    std::string name;
    std::vector<std::unique_ptr<Point>> points;
    std::vector<std::unique_ptr<Leg>> legs;
    Point* home = nullptr;
    const char* streamableName() const override { return "TestChart"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;
};

struct Box : TStreamableBase {
    std::unique_ptr<Box> inner;
    const char* streamableName() const override { return "TestBox"; }
    void Write(opstream& out) const override { out.writeObjectPointer(inner.get()); }
    void Read(ipstream& in, std::uint32_t) override { inner = in.readOwnedObject<Box>(); }
};

// Registers the classes above once.
void RegisterStreamFixtures();

// A chart of three points (the second a way point), two legs sharing the middle point, home
// at the first point.
std::unique_ptr<Chart> MakeChart();
// The stream of a chart as the tests write it: the signature "PVTEST", then the chart.
std::string WriteChartStream(const Chart& chart);
// Reads what WriteChartStream wrote; throws TStreamError.
std::unique_ptr<Chart> ReadChartStream(ipstream& in);
// Whether two charts hold the same values and the same sharing of points.
bool SameChart(const Chart& a, const Chart& b);
