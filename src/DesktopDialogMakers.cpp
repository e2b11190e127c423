#include "src/DesktopDialogMakers.h"

#include "platform/win32/windows.h"
#include "platform/owl/Window.h"

namespace {

// Until the start voyage dialog exists: it accepts at once with the plan it was given and no
// remark, telling its owner as the dialog would when it closes.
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

private:
    TVoyagePlan* m_plan;
};

TDesktopDialogMakers MakeDefaultMakers() {
    TDesktopDialogMakers makers;
    makers.startVoyage = [](TPVLayout*, TVoyagePlan* plan, const TFont&, TWindow* owner, UINT notifyId) {
        return new TAcceptingStartVoyage(plan, owner, notifyId);
    };
    return makers;
}

} // namespace

TDesktopDialogMakers& DesktopDialogMakers() {
    static TDesktopDialogMakers makers = MakeDefaultMakers();
    return makers;
}
