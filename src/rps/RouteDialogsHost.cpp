/*
 * Shares one host pointer, null at first and never deleted here.
 */
#include "src/rps/RouteDialogsHost.h"

namespace {
TRouteDialogsHost* s_host = nullptr;
} // namespace

TRouteDialogsHost* RouteDialogsHost() {
    return s_host;
}

void SetRouteDialogsHost(TRouteDialogsHost* host) {
    s_host = host;
}
