// The view that a map window holds now: the painter's copy, which the view setters write and
// the next frame shows, or the window's own before it has a painter.
#pragma once

#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"

inline const TMapWindowCore& HeldView(const TMapWindow& window) {
    return window.Painter ? static_cast<const TMapWindowCore&>(*window.Painter)
                          : static_cast<const TMapWindowCore&>(window);
}
