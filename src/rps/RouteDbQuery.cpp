/*
 * Picks a route's drawing style by searching the contexts for its name; a null list, context or
 * name changes nothing.
 */
#include "src/rps/RouteDbQuery.h"

#include "engine/pres/MapContext.h"

void TRouteDbQuery::preprocessDataSet(const char* routeName) {
    if (!Contexts || !Context || !routeName)
        return;
    for (const TRouteContext& context : *Contexts) {
        if (context.RouteName == routeName) {
            Context->setDetails(context.Detail);
            Context->setMode(context.Xor ? kPresXor : kPresNormal);
            return;
        }
    }
}
