// The map window: a window of the desktop that shows the chart with its overlays. It is a view
// core of its own (the picture on the screen) and owns the two screen-size frame buffers that
// its background painter draws into. This declares what the painter and the drawing contexts
// read; the window's own behaviour is built on it.
#pragma once

#include "platform/owl/Window.h"
#include "src/rps/RouteContext.h"
#include "src/zev/MapWindowCore.h"

class TMapWindow : public TWindow, public TMapWindowCore {
public:
    class TClientDC;
    class TMemoryDC;
    class TSpriteStack;

    TMapWindow(TWindow* parent, double scale, const GeoPoint& centre, int level,
               const TGeoDb* chartDb = nullptr)
        : TWindow(parent), TMapWindowCore(scale, centre, level, 0.0f, GeoPoint{0, 0}, chartDb) {}

    // The front buffer is Buffers[FrontIndex], the back buffer the other one; the window owns both.
    HBITMAP FrontBuffer() const { return Buffers[FrontIndex & 1]; }
    HBITMAP BackBuffer() const { return Buffers[(FrontIndex & 1) ^ 1]; }

    HBITMAP Buffers[2] = {nullptr, nullptr};
    int FrontIndex = 0;
    // The window's display mode word (north up or course up, own-vessel following).
    std::uint32_t Mode = 0;
    // The routes shown in this window, each with its style; the painter copies them at the
    // start of every frame (the array carries its own lock).
    TRouteContexts RouteContexts;
};
