// TPVDialogZone: a zone that docks one non-modal dialog, by default at the bottom of the layout.
// Its set-up creates the dialog as the zone's child, takes the dialog's height (bottom and top
// sides) or width as its thickness and docks itself; the dialog then keeps its own size at the
// top-left of the zone.
//
// A dialog longer than the zone along its side (wider than a bottom zone between the side
// zones) scrolls: the zone shows a scroll bar along its side and grows by the bar's thickness,
// so that the dialog is always wholly within reach and never lies under another zone.
//
// The dialog's template must make a child window (the framework's dialogs take their styles
// from their templates): set-up fails with TXOwl otherwise.
//
// The zone does not own the dialog: its host (DialogHost.h) or owner deletes the dialog first,
// then the zone. A dialog still there when the zone goes is a child window of the zone and goes
// with it, as every framework child does.
#pragma once

#include "platform/owl/LayoutWindow.h"
#include "src/framework/PVLayoutZone.h"

class TDialog;

class TPVDialogZone : public TLayoutWindow, public TPVLayoutZone {
public:
    explicit TPVDialogZone(TPVLayout* layout);
    ~TPVDialogZone() override;

    // The dialog, made with this zone as its parent, before the zone is created.
    void SetDialog(TDialog* dialog) { m_dialog = dialog; }
    TDialog* GetDialog() const { return m_dialog; }
    // The side the zone docks on when it is created (0 to 3).
    void SetSide(int side) { m_side = side; }
    int GetSide() const { return m_side; }

    void SetupWindow() override;
    void ArrangeZone() override;
    void FitLaidOut() override;
    // How far the dialog is scrolled along the zone's side, in pixels.
    int GetScrollPx() const { return m_scrollPx; }
    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;

    void EvSize(UINT sizeType, const TSize& size);
    void EvHScroll(UINT code, UINT position, HWND control);
    void EvVScroll(UINT code, UINT position, HWND control);

    DECLARE_RESPONSE_TABLE(TPVDialogZone);

protected:
    // Forgets the dialog that is about to be deleted.
    void ForgetDialog();

private:
    bool HoldsDialog() const;
    bool Across() const { return m_side == pvSideBottom || m_side == pvSideTop; }
    // The bar along the side, shown while the dialog is longer than the zone's client area.
    int Bar() const;
    void UpdateScrollBar();
    void Scroll(UINT code, UINT position);

    TDialog* m_dialog = nullptr;
    int m_side = pvSideRight;
    TLayoutMetrics m_dialogMetrics;
    int m_scrollPx = 0;
    bool m_updatingBar = false;
};
