// TPVDialogZone: a zone that docks one non-modal dialog, by default at the bottom of the layout.
// Its set-up creates the dialog as the zone's child, takes the dialog's height (bottom and top
// sides) or width as its thickness and docks itself; the dialog then keeps its own size at the
// top-left of the zone.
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
    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;

protected:
    // Forgets the dialog that is about to be deleted.
    void ForgetDialog();

private:
    bool HoldsDialog() const;

    TDialog* m_dialog = nullptr;
    int m_side = pvSideRight;
    TLayoutMetrics m_dialogMetrics;
};
