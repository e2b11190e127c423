// Small routes for the route model tests, positions in degrees.
#pragma once

#include "engine/geo/Angles.h"
#include "src/rps/Route.h"
#include "src/rps/RouteText.h"

#include <memory>
#include <string>
#include <vector>

namespace RouteFixtures {

// Latitude comes first here, as positions are spoken, while GeoPoint is filled longitude first, so
// the two swap places.
inline GeoPoint Deg(double latDeg, double lonDeg) {
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}

// Only zero selects a variant: Template(300, 7) still gives half width 500 and speed 10. The
// reference is to a static, so its address stays valid after the call.
inline const TLeg& Template(int halfWidthM = 500, int speedKn = 10) {
    static TLeg templates[] = {TLeg(0, 500, 10, ""), TLeg(0, 0, 10, ""), TLeg(0, 500, 0, "")};
    // Tested before the speed, so Template(0, 0) gives the leg without width but with speed 10.
    if (halfWidthM == 0)
        return templates[1];
    if (speedKn == 0)
        return templates[2];
    return templates[0];
}

// A route through the positions in order, all legs from the template.
inline std::unique_ptr<TRoute> RouteThrough(const std::vector<GeoPoint>& positions, const TLeg& leg = Template(),
                                            const char* name = "Test") {
    auto route = std::make_unique<TRoute>(name);
    int n = 0;
    for (const GeoPoint& p : positions) {
        // The counter rises before use, so names start at W1.
        auto* wayPoint = new TWayPoint(p, 0, ("W" + std::to_string(++n)).c_str());
        route->AppendWayPoint(wayPoint, &leg, nullptr, true);
    }
    return route;
}

// The graph as text, for comparing a route before and after a refused edit.
inline std::string Dump(const TRoute& route) {
    // Pointers are written as indexes, so equal graphs at different addresses give equal text.
    std::string out = "first=" + std::to_string(route.IndexOf(route.m_first)) +
                      " last=" + std::to_string(route.IndexOf(route.m_last)) + "\n";
    for (const TWayPoint* w : route.WayPoints()) {
        out += w->m_name + " #" + std::to_string(w->m_sequenceNumber) + (w->m_onWay ? " on" : " off") + " in:";
        for (const TLeg* l : w->Incoming())
            out += " " + std::to_string(route.IndexOf(l));
        out += " out:";
        for (const TLeg* l : w->Outgoing())
            out += " " + std::to_string(route.IndexOf(l));
        out += "\n";
    }
    // Legs follow the route's own order, so a reordering shows too; speeds and positions are not
    // written, and a change in them alone goes unseen.
    for (const TLeg* l : route.Legs())
        out += "leg " + std::to_string(route.IndexOf(l->m_from)) + "->" + std::to_string(route.IndexOf(l->m_to)) +
               (l->m_onWay ? " on" : " off") + " hw=" + std::to_string(l->m_halfWidthM) + " " + l->m_label + "\n";
    return out;
}

} // namespace RouteFixtures
