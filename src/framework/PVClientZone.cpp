/*
 * Arranges the windows of the client zone by turning their list order and the zone's mode into
 * layout constraints. Append and Remove only maintain the list of records; ArrangeZone then
 * derives the constraints afresh, stores them in the records and lets Layout() place the windows.
 * In modes 0 and 1 the first window fills the zone and the others lie over it, so the stacking
 * order of the windows matters there as well. The zone owns its records but not through them the
 * windows they point to.
 */
#include "platform/win32/windows.h"
#include "src/framework/PVLayout.h"
#include "src/framework/PVLayoutMetrics.h"

#include <vector>

namespace {

// Insets over the first window: 40 % of its size along the stacking axis for two or three
// windows, an equal share of it for more.
int InsetPercent(int windows) {
    // Three windows make two insets of 40 %. Four make three insets of 100 / 3 = 33 %, 99 %
    // together: the division rounds down, so the insets never exceed the first window's length.
    return windows <= 3 ? 40 : 100 / (windows - 1);
}

} // namespace

TPVLayout::TPVClientZone::TPVClientZone(TPVLayout* layout, int mode)
    : TLayoutWindow(layout, "Pelvant Layout Client zone"), m_mode(mode) {
    Attr.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Init(layout, *this, 0, 0);
}

TPVLayout::TPVClientZone::~TPVClientZone() {
    // DetachHead returns null once the list is empty, which ends the loop. Only the records are
    // deleted here.
    while (TPVZoneWindow* record = m_clients.DetachHead())
        delete record;
}

const char* TPVLayout::TPVClientZone::GetClassName() {
    return "Pelvant Layout Client zone";
}

TPVZoneWindow* TPVLayout::TPVClientZone::Find(const TWindow* window) const {
    for (auto* link = m_clients.Head(); link != nullptr; link = link->next)
        if (link->item->Window == window)
            return link->item;
    return nullptr;
}

TPVZoneWindow* TPVLayout::TPVClientZone::Append(TWindow* window) {
    // This zone goes by the position in the list, so the record's order value stays at a fixed -1.
    auto* record = new TPVZoneWindow(window, -1);
    try {
        m_clients.Append(record);
    } catch (...) {
        // Until the list has taken the record nothing else would free it.
        delete record;
        throw;
    }
    return record;
}

bool TPVLayout::TPVClientZone::Remove(TWindow* window) {
    TPVZoneWindow* record = Find(window);
    if (record == nullptr)
        return false;
    // Insets may have been placed relative to this window. Their constraints are built anew only
    // by ArrangeZone, which Remove leaves to its caller.
    RemoveChildLayoutMetrics(*window);
    m_clients.Detach(record);
    delete record;
    return true;
}

void TPVLayout::TPVClientZone::RaiseInsets(const std::vector<TPVZoneWindow*>& records) {
    // Later insets lie over earlier ones: from the top, the last inset down to the first. Raising
    // costs the window system a new clip of every sibling, so an order already right stays.
    bool inOrder = true;
    // Walks the children from the topmost down and compares them with the records from the last to
    // index 1. For records A, B, C the top two must be C and B; another child in between, or a
    // record without a handle, counts as out of order.
    HWND above = ::GetWindow(GetHandle(), GW_CHILD);
    for (std::size_t index = records.size(); index-- > 1 && inOrder;) {
        inOrder = above != nullptr && above == records[index]->Window->GetHandle();
        above = above != nullptr ? ::GetWindow(above, GW_HWNDNEXT) : nullptr;
    }
    if (inOrder)
        return;
    // Each call puts its window above all earlier ones, so going upwards leaves the last inset on
    // top. The first window is left out and ends up beneath them.
    for (std::size_t index = 1; index < records.size(); ++index)
        if (records[index]->Window->GetHandle() != nullptr)
            records[index]->Window->SetWindowPos(HWND_TOP, 0, 0, 0, 0,
                                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TPVLayout::TPVClientZone::ArrangeZone() {
    // A maximized window lies on the layout, not here.
    const TPVZoneWindow* maximized = GetLayout() != nullptr ? GetLayout()->GetMaximized() : nullptr;
    std::vector<TPVZoneWindow*> records;
    // The remaining windows share the whole zone: of three columns with one maximized, two of 50 %
    // are left. If the first window is the maximized one, the next takes its part.
    for (auto* link = m_clients.Head(); link != nullptr; link = link->next)
        if (link->item != maximized)
            records.push_back(link->item);
    const int count = static_cast<int>(records.size());
    TWindow* first = count > 0 ? records.front()->Window : nullptr;

    for (int index = 0; index < count; ++index) {
        TPVZoneWindow& record = *records[index];
        TWindow* previous = index > 0 ? records[index - 1]->Window : nullptr;
        TLayoutMetrics metrics;
        switch (m_mode) {
        case 2: // equal columns, the last one to the zone's right edge
            // Three columns start at 0, 33 and 66 %. A column's right edge uses the same formula
            // as its neighbour's left edge, so no gap opens between them, and the last is tied to
            // the parent's edge to take up the rounding.
            metrics.X = PercentAt(lmLeft, lmParent, lmWidth, index * 100 / count);
            metrics.Width = index + 1 < count
                                ? PercentAt(lmRight, lmParent, lmWidth, (index + 1) * 100 / count)
                                : EdgeAt(lmRight, lmParent, lmRight);
            metrics.Y = EdgeAt(lmTop, lmParent, lmTop);
            metrics.Height = EdgeAt(lmHeight, lmParent, lmHeight);
            break;
        case 3: // equal rows, the last one to the zone's bottom edge
            metrics.Y = PercentAt(lmTop, lmParent, lmHeight, index * 100 / count);
            metrics.Height = index + 1 < count
                                 ? PercentAt(lmBottom, lmParent, lmHeight, (index + 1) * 100 / count)
                                 : EdgeAt(lmBottom, lmParent, lmBottom);
            metrics.X = EdgeAt(lmLeft, lmParent, lmLeft);
            metrics.Width = EdgeAt(lmWidth, lmParent, lmWidth);
            break;
        default:
            if (index == 0) {
                metrics = FillParent();
            } else if (m_mode == 0) { // insets stacked downwards
                metrics.Width = PercentAt(lmWidth, first, lmWidth, 40);
                metrics.Height = PercentAt(lmHeight, first, lmHeight, InsetPercent(count));
                metrics.X = EdgeAt(lmLeft, first, lmLeft);
                // For index 1 the previous window is the first one, which fills the zone; starting
                // at its bottom would put the inset out of sight.
                metrics.Y = index == 1 ? EdgeAt(lmTop, first, lmTop) : EdgeAt(lmTop, previous, lmBottom);
            } else { // insets side by side
                metrics.Height = PercentAt(lmHeight, first, lmHeight, 40);
                metrics.Width = PercentAt(lmWidth, first, lmWidth, InsetPercent(count));
                metrics.Y = EdgeAt(lmTop, first, lmTop);
                metrics.X = index == 1 ? EdgeAt(lmLeft, first, lmLeft) : EdgeAt(lmLeft, previous, lmRight);
            }
            break;
        }
        record.Metrics = metrics;
        SetChildLayoutMetrics(*record.Window, metrics);
    }
    // Columns and rows do not overlap, so their stacking order is of no account.
    if (m_mode == 0 || m_mode == 1)
        RaiseInsets(records);
    Layout();
}
