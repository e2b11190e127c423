// TPVLayout: the client window of the desktop. A central client zone holds the map windows;
// zones dock along the four sides (PVLayoutZone.h). Every addition or removal of a zone or a
// client window arranges the whole layout again.
//
// Rearrange gives each zone constraints against the layout and its siblings:
// - within a side, zones are taken newest first; the first non-overlay zone lies against the
//   layout's edge, each later one against the inner edge of the previous non-overlay zone of the
//   side; overlay zones lie at the edge and are skipped in the chaining;
// - corner mode 0: right and left zones run the full height and the bottom and top zones run
//   between the outermost right and left ones; any other mode: bottom and top run the full width;
// - only the outermost non-overlay zone of each side bounds the client zone, so further zones of
//   a side lie over the client zone, as overlay zones do.
// Because the edges are constraints, a resized layout keeps the arrangement.
//
// One client window may be maximized over the whole layout: every zone and client window is
// hidden and the window is made a child of the layout until RestoreClient, or any Rearrange,
// gives it back. Failures of arranging are shown in a message box; nothing is thrown to callers.
//
// Destruction: the layout detaches its zones (their windows are its children and go with it)
// and arranges nothing more, so a zone deleted with or after it leaves nothing.
#pragma once

#include "platform/owl/LayoutWindow.h"
#include "src/framework/GMList.h"
#include "src/framework/PVLayoutZone.h"

#include <vector>

class TPVLayout : public TLayoutWindow {
public:
    // The zone of the map windows. Mode 0: the first window fills the zone and the others are
    // insets over its top-left, stacked downwards, each 40 % wide and 40 % high (2 or 3 windows)
    // or 100 / (n - 1) % high; mode 1 the same with the axes exchanged. Mode 2: the windows share
    // the zone's width in equal columns, left to right; mode 3: they share its height in equal
    // rows, top to bottom (in whole percent, the last reaching the zone's edge).
    class TPVClientZone : public TLayoutWindow, public TPVLayoutZone {
    public:
        TPVClientZone(TPVLayout* layout, int mode);
        ~TPVClientZone() override;

        int GetMode() const { return m_mode; }
        void SetMode(int mode) { m_mode = mode; }
        const TGMList<TPVZoneWindow>& GetClients() const { return m_clients; }
        using TLayoutWindow::Find; // the response-table search stays in view
        TPVZoneWindow* Find(const TWindow* window) const;
        TPVZoneWindow* Append(TWindow* window);
        // Forgets the window's record and metrics; false when it is not listed.
        bool Remove(TWindow* window);

        void ArrangeZone() override;
        const char* GetClassName() override;

    private:
        void RaiseInsets(const std::vector<TPVZoneWindow*>& records);

        int m_mode;
        TGMList<TPVZoneWindow> m_clients; // in order of addition; the records are the zone's
    };

    TPVLayout(TModule* module, int cornerMode, int clientMode, int maxClients);
    ~TPVLayout() override;

    int GetCornerMode() const { return m_cornerMode; }
    void SetCornerMode(int mode);
    // Modes 0 to 3; any other is refused.
    void SetClientMode(int mode);
    TPVClientZone* GetClientZone() const { return m_clientZone; }

    // Docks the zone at the outer edge of the side (0 to 3, else false); the zone window's width
    // (sides 0, 1) or height (sides 2, 3) attribute becomes its thickness.
    bool AddZone(TPVLayoutZone* zone, int side);
    bool RemoveZone(TPVLayoutZone* zone);
    // The side that lists the zone, or -1.
    int FindZoneSide(const TPVLayoutZone* zone) const;
    // The zones of a side (0 to 3), newest first.
    const TGMList<TPVLayoutZone>& GetZones(int side) const { return m_zones[side]; }

    // False, adding nothing, when the client zone holds the maximum already.
    bool AddClientWindow(TWindow* window);
    bool RemoveClientWindow(TWindow* window);
    TPVZoneWindow* FindClientWindow(const TWindow* window) const;
    void MaximizeClient(TWindow* window);
    void RestoreClient();
    // The maximized client's record, or null.
    const TPVZoneWindow* GetMaximized() const { return m_maximized; }

    void Rearrange();
    const char* GetClassName() override;

private:
    // Every zone's and the client zone's metrics, from the zones' sides, order and thickness.
    void ComputeMetrics();
    void HandOverMetrics();
    // Lets every zone check its content against the rectangle it was given; true when any
    // changed its thickness.
    bool RefitZones();
    void ShowAll(int cmdShow);

    int m_cornerMode;
    int m_maxClients;
    TPVClientZone* m_clientZone;
    TGMList<TPVLayoutZone> m_zones[4];
    TPVZoneWindow* m_maximized = nullptr;
    TWindow* m_maximizedParent = nullptr;
    bool m_destroying = false;
};
