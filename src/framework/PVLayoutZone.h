// The zone part that every kind of docked zone mixes in beside its window (a TLayoutWindow),
// and the record of one window that a zone places.
//
// A zone lies along one side of a TPVLayout: sides are 0 right, 1 left, 2 bottom, 3 top. Its
// thickness is its width on sides 0 and 1 and its height on sides 2 and 3. An overlay zone lies
// at its side's edge over whatever is there and takes no part in the chaining of the side's other
// zones. The layout hands the zone its metrics and calls ArrangeZone for the zone to lay out
// what it holds.
//
// A zone leaves its layout when it is destroyed. A layout that goes first detaches its zones,
// which then leave nothing. Zone classes name their window base before this one, so that the
// window still exists while the zone leaves.
#pragma once

#include "platform/owl/Geometry.h"
#include "platform/owl/LayoutMetrics.h"

class TPVLayout;
class TWindow;

enum TPVLayoutSide { pvSideRight = 0, pvSideLeft = 1, pvSideBottom = 2, pvSideTop = 3 };

class TPVLayoutZone {
public:
    TPVLayoutZone() = default;
    virtual ~TPVLayoutZone();
    TPVLayoutZone(const TPVLayoutZone&) = delete;
    TPVLayoutZone& operator=(const TPVLayoutZone&) = delete;

    // Lays out the zone's own content; the base holds none.
    virtual void ArrangeZone() {}
    // Called once the layout has given the zone its rectangle: a zone that finds its content
    // does not fit that way changes its thickness, and the layout is laid out again.
    virtual void FitLaidOut() {}

    // Ties the zone to its layout and window (whose parent is the layout). The window's width and
    // height attributes start at the thickness, which AddZone reads back on the zone's side.
    void Init(TPVLayout* layout, TWindow& window, int overlay, int thickness);

    TPVLayout* GetLayout() const { return m_layout; }
    TWindow* GetZoneWindow() const { return m_window; }
    int IsOverlay() const { return m_overlay; }
    int GetThickness() const { return m_thickness; } // pixels
    void SetThickness(int thicknessPx) { m_thickness = thicknessPx; }
    const TLayoutMetrics& GetMetrics() const { return m_metrics; }
    void SetMetrics(const TLayoutMetrics& metrics) { m_metrics = metrics; }

private:
    friend class TPVLayout;
    // The layout forgets the zone (it is going, or took the zone out).
    void Detach() { m_layout = nullptr; }

    int m_overlay = 0;
    int m_thickness = 0;
    TLayoutMetrics m_metrics;
    TPVLayout* m_layout = nullptr;
    TWindow* m_window = nullptr;
};

// One window a zone places: the window, its order among the zone's windows (-1 for none) and the
// metrics the zone gave it.
struct TPVZoneWindow {
    TPVZoneWindow() = default;
    TPVZoneWindow(TWindow* window, int order) : Window(window), Order(order) {}

    TWindow* Window = nullptr;
    int Order = -1;
    TLayoutMetrics Metrics;
};

// A window's outer size (its attributes before it is created).
TSize GetWindowSize(const TWindow& window);
// Resizes without moving or changing the z-order; returns the size the window then has.
TSize SetWindowSize(TWindow& window, const TSize& size);
// The window's top-left corner in its parent's client coordinates (its attributes before it is
// created).
TPoint GetWindowOrigin(const TWindow& window);
// Moves without resizing or changing the z-order.
void SetWindowOrigin(TWindow& window, const TPoint& origin);
