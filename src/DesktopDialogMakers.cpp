#include "src/DesktopDialogMakers.h"

#include "platform/win32/windows.h"
#include "platform/owl/Window.h"
#include "src/rps/StartVoyageDlg.h"

#include <memory>

namespace {

TDesktopDialogMakers MakeDefaultMakers() {
    TDesktopDialogMakers makers;
    makers.startVoyage = [](TPVLayout* layout, TVoyagePlan* plan, const TFont& font, TWindow* owner, UINT notifyId) {
        auto host = std::make_unique<TStartVoyageDialog>(layout, plan, font, owner, notifyId);
        host->Create();
        return host.release();
    };
    return makers;
}

} // namespace

TDesktopDialogMakers& DesktopDialogMakers() {
    static TDesktopDialogMakers makers = MakeDefaultMakers();
    return makers;
}
