/*
 * Supplies the default makers through which the desktop opens its start voyage and logbook
 * dialogs. Each maker builds a host, creates its window and then gives up the raw pointer, which
 * the caller must delete. The set is built on the first call of DesktopDialogMakers and returned
 * by reference, so a maker assigned there serves later calls.
 */
#include "src/DesktopDialogMakers.h"

#include "platform/win32/windows.h"
#include "platform/owl/Window.h"
#include "src/log/LogbookDlg.h"
#include "src/rps/StartVoyageDlg.h"
#include "src/log/SelectLogBookDlg.h"
#include "src/log/ViewOldBookDlg.h"

#include <memory>

namespace {

TDesktopDialogMakers MakeDefaultMakers() {
    TDesktopDialogMakers makers;
    makers.startVoyage = [](TPVLayout* layout, TVoyagePlan* plan, const TFont& font, TWindow* owner, UINT notifyId) {
        // The unique_ptr holds the host while Create runs, so an exception deletes it and the
        // caller receives no pointer. The other makers follow the same order.
        auto host = std::make_unique<TStartVoyageDialog>(layout, plan, font, owner, notifyId);
        host->Create();
        return host.release();
    };
    makers.logbook = [](TPVLayout* layout, TLogBook& logbook, const TFont& font, TWindow* owner, UINT notifyId,
                        UINT selectCommandId) -> ILogbookWindow* {
        auto host = std::make_unique<TLogbookDialog>(layout, &logbook, font, owner, notifyId, selectCommandId);
        host->Create();
        return host.release();
    };
    // The chooser tells the desktop by its own fixed ids (1015 loaded, 1014 done).
    makers.logbookChooser = [](TPVLayout* layout, const std::string& root, const TFont& font, TWindow* owner, UINT) {
        auto host = std::make_unique<TSelectLogBookDialog>(layout, root, font, owner, StoredLogBook());
        host->Create();
        return host.release();
    };
    makers.oldLogbookViewer = [](TPVLayout* layout, TLogBook* logbook, const TFont& font, TWindow* owner,
                                 UINT notifyId) {
        auto host = std::make_unique<TViewOldBookDialog>(layout, logbook, font, owner, notifyId);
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
