/*
 * Places docked zones and a central client zone through constraints between sibling windows.
 * Changes to zones, client windows or the corner mode end in Rearrange: ComputeMetrics derives
 * constraints from side, order and thickness, the zones then lay out their content, and the work
 * is repeated when a thickness changed. Maximizing stands outside that path: m_maximized and
 * m_maximizedParent remember what RestoreClient must give back, and Rearrange goes to
 * RestoreClient first while they are set. The destructor sets m_destroying, which makes Rearrange
 * return at once.
 */
#include "src/framework/PVLayout.h"

#include "platform/win32/windows.h"
#include "src/framework/PVLayoutMetrics.h"
#include "src/framework/ShowException.h"

namespace {

constexpr int kSides = 4;

// `myEdge` at `boundEdge` of the bounding zone, or at the layout's own `parentEdge` without one.
TLayoutConstraint BoundedBy(int myEdge, TWindow* bound, int boundEdge, int parentEdge) {
    return bound != nullptr ? EdgeAt(myEdge, bound, boundEdge) : EdgeAt(myEdge, lmParent, parentEdge);
}

} // namespace

TPVLayout::TPVLayout(TModule* module, int cornerMode, int clientMode, int maxClients)
    : TLayoutWindow(nullptr, "Pelvant Layout", module), m_cornerMode(cornerMode), m_maxClients(maxClients),
      m_clientZone(nullptr) {
    Attr.Style |= WS_CLIPCHILDREN;
    m_clientZone = new TPVClientZone(this, clientMode);
    SetChildLayoutMetrics(*m_clientZone, FillParent());
}

TPVLayout::~TPVLayout() {
    // Must come first: a Rearrange reached during the teardown then returns before it touches
    // zones that are going.
    m_destroying = true;
    // The maximized window goes back to its own parent and is deleted with it.
    if (m_maximized != nullptr) {
        m_maximized->Window->SetParent(m_maximizedParent);
        m_maximized = nullptr;
    }
    // Each zone's back pointer is cleared before its list is emptied, so a zone destroyed later
    // does not call RemoveZone on a layout that has gone.
    for (TGMList<TPVLayoutZone>& zones : m_zones) {
        for (auto* link = zones.Head(); link != nullptr; link = link->next)
            link->item->Detach();
        zones.Flush();
    }
    m_clientZone->Detach();
    delete m_clientZone;
}

const char* TPVLayout::GetClassName() {
    return "Pelvant Layout";
}

void TPVLayout::SetCornerMode(int mode) {
    if (mode == m_cornerMode)
        return;
    m_cornerMode = mode;
    Rearrange();
}

void TPVLayout::SetClientMode(int mode) {
    if (mode < 0 || mode > 3 || mode == m_clientZone->GetMode())
        return;
    // ComputeMetrics does not read the client mode, so only the client zone's inside is arranged
    // again and the docked zones stay as they are.
    m_clientZone->SetMode(mode);
    m_clientZone->ArrangeZone();
}

bool TPVLayout::AddZone(TPVLayoutZone* zone, int side) {
    // A zone listed twice would stay listed after it has gone.
    if (zone == nullptr || side < 0 || side >= kSides || FindZoneSide(zone) >= 0)
        return false;
    const TWindow& window = *zone->GetZoneWindow();
    // Only the attribute across the side counts. With W 200 and H 120, a zone gets thickness 200
    // on the right or left and 120 at the bottom or top.
    zone->SetThickness(side == pvSideRight || side == pvSideLeft ? window.Attr.W : window.Attr.H);
    zone->m_layout = this;
    // The head is the outermost place, so a new non-overlay zone pushes the earlier ones of its
    // side inwards.
    m_zones[side].AddHead(zone);
    Rearrange();
    return true;
}

bool TPVLayout::RemoveZone(TPVLayoutZone* zone) {
    for (TGMList<TPVLayoutZone>& zones : m_zones) {
        if (zones.Detach(zone) != 0)
            continue;
        RemoveChildLayoutMetrics(*zone->GetZoneWindow());
        Rearrange();
        return true;
    }
    return false;
}

int TPVLayout::FindZoneSide(const TPVLayoutZone* zone) const {
    for (int side = 0; side < kSides; ++side)
        if (m_zones[side].Contains(zone))
            return side;
    return -1;
}

bool TPVLayout::AddClientWindow(TWindow* window) {
    if (window == nullptr || FindClientWindow(window) != nullptr ||
        static_cast<int>(m_clientZone->GetClients().Count()) >= m_maxClients)
        return false;
    m_clientZone->Append(window);
    Rearrange();
    return true;
}

bool TPVLayout::RemoveClientWindow(TWindow* window) {
    if (FindClientWindow(window) == nullptr)
        return false;
    // The maximized record is about to go: give the window back first.
    if (m_maximized != nullptr && m_maximized->Window == window)
        RestoreClient();
    m_clientZone->Remove(window);
    Rearrange();
    return true;
}

TPVZoneWindow* TPVLayout::FindClientWindow(const TWindow* window) const {
    return m_clientZone->Find(window);
}

// Covers the docked zones and the windows inside the client zone, but not the client zone's own
// window. A maximized window is still listed, so it is shown or hidden with the rest.
void TPVLayout::ShowAll(int cmdShow) {
    for (auto* link = m_clientZone->GetClients().Head(); link != nullptr; link = link->next)
        link->item->Window->Show(cmdShow);
    for (const TGMList<TPVLayoutZone>& zones : m_zones)
        for (auto* link = zones.Head(); link != nullptr; link = link->next)
            link->item->GetZoneWindow()->Show(cmdShow);
}

void TPVLayout::MaximizeClient(TWindow* window) {
    try {
        TPVZoneWindow* record = FindClientWindow(window);
        if (record == nullptr || record == m_maximized)
            return;
        // Only one window can be maximized, and RestoreClient needs the old record and parent, so
        // it runs before they are overwritten.
        if (m_maximized != nullptr)
            RestoreClient();
        m_maximized = record;
        // The client zone must stop placing the window before the layout takes it over with
        // constraints of its own.
        m_clientZone->RemoveChildLayoutMetrics(*window);
        ShowAll(SW_HIDE);
        // Read before SetParent changes it; RestoreClient hands the window back to this parent.
        m_maximizedParent = window->GetParent();
        window->SetParent(this);
        SetChildLayoutMetrics(*window, FillParent());
        if (window->GetHandle() != nullptr)
            window->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        window->Show(SW_SHOW);
        // Layout and not Rearrange, which would end the maximized state just set up.
        Layout();
    } catch (...) {
        ShowCaughtException(GetHandle(), "Exception", "Cause unknown");
    }
}

void TPVLayout::RestoreClient() {
    if (m_maximized == nullptr)
        return;
    TWindow* window = m_maximized->Window;
    window->Show(SW_HIDE);
    RemoveChildLayoutMetrics(*window);
    window->SetParent(m_maximizedParent);
    ShowAll(SW_SHOW);
    window->Show(SW_SHOW);
    // Cleared before Rearrange, which calls RestoreClient again for as long as m_maximized is set;
    // the two would otherwise recurse without end.
    m_maximized = nullptr;
    m_maximizedParent = nullptr;
    Rearrange();
}

void TPVLayout::ComputeMetrics() {
    // The outermost non-overlay zone of each side bounds the client zone and, by the corner mode,
    // the zones of the two other sides.
    TWindow* bound[kSides] = {};
    // Lists start with the newest zone, so the first non-overlay entry is the outermost. A side
    // with no such zone stays null, and BoundedBy then falls back to the layout's edge.
    for (int side = 0; side < kSides; ++side) {
        for (auto* link = m_zones[side].Head(); link != nullptr; link = link->next) {
            if (!link->item->IsOverlay()) {
                bound[side] = link->item->GetZoneWindow();
                break;
            }
        }
    }
    TWindow* right = bound[pvSideRight];
    TWindow* left = bound[pvSideLeft];
    TWindow* bottom = bound[pvSideBottom];
    TWindow* top = bound[pvSideTop];

    // In a layout 800 wide, two right zones of 100 (the newer) and 50 come out at 700 to 800 and
    // 650 to 700. The client zone ends at 700, so the second one lies over it.
    for (int side = 0; side < kSides; ++side) {
        TWindow* previous = nullptr; // the previous non-overlay zone of the side
        for (auto* link = m_zones[side].Head(); link != nullptr; link = link->next) {
            TPVLayoutZone& zone = *link->item;
            TWindow* const anchor = zone.IsOverlay() ? nullptr : previous;
            const int thickness = zone.GetThickness();
            TLayoutMetrics metrics;
            switch (side) {
            case pvSideRight:
                metrics.X = BoundedBy(lmRight, anchor, lmLeft, lmRight);
                metrics.Width = FixedSize(lmWidth, thickness);
                break;
            case pvSideLeft:
                metrics.X = BoundedBy(lmLeft, anchor, lmRight, lmLeft);
                metrics.Width = FixedSize(lmWidth, thickness);
                break;
            case pvSideBottom:
                metrics.Y = BoundedBy(lmBottom, anchor, lmTop, lmBottom);
                metrics.Height = FixedSize(lmHeight, thickness);
                break;
            default:
                metrics.Y = BoundedBy(lmTop, anchor, lmBottom, lmTop);
                metrics.Height = FixedSize(lmHeight, thickness);
                break;
            }
            // The Width and Height slots can also hold the far edge: with lmRight or lmBottom
            // given, the size follows from the two edges.
            if (side == pvSideRight || side == pvSideLeft) {
                if (m_cornerMode == 0) {
                    metrics.Y = EdgeAt(lmTop, lmParent, lmTop);
                    metrics.Height = EdgeAt(lmHeight, lmParent, lmHeight);
                } else {
                    metrics.Y = BoundedBy(lmTop, top, lmBottom, lmTop);
                    metrics.Height = BoundedBy(lmBottom, bottom, lmTop, lmBottom);
                }
            } else {
                if (m_cornerMode == 0) {
                    metrics.X = BoundedBy(lmLeft, left, lmRight, lmLeft);
                    metrics.Width = BoundedBy(lmRight, right, lmLeft, lmRight);
                } else {
                    metrics.X = EdgeAt(lmLeft, lmParent, lmLeft);
                    metrics.Width = EdgeAt(lmWidth, lmParent, lmWidth);
                }
            }
            zone.SetMetrics(metrics);
            if (!zone.IsOverlay())
                previous = zone.GetZoneWindow();
        }
    }

    TLayoutMetrics clientMetrics;
    clientMetrics.X = BoundedBy(lmLeft, left, lmRight, lmLeft);
    clientMetrics.Width = BoundedBy(lmRight, right, lmLeft, lmRight);
    clientMetrics.Y = BoundedBy(lmTop, top, lmBottom, lmTop);
    clientMetrics.Height = BoundedBy(lmBottom, bottom, lmTop, lmBottom);
    m_clientZone->SetMetrics(clientMetrics);
}

void TPVLayout::HandOverMetrics() {
    SetChildLayoutMetrics(*m_clientZone, m_clientZone->GetMetrics());
    for (const TGMList<TPVLayoutZone>& zones : m_zones)
        for (auto* link = zones.Head(); link != nullptr; link = link->next)
            SetChildLayoutMetrics(*link->item->GetZoneWindow(), link->item->GetMetrics());
}

bool TPVLayout::RefitZones() {
    bool changed = false;
    for (const TGMList<TPVLayoutZone>& zones : m_zones) {
        for (auto* link = zones.Head(); link != nullptr; link = link->next) {
            TPVLayoutZone& zone = *link->item;
            const int thickness = zone.GetThickness();
            // Called as a statement of its own, so every zone refits even after `changed` is
            // already true.
            zone.FitLaidOut();
            changed = changed || zone.GetThickness() != thickness;
        }
    }
    return changed;
}

void TPVLayout::Rearrange() {
    if (m_destroying)
        return;
    // Any change of zones or client windows ends a maximized state (RestoreClient arranges).
    if (m_maximized != nullptr) {
        RestoreClient();
        return;
    }
    try {
        ComputeMetrics();
        SetChildLayoutMetrics(*m_clientZone, m_clientZone->GetMetrics());
        // Zones beyond the outermost of a side, and overlays, lie over the client zone.
        HWND clientZone = m_clientZone->GetHandle();
        if (clientZone != nullptr && ::GetWindow(clientZone, GW_HWNDLAST) != clientZone)
            m_clientZone->SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_clientZone->ArrangeZone();
        bool grown = false;
        for (const TGMList<TPVLayoutZone>& zones : m_zones) {
            for (auto* link = zones.Head(); link != nullptr; link = link->next) {
                TPVLayoutZone& zone = *link->item;
                SetChildLayoutMetrics(*zone.GetZoneWindow(), zone.GetMetrics());
                // ArrangeZone may change the thickness, while the metrics just handed over still
                // hold the old FixedSize. A zone going from 100 to 130 stays at 100 until
                // ComputeMetrics runs again. Shrinking counts as well.
                const int thickness = zone.GetThickness();
                zone.ArrangeZone();
                grown = grown || zone.GetThickness() != thickness;
            }
        }
        // A zone that grew to hold its content moves its neighbours and the client zone.
        if (grown) {
            ComputeMetrics();
            HandOverMetrics();
        }
        Layout();
        // Fitting needs real rectangles, so it follows Layout. It is done once only: a change that
        // the last Layout would call for is not chased, which bounds the passes.
        if (RefitZones()) {
            ComputeMetrics();
            HandOverMetrics();
            Layout();
        }
    } catch (...) {
        ShowCaughtException(GetHandle(), "Layout", "Unknown exeption");
    }
}
