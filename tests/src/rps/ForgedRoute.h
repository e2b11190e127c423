// Route files forged record by record under the model's class names, with whatever fields a
// damaged or hostile file could hold, for the tests and the fuzz reproducers of the route reader.
#pragma once

#include "platform/classlib/ObjectStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ForgedRoutes {

struct ForgedWayPoint : TStreamableBase {
    std::string lat = "54 06.000000 N", lon = "010 06.000000 E";
    const char* streamableName() const override { return "TWayPoint"; }
    void Write(opstream& out) const override {
        out << std::string("W") << lat << lon;
        out.writeWord32(0);
        out.writeWord32(1);
        out << std::string();
    }
    void Read(ipstream&, std::uint32_t) override {}
};

struct ForgedLeg : TStreamableBase {
    std::uint32_t from, to;
    std::uint32_t halfWidthM = 500;
    std::uint32_t onWay = 1;
    ForgedLeg(std::uint32_t f, std::uint32_t t) : from(f), to(t) {}
    const char* streamableName() const override { return "TLeg"; }
    void Write(opstream& out) const override {
        out.writeWord32(0);
        out.writeWord32(halfWidthM);
        out.writeWord32(10);
        out << std::string();
        out.writeWord32(onWay);
        out.writeWord32(from);
        out.writeWord32(to);
        out.writeWord32(0);
        out << -1.0;
    }
    void Read(ipstream&, std::uint32_t) override {}
};

struct ForgedRoute : TStreamableBase {
    std::uint32_t first = 0, last = 2;
    std::vector<ForgedWayPoint> wayPoints = std::vector<ForgedWayPoint>(3);
    std::vector<ForgedLeg> legs = {{0, 1}, {1, 2}};
    std::uint32_t wayPointCount = 0xFFFFFFFF; // the true count unless set
    std::uint32_t nameLength = 0;             // a bare string length with no bytes when set
    const char* streamableName() const override { return "TRoute"; }
    void Write(opstream& out) const override {
        if (nameLength)
            out.writeWord32(nameLength);
        else
            out << std::string("Forged");
        out.writeWord32(2);
        out.writeWord32(first);
        out.writeWord32(last);
        out.writeWord32(wayPointCount != 0xFFFFFFFF ? wayPointCount : std::uint32_t(wayPoints.size()));
        for (const auto& w : wayPoints)
            out.writeObjectPointer(&w);
        out.writeWord32(std::uint32_t(legs.size()));
        for (const auto& l : legs)
            out.writeObjectPointer(&l);
    }
    void Read(ipstream&, std::uint32_t) override {}
};

// The bytes of a route file holding the forged route.
inline std::string ForgedRouteBytes(const ForgedRoute& route) {
    opstream out;
    out.writeString("PVROUTE");
    out.writeObjectPointer(&route);
    return out.Data();
}

} // namespace ForgedRoutes
