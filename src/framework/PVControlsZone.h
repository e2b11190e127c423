// TPVControlsZone: a zone that stacks small control windows along its side of the layout. The
// first list is stacked from the top (zones on the right and left sides) or from the left (bottom
// and top sides), the second from the bottom or from the right; each list is kept in ascending
// order, a window with the order of windows already listed going after them. All controls take
// the width (height on the bottom and top sides) of the widest (highest), and the zone grows to
// hold it, with one fixed frame of margin on each side; it never shrinks.
#pragma once

#include "platform/owl/LayoutWindow.h"
#include "src/framework/PVLayoutZone.h"

#include <vector>

class TPVControlsZone : public TLayoutWindow, public TPVLayoutZone {
public:
    TPVControlsZone(TPVLayout* layout, int overlay, int thickness);
    ~TPVControlsZone() override;

    // The window (a child of the zone) joins the first list (list 0) or the second (any other
    // value); false, adding nothing, while the zone is not docked in its layout.
    bool AddControl(TWindow* window, int list, int order);
    // Takes the window out of either list; the layout is not arranged again. False when neither
    // list holds it.
    bool RemoveControl(TWindow* window);

    void ArrangeZone() override;
    void SetupWindow() override;
    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;

private:
    int DockedSide() const;

    std::vector<TPVZoneWindow> m_lists[2];
};
