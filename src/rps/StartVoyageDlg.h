// TStartVoyageDlg: the choices of a voyage before it starts: the route (or the one of the plan it
// was opened with), the direction, the start and last way points (typed, or picked on the chart
// while their edit has the focus) and a remark. It builds the voyage plan as the choices are made
// and shows the planned departure and arrival. TStartVoyageDialog docks it at the bottom of the
// desktop.
//
// The plan belongs to the dialog until the route database takes it as the active voyage: the
// owner, told by the notification id, reads the result (1 OK, 2 Cancel or close), the plan (null
// for a voyage without route) and the remark, makes the plan the voyage and deletes the host.
// A plan that did not become the voyage goes with the dialog, and so do the dialog's reference
// to the plan's route and, after Cancel, the route it showed for the choice. OK is refused while
// the plan has no next way point, and while the start or last edit names no way point of the
// route: a voyage starts only from the way points the dialog shows.
#pragma once

#include "platform/owl/GroupBox.h"
#include "src/DesktopDialogMakers.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

#include <cstdint>
#include <memory>
#include <string>

class TComboBox;
class TStartVoyageDlg;
class TVoyagePlan;
class TWayPoint;

// The "Order" group of the dialog: a change of its radio selection changes the plan's direction.
class TWPOrderGroupBox : public TGroupBox {
public:
    TWPOrderGroupBox(TStartVoyageDlg* dialog, int id);
    // The radio button that is now selected.
    void SelectionChanged(int controlId);

private:
    TStartVoyageDlg* m_dialog;
};

class TStartVoyageDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 6004;
    enum : int {
        RoutesId = 110,
        RouteNameId = 111,
        OrderId = 112,
        DirectId = 113,
        IndirectId = 114,
        DepartureId = 115,
        ArrivalId = 116,
        StartWayPointId = 117,
        LastWayPointId = 118,
        RemarkId = 119,
    };
    static constexpr int kRemarkLimit = 128;
    static constexpr std::uint32_t kTimesRefreshSeconds = 5;
    enum TPickMode : std::uint32_t { PickNone = 0, PickStart = 1, PickLast = 2 };

    // plan: taken over; null lets the user choose among the completed routes.
    TStartVoyageDlg(TWindow* parent, TVoyagePlan* plan, const TFont& font, TWindow* owner, UINT notifyId,
                    TModule* module = nullptr);
    ~TStartVoyageDlg() override;

    static DialogSpec Template();

    void SetupWindow() override;

    // The own vessel moved (the desktop calls it on every update while the dialog is open): the
    // start is located afresh while it is automatic, and at most every kTimesRefreshSeconds, for
    // all dialogs together, the planned times are computed and shown again.
    void UpdateTimes();

    TVoyagePlan* GetPlan() const { return m_plan.get(); }
    // Hands the plan over (null for a voyage without route); the dialog keeps nothing of it.
    TVoyagePlan* TakePlan() { return m_plan.release(); }
    // The plan handed over could not become the voyage: it is the dialog's again, and the
    // dialog is open again with every choice it had.
    void TakeBack(TVoyagePlan* plan);
    const std::string& GetRemark() const { return m_remark; }
    std::uint32_t GetPickMode() const { return m_pickMode; }
    bool IsStartAutomatic() const { return m_automaticStart; }

    // The changes the order group reports.
    void OrderChanged(bool reversed);

    void CmOk();
    void CmCancel();
    void EvClose();

    DECLARE_RESPONSE_TABLE(TStartVoyageDlg);

protected:
    void CbnRouteChosen();
    void EnStartSetFocus() { BeginPick(PickStart); }
    void EnLastSetFocus() { BeginPick(PickLast); }
    void EnStartKillFocus();
    void EnLastKillFocus();
    void BnDirect() { m_order->SelectionChanged(DirectId); }
    void BnIndirect() { m_order->SelectionChanged(IndirectId); }
    LRESULT EvPickAnswer(WPARAM wParam, LPARAM lParam);

private:
    void FillFields();
    // False when the plan refused the way point (the reason shown).
    bool SetStart(TWayPoint* wayPoint);
    bool SetLast(TWayPoint* wayPoint);
    void ShowWayPoint(int id, const TWayPoint* wayPoint);
    void BeginPick(TPickMode mode);
    void EndPicks();
    // What an edit's text names: a sequence number on the selected way, else a way point's name.
    struct TTyped {
        enum TFound { NothingTyped, Found, NotFound, LookupFailed } found = NothingTyped;
        TWayPoint* wayPoint = nullptr;
        std::string text; // as looked up: up to 32 characters, leading blanks gone
    };
    // A failed lookup is shown here; a way point not found is the caller's to tell.
    TTyped FindTyped(int id);
    // The way point the edit's text names; null, after telling the user, when there is none.
    TWayPoint* LookUp(int id);
    // For OK: the edit's text, unless it shows the plan's way point there and the edit was not
    // being picked into, becomes the plan's start or last way point. False, after telling the
    // user why, when it names no way point or the plan refuses it.
    bool TakeTyped(int id, TPickMode picking);
    // True while the focus moves from an edit to OK or Cancel.
    bool FocusGoesToAButton() const;
    // Lets go of the plan (unless the route database took it) and of its route.
    void ForgetPlan();
    std::string Text(int id, int limit) const;
    void SetText(int id, const std::string& text);
    // The route names offered: every route whose editing is completed.
    void FillRoutes();

    std::unique_ptr<TVoyagePlan> m_plan;
    std::string m_heldRoute;  // the route the dialog holds a reference to, for its plan
    std::string m_shownRoute; // the route the dialog showed on the charts for the choice
    const bool m_choosesRoute;
    bool m_automaticStart = true;
    std::uint32_t m_pickMode = PickNone;
    std::string m_remark;
    std::string m_lastAutomaticFailure;
    TComboBox* m_routes;
    TWPOrderGroupBox* m_order;
};

// The desktop's start voyage dialog (DesktopDialogMakers().startVoyage makes one and creates it).
class TStartVoyageDialog : public TPVDialogHost<TStartVoyageDlg>, public IStartVoyageDialog {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made.
    TStartVoyageDialog(TPVLayout* layout, TVoyagePlan* plan, const TFont& font, TWindow* owner, UINT notifyId);

    int Result() const override { return GetHostedDialog()->GetResult(); }
    TVoyagePlan* TakePlan() override { return GetHostedDialog()->TakePlan(); }
    std::string Remark() const override { return GetHostedDialog()->GetRemark(); }
    void UpdateTimes() override { GetHostedDialog()->UpdateTimes(); }
    // The owner may delete this host before it returns.
    void Confirm() override { GetHostedDialog()->CmOk(); }
    void TakeBack(TVoyagePlan* plan) override { GetHostedDialog()->TakeBack(plan); }
};
