// TRouteDbQuery: a map window painter's query over the route database. Its per-route hook puts
// the detail level and XOR flag of the window's context for that route into the frame's route
// drawing context, so that one query draws every shown route in its own style.
#pragma once

#include "engine/gdb/GdbQuery.h"
#include "src/rps/RouteContext.h"

#include <vector>

class TMapContext;

class TRouteDbQuery : public TGdbQuery {
public:
    using TGdbQuery::TGdbQuery;

    // Called as the walk reaches each route: the first context of that name, when there is one,
    // gives Context its details and mode; otherwise Context keeps what it had.
    void preprocessDataSet(const char* routeName) override;

    // The frame's copy of the window's route contexts, and the drawing context of the routes.
    const std::vector<TRouteContext>* Contexts = nullptr;
    TMapContext* Context = nullptr;
};
