// A docked route dialog on the 200-way-point route "Long" in a headless dialog zone, for the
// benchmarks of the route dialogs: the host is made (by `make`, with the route at hand) and
// created once the route is saved, and goes before the route is released.
#pragma once

#include "src/ZevResources.h"
#include "tests/src/rps/RouteDialogFixtures.h"

template <class THost> struct TLongRouteDialog : RouteDialogFixture {
    static constexpr int kWayPoints = 200;

    template <class TMake> explicit TLongRouteDialog(TMake make) {
        using namespace RouteFixtures;
        InstallZevResources();
        TRouteHandle* handle = db->CreateRoute("Long");
        for (int i = 0; i < kWayPoints; ++i)
            handle->route->AppendWayPoint(
                new TWayPoint(Deg(54 + i * 0.05, 10 + (i % 2) * 0.05 + i * 0.01), 0, "WP"), &Template(),
                nullptr, true);
        db->SaveRoute("Long");
        host = make(*this, handle->route);
        host->Create();
        system.PumpUntilIdle();
    }
    ~TLongRouteDialog() {
        delete host;
        db->ReleaseRoute("Long");
    }
    auto& Dlg() { return *host->GetHostedDialog(); }

    THost* host = nullptr;
};
