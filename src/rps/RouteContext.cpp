/*
 * Chooses the drawing settings of a route and keeps them in a list under one lock. Lookups give
 * out copies, which stay usable after the lock is gone but do not follow later changes.
 */
#include "src/rps/RouteContext.h"

#include <algorithm>

TRouteContext::TRouteContext(const char* routeName, bool editing)
    : RouteName(routeName ? routeName : ""), Detail(editing ? kDetailNormal : kDetailHigh), Xor(editing ? 1 : 0) {}

// The constructor's detail and XOR are both replaced: detail -1 gives Xor 1, detail 1 gives Xor 0.
TRouteContext TRouteContext::WithDetail(const char* routeName, std::int32_t detail) {
    TRouteContext context(routeName, false);
    context.Detail = detail;
    context.Xor = detail <= 0 ? 1 : 0;
    return context;
}

std::optional<TRouteContext> TRouteContexts::Find(const std::string& routeName) const {
    TCriticalSection::Lock lock(m_lock);
    for (const TRouteContext& context : m_contexts)
        if (context.RouteName == routeName)
            return context;
    return std::nullopt;
}

void TRouteContexts::Replace(const TRouteContext& context) {
    TCriticalSection::Lock lock(m_lock);
    // Taking out and adding happen under one lock, so no Snapshot can catch the route missing or
    // listed twice.
    std::erase_if(m_contexts, [&](const TRouteContext& c) { return c.RouteName == context.RouteName; });
    m_contexts.push_back(context);
}

bool TRouteContexts::Remove(const std::string& routeName) {
    TCriticalSection::Lock lock(m_lock);
    return std::erase_if(m_contexts, [&](const TRouteContext& c) { return c.RouteName == routeName; }) > 0;
}

std::vector<TRouteContext> TRouteContexts::Snapshot() const {
    TCriticalSection::Lock lock(m_lock);
    return m_contexts;
}

bool TRouteContexts::Empty() const {
    TCriticalSection::Lock lock(m_lock);
    return m_contexts.empty();
}
