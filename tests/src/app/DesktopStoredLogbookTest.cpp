// The stored logbooks on the whole desktop, with the real chooser and viewer: "Log book" without
// a voyage opens the chooser on the desktop's log archive, a chosen logbook opens the viewer, a
// second choice while the viewer is open replaces the viewer and its logbook (the one shown goes
// only after its viewer), the viewer's "Done" deletes the stored logbook, the chooser's "Done"
// closes the chooser.
#include "platform/display/Inject.h"
#include "platform/owl/Button.h"
#include "src/DesktopDialogMakers.h"
#include "src/VirtKeyboard.h"
#include "src/framework/PVLayout.h"
#include "src/log/SelectLogBookDlg.h"
#include "src/log/ViewOldBookDlg.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/app/DesktopFixture.h"
#include "tests/src/log/LogArchiveFixture.h"

namespace {

class DesktopStoredLogbookTest : public DesktopFixture {
protected:
    // The docked host of that kind in the layout's bottom zones, and how many there are.
    template <class THost> THost* Docked(int* count = nullptr) {
        THost* found = nullptr;
        int n = 0;
        for (auto* link = desktop->GetLayout()->GetZones(pvSideBottom).Head(); link != nullptr;
             link = link->next)
            if (auto* host = dynamic_cast<THost*>(link->item)) {
                found = host;
                ++n;
            }
        if (count != nullptr)
            *count = n;
        return found;
    }
    HWND ChooserItem(int id) { return Docked<TSelectLogBookDialog>()->GetHostedDialog()->GetDlgItem(id); }
    void Choose(int entry) {
        ::SendMessageA(ChooserItem(TSelectLogBookDlg::kListId), LB_SETCURSEL, entry, 0);
        Click(ChooserItem(TSelectLogBookDlg::kOpenId));
    }
    int EntryOf(const char* start) {
        HWND list = ChooserItem(TSelectLogBookDlg::kListId);
        const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            if (std::string(text).rfind(start, 0) == 0)
                return i;
        }
        return -1;
    }
    int ViewerRows() {
        HWND grid = Docked<TViewOldBookDialog>()->GetHostedDialog()->GetDlgItem(TViewOldBookDlg::kGridId);
        return static_cast<int>(::SendMessageA(grid, LVM_GETITEMCOUNT, 0, 0));
    }

    LogArchive archive{"logbook\\"}; // the workspace settings' LOGARCHIVE
};

} // namespace

TEST_F(DesktopStoredLogbookTest, AChosenLogbookOpensTheViewerAndASecondChoiceReplacesIt) {
    archive.WriteLogbook("Annapolis", "Voyage1", "Harbour run",
                         {{kLogStart, kLogWatch, kLogEvent}, {kLogFinish}});
    archive.WriteLogbook("Annapolis", "Voyage2", "Bay crossing", {{kLogStart, kLogFinish}});
    TECSDesktop& d = OpenDesktop();
    Click(d.GetKeyboard()->GetButton(TECSDesktop::TVirtKeyboard::LogBookId)->GetHandle());
    TSelectLogBookDialog* chooser = Docked<TSelectLogBookDialog>();
    ASSERT_NE(chooser, nullptr) << "no voyage: \"Log book\" opens the chooser";
    Choose(EntryOf("Annapolis"));
    EXPECT_TRUE(ScreenshotOf(chooser->GetWindowRect(), Artefact("logbook-chooser.png")));

    Choose(EntryOf("Voyage1 "));
    TViewOldBookDialog* viewer = Docked<TViewOldBookDialog>();
    ASSERT_NE(viewer, nullptr) << "1015 opens the viewer";
    ASSERT_NE(StoredLogBook(), nullptr);
    EXPECT_EQ(viewer->GetHostedDialog()->GetLogBook(), StoredLogBook());
    EXPECT_EQ(ViewerRows(), 3);
    EXPECT_TRUE(ScreenshotOf(viewer->GetWindowRect(), Artefact("logbook-viewer.png")));

    // "Go to..." centres the main map on the event of the row chosen.
    TViewOldBookDlg& shown = *viewer->GetHostedDialog();
    HWND grid = shown.GetDlgItem(TViewOldBookDlg::kGridId);
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(::SendMessageA(grid, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    POINT inRow{row.left + 20, (row.top + row.bottom) / 2}; // the first row: the newest event
    ::ClientToScreen(grid, &inRow);
    Inject::Click(inRow.x, inRow.y);
    windows.PumpUntilIdle();
    Click(shown.GetDlgItem(TViewOldBookDlg::kGoToId));
    // The view is handed to the main map's painter, and the window takes it with the next frame.
    ASSERT_TRUE(desktop->GetFirstMapWindow()->Painter);
    EXPECT_EQ(desktop->GetFirstMapWindow()->Painter->Centre, StoredLogBook()->Events()->head()->position);

    // The second choice: the viewer of the first logbook closes before that logbook goes, and a
    // viewer opens on the second (AddressSanitizer sees any use of the first after it went).
    Choose(EntryOf("Voyage2 "));
    int viewers = 0;
    viewer = Docked<TViewOldBookDialog>(&viewers);
    EXPECT_EQ(viewers, 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetHostedDialog()->GetLogBook(), StoredLogBook());
    EXPECT_EQ(ViewerRows(), 2);
    EXPECT_NE(Docked<TSelectLogBookDialog>(), nullptr) << "the chooser stays";

    Click(viewer->GetHostedDialog()->GetDlgItem(IDOK));
    EXPECT_EQ(Docked<TViewOldBookDialog>(), nullptr);
    EXPECT_EQ(StoredLogBook(), nullptr) << "the viewer's Done deletes its logbook";

    Click(ChooserItem(IDCANCEL));
    EXPECT_EQ(Docked<TSelectLogBookDialog>(), nullptr) << "Done: 1014 closes the chooser";
    // 1014 is the chooser's toggle ("Select Logbook..." of the logbook window sends it).
    for (const bool open : {true, false}) {
        Command(d.GetHandle(), 1014);
        EXPECT_EQ(Docked<TSelectLogBookDialog>() != nullptr, open);
    }
    EXPECT_TRUE(boxes.empty());
}
