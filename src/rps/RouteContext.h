// How a map window shows its routes: one TRouteContext per route shown there (its detail level
// and whether it is drawn in XOR for editing), kept in the window's TRouteContexts.
//
// The window's GUI thread shows and hides routes while the window's painter thread draws a
// frame. The array therefore changes only under its own lock, and the painter takes a copy of
// it (Snapshot) at the start of each frame and reads nothing else; the lock is never held while
// anything outside this class runs, so it cannot be part of a wait cycle with the painter's
// view lock.
#pragma once

#include "platform/classlib/TCriticalSection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TRouteContext {
public:
    // Route detail levels: the "Low", "Norm" and "High" ends of the route dialogs' sliders.
    static constexpr std::int32_t kDetailLow = -2;
    static constexpr std::int32_t kDetailNormal = 0;
    static constexpr std::int32_t kDetailHigh = 2;

    // The spare entries of a context array: no name, detail 0, normal drawing.
    TRouteContext() = default;
    // A route being edited is drawn in XOR at detail 0; any other at detail 2, normally.
    TRouteContext(const char* routeName, bool editing);
    // A context for a detail the user chose: XOR exactly when that detail is 0 or less.
    static TRouteContext WithDetail(const char* routeName, std::int32_t detail);

    bool operator==(const TRouteContext& other) const = default;

    std::string RouteName;
    std::int32_t Detail = 0;
    std::int32_t Third = 7; // always 7; only the equality test reads it
    std::int32_t Xor = 0;   // 1: drawn in XOR mode
};

// The route contexts of one map window, at most one per route name, in the order they were
// shown. Every operation takes the array's lock for its own run only.
class TRouteContexts {
public:
    // The first context of that route, if any.
    std::optional<TRouteContext> Find(const std::string& routeName) const;
    // Takes out the route's context (when there is one) and puts a copy of context at the end.
    void Replace(const TRouteContext& context);
    // Takes out the route's context; false when the route had none.
    bool Remove(const std::string& routeName);
    // A copy of the whole array for one frame.
    std::vector<TRouteContext> Snapshot() const;
    bool Empty() const;

private:
    mutable TCriticalSection m_lock;
    std::vector<TRouteContext> m_contexts;
};
