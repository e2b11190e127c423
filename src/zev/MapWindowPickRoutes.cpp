// The route step of the right-click pick: way points, then legs, of the routes shown in the
// window.
#include "src/zev/MapWindow.h"

bool TMapWindow::PickRouteObject(const TPoint& /*centred*/, const GeoRect& /*box*/,
                                 const GeoPoint& /*geo*/, const TRect& /*popupArea*/) {
    // FIXME: way points and legs become UI objects once their editing exists.
    return false;
}
