// The hosting of a non-modal dialog docked in the desktop's layout.
//
// The owner (the desktop, its caption bar, a chart object) keeps one host pointer per kind of
// dialog. Its toggle deletes an open host and clears the pointer; to open, it makes a new host on
// the layout with the dialog's arguments, the owner window and a notification id, stores the
// pointer and calls Create, which creates the zone, the dialog in it, and docks the zone at the
// bottom (the newest dialog zone at the edge, earlier ones above it).
//
// When the dialog ends it tells its owner last (TPVDockedDlg), and the owner's handler of the
// notification id calls the toggle, which deletes the host: the host deletes its dialog, then the
// zone leaves the layout, which arranges itself again. Nothing of the dialog or the host is
// touched after the notification, so the owner may delete them from inside it.
#pragma once

#include "src/framework/PVDialogZone.h"

// What a host throws when its dialog cannot be constructed.
inline constexpr const char* kCannotCreateDialogWindow = "Cannot create dialog window";
inline constexpr const char* kUnableToCreateDialogWindow =
    "Unable to create dialog window"; // the autopilot's

// The base of every `...Dialog` host: a dialog zone on the bottom side that owns one dialog.
template <class TDlg> class TPVDialogHost : public TPVDialogZone {
public:
    ~TPVDialogHost() override {
        TDlg* dialog = m_hosted;
        m_hosted = nullptr;
        ForgetDialog();
        delete dialog;
    }

    TDlg* GetHostedDialog() const { return m_hosted; }

protected:
    // `make(zone)` constructs the dialog with the zone as its parent. When it throws, the host
    // throws `failureText` instead, or lets the dialog's own exception pass when that is null.
    template <class TMake>
    TPVDialogHost(TPVLayout* layout, const char* failureText, TMake&& make) : TPVDialogZone(layout) {
        try {
            m_hosted = make(static_cast<TWindow*>(this));
        } catch (...) {
            if (failureText == nullptr)
                throw;
            throw failureText;
        }
        if (m_hosted == nullptr)
            throw failureText != nullptr ? failureText : kCannotCreateDialogWindow;
        SetDialog(m_hosted);
        SetSide(pvSideBottom);
    }

private:
    TDlg* m_hosted = nullptr;
};
