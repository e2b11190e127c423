// Small builders of the layout constraints the docking layout and its zones hand out.
#pragma once

#include "platform/owl/LayoutMetrics.h"

// `myEdge` at `otherEdge` of `other` (lmParent: the layout window itself), plus `offsetPx`.
inline TLayoutConstraint EdgeAt(int myEdge, TWindow* other, int otherEdge, int offsetPx = 0) {
    TLayoutConstraint constraint;
    constraint.Set(myEdge, lmSameAs, other, otherEdge, offsetPx);
    return constraint;
}

// A fixed width or height (lmWidth, lmHeight) in pixels.
inline TLayoutConstraint FixedSize(int sizeEdge, int sizePx) {
    TLayoutConstraint constraint;
    constraint.Set(sizeEdge, lmAbsolute, lmParent, sizeEdge, sizePx);
    return constraint;
}

// `myEdge` at `percent` % of `otherEdge` of `other` (an edge, or the width or height), truncated.
inline TLayoutConstraint PercentAt(int myEdge, TWindow* other, int otherEdge, int percent) {
    TLayoutConstraint constraint;
    constraint.Set(myEdge, lmPercentOf, other, otherEdge, percent);
    return constraint;
}

// The size the window already has.
inline TLayoutConstraint KeepSize(int sizeEdge) {
    TLayoutConstraint constraint;
    constraint.Set(sizeEdge, lmAsIs, lmParent, sizeEdge);
    return constraint;
}

// Metrics that make a window fill the client area of its layout window.
inline TLayoutMetrics FillParent() {
    TLayoutMetrics metrics;
    metrics.X = EdgeAt(lmLeft, lmParent, lmLeft);
    metrics.Y = EdgeAt(lmTop, lmParent, lmTop);
    metrics.Width = EdgeAt(lmWidth, lmParent, lmWidth);
    metrics.Height = EdgeAt(lmHeight, lmParent, lmHeight);
    return metrics;
}
