// TSelectRouteObjectUI: lets a dialog (the start-voyage dialog) pick a way point of a route on
// the chart. While it runs, the way point within 5 pixels of the cursor is marked; a click on a
// marked way point sends it to the dialog (kPickAnswer, synchronously) and ends the pick; a click
// with nothing marked marks what lies under the cursor. One runs in every map window that shows
// the route, each activated with kPropertiesCommand.
//
// The dialog ends the picks of all windows when it closes (EndPicksOf), and an answer goes only
// to a dialog window that still exists.
#pragma once

#include "src/framework/PvUIObj.h"
#include "platform/win32/WinTypes.h"

class TMapWindow;
class TRoute;
class TWayPoint;

class TSelectRouteObjectUI : public TPvUIObj {
public:
    // The answer: wParam the kind (1 a way point), lParam the TWayPoint.
    static constexpr UINT kPickAnswer = WM_USER + 0x258;
    // Pick-mask bits.
    static constexpr int kPickWayPoint = 1;
    static constexpr int kPickOther = 2; // marks with kind 2, which shows nothing

    // The handler is the map window's caption.
    TSelectRouteObjectUI(TRoute* route, TMapWindow* mapWindow, TWindow* dialog, int pickMask);
    ~TSelectRouteObjectUI() override;

    // Starts a pick in every map window that shows the route.
    static void StartInAllWindows(TRoute* route, TWindow* dialog, int pickMask);
    // Ends at once every pick that answers the dialog.
    static void EndPicksOf(const TWindow* dialog);

    bool BeginCommand(int command) override;
    void EndCommand() override;
    void TrackCursor(const TPoint& point) override;

    int GetKind() const { return m_kind; }
    TWayPoint* GetMarked() const { return m_marked; }
    bool IsActive() const { return m_active; }

    DECLARE_RESPONSE_TABLE(TSelectRouteObjectUI);

protected:
    void CmPick();

private:
    // Moves the mark to the way point nearest to the centre-origin point within 5 pixels.
    void MarkAt(const POINT& point, int kind);
    void Unmark();

    TRoute* m_route;
    TMapWindow* m_window;
    TWindow* m_dialog;
    HWND m_dialogHandle;
    int m_pickMask;
    int m_kind = -1;
    TWayPoint* m_marked = nullptr;
    bool m_active = false;
    POINT m_lastPoint{0, 0};
};
