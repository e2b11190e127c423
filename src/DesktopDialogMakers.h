// The docked dialogs of the desktop's voyage and logbook actions whose own modules make
// them: the desktop asks these makers for a host and keeps what it gets as one of these narrow
// kinds. A maker that is not set means the dialog is not available, and the action opens
// nothing. The start voyage dialog's maker defaults to the program's own dialog; the desktop's
// tests put one in that accepts at once.
#pragma once

#include "platform/win32/WinTypes.h"

#include <functional>
#include <string>

class TFont;
class TLogBook;
class TPVLayout;
class TVoyagePlan;
class TWindow;

// A docked dialog's host; deleting it deletes the dialog and takes its zone out of the layout.
class IDesktopDialog {
public:
    virtual ~IDesktopDialog() = default;
};

// The start voyage dialog: once it has sent its notification, its result (2 = Cancel), the plan
// chosen (null: a voyage without route), which the caller takes over, and the remark.
class IStartVoyageDialog : public IDesktopDialog {
public:
    virtual int Result() const = 0;
    virtual TVoyagePlan* TakePlan() = 0;
    virtual std::string Remark() const = 0;
    // The start way point and the times, refreshed on own-vessel updates.
    virtual void UpdateTimes() = 0;
    // The dialog's own OK, while it is open: its checks run, and it notifies only when it accepts.
    virtual void Confirm() = 0;
    // The voyage could not be started from the choices: the dialog takes its plan back (null
    // for none) and stays open with them for another try.
    virtual void TakeBack(TVoyagePlan* plan) = 0;
};

// The current logbook's window.
class ILogbookWindow : public IDesktopDialog {
public:
    virtual void SelectEvent(int index) = 0;
    virtual void FillList() = 0;
};

struct TDesktopDialogMakers {
    // (layout, plan or null, font, owner, notification id)
    std::function<IStartVoyageDialog*(TPVLayout*, TVoyagePlan*, const TFont&, TWindow*, UINT)> startVoyage;
    // (layout, logbook, font, owner, notification id, second notification id)
    std::function<ILogbookWindow*(TPVLayout*, TLogBook&, const TFont&, TWindow*, UINT, UINT)> logbook;
    // (layout, log archive directory, font, owner, notification id)
    std::function<IDesktopDialog*(TPVLayout*, const std::string&, const TFont&, TWindow*, UINT)> logbookChooser;
    // (layout, stored logbook, font, owner, notification id)
    std::function<IDesktopDialog*(TPVLayout*, TLogBook*, const TFont&, TWindow*, UINT)> oldLogbookViewer;
};

// The process's makers; tests replace them with stand-ins and put them back.
TDesktopDialogMakers& DesktopDialogMakers();
// The stored logbook the logbook chooser loads and its viewer shows; null when none.
TLogBook*& StoredLogBook();
