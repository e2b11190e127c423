// A start voyage dialog that accepts at once with the plan it was given and no remark, telling
// its owner as the real dialog does when it closes: for the desktop's tests of what follows the
// dialog (the voyage's states, the log, the keyboard), which have no one to fill the dialog in.
#pragma once

#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "src/DesktopDialogMakers.h"

#include <utility>

class TAcceptingStartVoyage final : public IStartVoyageDialog {
public:
    TAcceptingStartVoyage(TVoyagePlan* plan, TWindow* owner, UINT notifyId) : m_plan(plan) {
        if (owner != nullptr && owner->GetHandle() != nullptr)
            ::PostMessageA(owner->GetHandle(), WM_COMMAND, notifyId, 0);
    }
    int Result() const override { return 1; }
    TVoyagePlan* TakePlan() override { return std::exchange(m_plan, nullptr); }
    std::string Remark() const override { return {}; }
    void UpdateTimes() override {}
    void Confirm() override {}
    void TakeBack(TVoyagePlan* plan) override { m_plan = plan; }

    // Puts the accepting dialog in the desktop's makers for the lifetime of the object.
    class TInstalled {
    public:
        TInstalled() : m_saved(DesktopDialogMakers().startVoyage) {
            DesktopDialogMakers().startVoyage = [](TPVLayout*, TVoyagePlan* plan, const TFont&, TWindow* owner,
                                                   UINT notifyId) -> IStartVoyageDialog* {
                return new TAcceptingStartVoyage(plan, owner, notifyId);
            };
        }
        ~TInstalled() { DesktopDialogMakers().startVoyage = m_saved; }
        // Puts back the maker this one stands in for, until the object goes.
        void UseReplaced() { DesktopDialogMakers().startVoyage = m_saved; }
        TInstalled(const TInstalled&) = delete;
        TInstalled& operator=(const TInstalled&) = delete;

    private:
        decltype(DesktopDialogMakers().startVoyage) m_saved;
    };

private:
    TVoyagePlan* m_plan;
};
