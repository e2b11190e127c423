// TRouteDlg: the route manager, the desktop's non-modal dialog for the routes of the route
// database. The user picks a route by name (or types a new one) and edits, saves, creates,
// deletes, shows or hides it in the main map window, or opens its route table; "Done" saves
// the routes being edited in the main map window and returns it to navigation.
//
// Nothing the user made is lost on the way: a save that fails is reported with its reason and
// the route stays in editing (Done then keeps the dialog open), a refused name or deletion
// leaves the list as it was.
#pragma once

#include "src/framework/DockedDlg.h"

#include <string>

class TButton;
class TComboBox;

class TRouteDlg : public TPVDockedDlg {
public:
    // The combo box's text when "New" was pressed: the route still needs its name.
    static constexpr const char* kPlaceholderName = "Noname";

    TRouteDlg(TWindow* parent, const TFont& font, TWindow* owner, UINT notifyId, TModule* module = nullptr);
    TRouteDlg(TWindow* parent, HFONT font, TWindow* owner, UINT notifyId, TModule* module = nullptr);

    void SetupWindow() override;

    // Recomputes the states of the route buttons from the selected name.
    void UpdateButtons();
    // Saves every route the main map window is editing and closes with result 1 (the desktop's
    // close); a route that cannot be saved is reported and stays in editing.
    void CloseSavingRoutes();

    TComboBox& Names() const { return *m_names; }

    void CmEdit();
    void CmSave();
    void CmNew();
    void CmDelete();
    void CmShow();
    void CmHide();
    void CmTable();
    void CmDone();
    void CbnSelChange();

    DECLARE_RESPONSE_TABLE(TRouteDlg);

private:
    void Init();
    // The selected route's name; empty without a selection.
    std::string SelectedName() const;
    void EnableRouteButtons(bool enable);
    void Enable(int id, bool enable);
    void ClearSelection(const char* text);
    // Shows why the route could not be saved, titled "Save route".
    void ReportSaveFailure(const std::string& name, const char* reason);

    TComboBox* m_names;
};
