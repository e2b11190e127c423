// TSelectLogBookDlg: the docked chooser of a stored logbook in the log archive. It lists the
// route directories first; opening a route lists its logbooks (voyage indexes), headed by an
// entry that returns to the routes. Choosing a logbook loads its first data file into a new
// view-only logbook, which goes into the stored-logbook slot it was given, and tells the owner
// (1015) so that the viewer opens on it. "Done" tells the owner 1014. TSelectLogBookDialog docks
// it in the desktop's layout.
//
// The logbook the slot held goes only after the owner has heard of the new one, so a viewer
// still showing it is closed first. A logbook that cannot be opened leaves the slot as it was.
// The running log's data file is never opened here, and no file is opened for writing.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/DesktopDialogMakers.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

#include <string>

class TButton;
class TListBox;
class TLogBook;
class TPVLayout;

class TSelectLogBookDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 8300;
    static constexpr int kListId = 8301;
    static constexpr int kOpenId = 8302;
    static constexpr int kHeadingId = 8304;
    // What the owner is told: a logbook was loaded into the slot; "Done".
    static constexpr UINT kLoadedNotifyId = 1015;
    static constexpr UINT kDoneNotifyId = 1014;

    // root: the log archive directory; stored: the slot of the view-only logbook, which the
    // viewer shows and the owner deletes.
    TSelectLogBookDlg(TWindow* parent, const std::string& root, HFONT font, TWindow* owner, TLogBook*& stored,
                      TModule* module = nullptr);

    static DialogSpec Template();

    void SetupWindow() override;
    // The open button and a double click in the list: a route's logbooks, back to the routes, or
    // the chosen logbook opened.
    void CmOpen();

    bool ShowsRoutes() const { return m_routeList; }

    DECLARE_RESPONSE_TABLE(TSelectLogBookDlg);

private:
    void ShowRoutes();
    void ShowLogbooks();
    void OpenLogbook(const std::string& name);
    void SetTexts(const char* heading, const char* button);
    HWND BoxOwner() const;

    std::string m_root; // ends in a separator
    TLogBook*& m_stored;
    TListBox* m_list; // children of the dialog: go with it
    TButton* m_open;
    bool m_routeList = true;
    int m_routeIndex = 0;         // the route chosen in the route list
    std::string m_routeDirectory; // root followed by the route's name
};

class TSelectLogBookDialog : public IDesktopDialog, public TPVDialogHost<TSelectLogBookDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made.
    TSelectLogBookDialog(TPVLayout* layout, const std::string& root, HFONT font, TWindow* owner,
                         TLogBook*& stored);
};
