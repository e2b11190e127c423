/*
 * Stacks controls from both ends of the zone by chaining each one's constraints to the control
 * before it. AddControl inserts a record in order, ArrangeZone measures and equalizes the controls
 * and may thicken the zone, and the layout is then rearranged to make room. All this depends on
 * the side on which the layout holds the zone: while it is not docked, adding and arranging do
 * nothing.
 */
#include "src/framework/PVControlsZone.h"

#include "platform/win32/windows.h"
#include "src/framework/PVLayout.h"
#include "src/framework/PVLayoutMetrics.h"

#include <algorithm>

namespace {

// The gap between stacked controls and between a control and the zone's edge.
constexpr int kGapPx = 1;

} // namespace

TPVControlsZone::TPVControlsZone(TPVLayout* layout, int overlay, int thickness)
    : TLayoutWindow(layout, "Pelvant Controls Zone") {
    Attr.Style |= WS_DLGFRAME | WS_CLIPSIBLINGS;
    Init(layout, *this, overlay, thickness);
}

TPVControlsZone::~TPVControlsZone() {
    m_lists[0].clear();
    m_lists[1].clear();
}

const char* TPVControlsZone::GetClassName() {
    return "Pelvant Controls Zone";
}

void TPVControlsZone::GetWindowClass(WNDCLASS& windowClass) {
    TLayoutWindow::GetWindowClass(windowClass);
    // Win32 takes a system colour index plus one in place of a brush handle.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
}

void TPVControlsZone::SetupWindow() {
    TLayoutWindow::SetupWindow();
    // An overlay lies over the client zone and the other zones.
    if (IsOverlay())
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int TPVControlsZone::DockedSide() const {
    // Asked of the layout each time, so no stored side can go stale; a negative value means not
    // docked.
    return GetLayout() != nullptr ? GetLayout()->FindZoneSide(this) : -1;
}

bool TPVControlsZone::AddControl(TWindow* window, int list, int order) {
    if (window == nullptr || DockedSide() < 0)
        return false;
    std::vector<TPVZoneWindow>& records = m_lists[list == 0 ? 0 : 1];
    // The first record with a greater order marks the place: a new 2 among 1, 2, 2, 5 goes before
    // the 5, behind its equals.
    const auto place =
        std::upper_bound(records.begin(), records.end(), order,
                         [](int value, const TPVZoneWindow& record) { return value < record.Order; });
    records.insert(place, TPVZoneWindow(window, order));
    ArrangeZone();
    // Comes after ArrangeZone, which may have changed the thickness that the layout has to allow
    // for.
    GetLayout()->Rearrange();
    return true;
}

bool TPVControlsZone::RemoveControl(TWindow* window) {
    for (std::vector<TPVZoneWindow>& records : m_lists) {
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const TPVZoneWindow& record) { return record.Window == window; });
        if (found == records.end())
            continue;
        records.erase(found);
        RemoveChildLayoutMetrics(*window);
        // Rebuilds the chain, since the next control in the list was placed relative to the
        // removed one.
        ArrangeZone();
        return true;
    }
    return false;
}

void TPVControlsZone::ArrangeZone() {
    const int side = DockedSide();
    if (side < 0)
        return;
    const bool vertical = side == pvSideRight || side == pvSideLeft; // controls stacked downwards

    int largest = 0;
    for (const std::vector<TPVZoneWindow>& records : m_lists)
        for (const TPVZoneWindow& record : records) {
            // These are the sizes left by the previous arrangement, which widened the controls to
            // the largest. After the widest is removed the others therefore keep its width.
            const TSize size = GetWindowSize(*record.Window);
            largest = std::max(largest, vertical ? size.cx : size.cy);
        }

    // Room for the zone's own frame and one frame of margin on each side.
    const int margin = 4 * ::GetSystemMetrics(vertical ? SM_CXFIXEDFRAME : SM_CYFIXEDFRAME);
    int& extent = vertical ? Attr.W : Attr.H;
    // With a frame of 3 pixels the margin is 12: a widest control of 50 needs 62, and a zone
    // already 80 thick stays at 80. The reference writes straight into Attr, and SetThickness
    // keeps the zone's own value equal to it.
    if (extent - margin < largest) {
        extent = largest + margin;
        SetThickness(extent);
    }

    for (int list = 0; list < 2; ++list) {
        TWindow* previous = nullptr;
        for (TPVZoneWindow& record : m_lists[list]) {
            const TSize own = GetWindowSize(*record.Window);
            SetWindowSize(*record.Window, vertical ? TSize(largest, own.cy) : TSize(own.cx, largest));
            TLayoutMetrics metrics;
            // References into metrics let one piece of code serve both directions: on the left and
            // right sides "along" is Y, on the others X.
            TLayoutConstraint& across = vertical ? metrics.X : metrics.Y;
            TLayoutConstraint& along = vertical ? metrics.Y : metrics.X;
            const int low = vertical ? lmTop : lmLeft;
            const int high = vertical ? lmBottom : lmRight;
            across = EdgeAt(lmCenter, lmParent, lmCenter);
            // SetWindowSize above has already given the control its size, so the constraints only
            // have to preserve it.
            metrics.Width = KeepSize(lmWidth);
            metrics.Height = KeepSize(lmHeight);
            // The first list goes from the low edge upwards, each control one gap past the
            // previous one's high edge. The second mirrors this from the high edge, hence the
            // negative gap.
            if (list == 0)
                along = previous != nullptr ? EdgeAt(low, previous, high, kGapPx)
                                            : EdgeAt(low, lmParent, low, kGapPx);
            else
                along = previous != nullptr ? EdgeAt(high, previous, low, -kGapPx)
                                            : EdgeAt(high, lmParent, high, -kGapPx);
            record.Metrics = metrics;
            previous = record.Window;
        }
    }
    for (const std::vector<TPVZoneWindow>& records : m_lists)
        for (const TPVZoneWindow& record : records)
            SetChildLayoutMetrics(*record.Window, record.Metrics);
    Layout();
}
