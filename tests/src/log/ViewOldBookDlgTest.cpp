// The stored-logbook viewer docked on a headless layout over a temporary log archive: pages
// turned within the voyage index and stopping before the data file the running log writes, one
// data file leaving both page buttons off, a page that cannot be read leaving the page shown, and
// the type filter.
#include "src/log/ViewOldBookDlg.h"

#include "platform/win32/resources/ResourceTable.h"
#include "src/log/LogEventType.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/log/LogArchiveFixture.h"
#include "tests/src/navigation/DockedDialogFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr UINT kNotifyId = 1015;

class ViewOldBookDlgTest : public ::testing::Test {
protected:
    ViewOldBookDlgTest() {
        ResourceTable table;
        table.Dialog(TViewOldBookDlg::kResourceId, TViewOldBookDlg::Template());
        InstallResources(nullptr, std::move(table));
    }
    ~ViewOldBookDlgTest() override {
        g_logBook = nullptr;
        host.reset();
    }
    // The stored logbook loaded as the chooser loads it, and the viewer on it.
    void Open(const std::string& index) {
        stored = std::make_unique<TLogBook>(*g_logBookDictionary, archive.Root().c_str(), 0, 0);
        stored->SetIndexPath(index);
        stored->LoadFile(0);
        host = std::make_unique<TViewOldBookDialog>(layout.layout, stored.get(), font, &owner, kNotifyId);
        host->Create();
        layout.system.PumpUntilIdle();
    }
    HWND Item(int id) const { return host->GetHostedDialog()->GetDlgItem(id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    void Click(int id) { ClickControl(layout.system, Item(id)); }
    // The type names of the rows, top first.
    std::vector<std::string> Rows() const {
        HWND grid = Item(TViewOldBookDlg::kGridId);
        std::vector<std::string> rows;
        const int count = static_cast<int>(SendMessage(grid, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            char text[64] = {};
            LVITEM item{};
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessage(grid, LVM_GETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
            rows.emplace_back(text);
        }
        return rows;
    }
    static std::vector<std::string> Names(std::initializer_list<int> types) {
        std::vector<std::string> names;
        for (int type : types)
            names.push_back(LogEventType(type)->name);
        return names;
    }

    LayoutFixture layout;
    LogArchive archive;
    TFont font{"Arial", -12};
    TNotifiedOwner owner{kNotifyId};
    std::unique_ptr<TLogBook> stored;
    std::unique_ptr<TViewOldBookDialog> host;
};

} // namespace

// The running log writes page 3 of the same index: "Next page" stops on page 2. Without it the
// last page is reached and "Next page" goes off.
TEST_F(ViewOldBookDlgTest, PagesStopBeforeTheFileTheRunningLogWrites) {
    const std::string index =
        archive.WriteLogbook("Annapolis", "Voyage1", "three pages",
                             {{kLogStart, kLogWatch}, {kLogEvent}, {kLogWatch, kLogFinish}});
    TLogBook active(*g_logBookDictionary, archive.Root().c_str(), 0, 0);
    active.SetIndexPath(index);
    active.currentFileNumber = 3;
    g_logBook = &active;
    Open(index);
    EXPECT_FALSE(Enabled(TViewOldBookDlg::kPrevPageId));
    EXPECT_TRUE(Enabled(TViewOldBookDlg::kNextPageId));
    EXPECT_EQ(Rows(), Names({kLogWatch, kLogStart}));

    Click(TViewOldBookDlg::kNextPageId);
    EXPECT_EQ(Rows(), Names({kLogEvent}));
    EXPECT_EQ(stored->currentFileNumber, 2);
    EXPECT_TRUE(Enabled(TViewOldBookDlg::kPrevPageId));
    EXPECT_TRUE(Enabled(TViewOldBookDlg::kNextPageId));
    EXPECT_TRUE(archive.boxes.empty());

    Click(TViewOldBookDlg::kNextPageId);
    ASSERT_EQ(archive.boxes.size(), 1u);
    EXPECT_EQ(archive.boxes[0].text, "Unable to view active logbook here.");
    EXPECT_EQ(archive.boxes[0].caption, "Operation cancelled");
    EXPECT_EQ(archive.boxes[0].style & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(stored->currentFileNumber, 2);
    EXPECT_EQ(Rows(), Names({kLogEvent})) << "the page shown stays";

    Click(TViewOldBookDlg::kPrevPageId);
    EXPECT_EQ(Rows(), Names({kLogWatch, kLogStart}));
    EXPECT_FALSE(Enabled(TViewOldBookDlg::kPrevPageId));
    EXPECT_TRUE(Enabled(TViewOldBookDlg::kNextPageId));

    g_logBook = nullptr; // the voyage ended
    Click(TViewOldBookDlg::kNextPageId);
    Click(TViewOldBookDlg::kNextPageId);
    EXPECT_EQ(Rows(), Names({kLogFinish, kLogWatch}));
    EXPECT_FALSE(Enabled(TViewOldBookDlg::kNextPageId));
    EXPECT_TRUE(Enabled(TViewOldBookDlg::kPrevPageId));
    EXPECT_EQ(archive.boxes.size(), 1u);

    Click(IDOK);
    EXPECT_EQ(owner.notified, 1);
}

TEST_F(ViewOldBookDlgTest, OneDataFileLeavesBothPageButtonsOffAndTheFilterChoosesTheRows) {
    const std::string index =
        archive.WriteLogbook("Severn", "Voyage1", "one page", {{kLogStart, kLogEvent, kLogWatch, kLogEvent}});
    Open(index);
    EXPECT_FALSE(Enabled(TViewOldBookDlg::kPrevPageId));
    EXPECT_FALSE(Enabled(TViewOldBookDlg::kNextPageId));
    EXPECT_EQ(Rows(), Names({kLogEvent, kLogWatch, kLogEvent, kLogStart}));

    // "Event" is the filter's third entry, after "All" and "Watch".
    HWND filter = Item(TViewOldBookDlg::kFilterId);
    ASSERT_EQ(SendMessage(filter, CB_GETCURSEL, 0, 0), 0);
    SendMessage(filter, CB_SETCURSEL, 2, 0);
    SendMessage(host->GetHostedDialog()->GetHandle(), WM_COMMAND,
                MAKEWPARAM(TViewOldBookDlg::kFilterId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(filter));
    EXPECT_EQ(Rows(), Names({kLogEvent, kLogEvent}));
}

// A page that cannot be opened leaves the page shown and "Next page" off; a damaged one shows
// what could be read of it.
TEST_F(ViewOldBookDlgTest, APageThatCannotBeReadIsReported) {
    const struct {
        const char* name;
        bool missing; // else damaged after its first event
        const char* text;
        const char* title;
        UINT icon;
        int page;
        std::vector<std::string> rows;
    } cases[] = {
        {"missing", true, "Unable to read logbook's page.\nReason : Unable to open logbook file.",
         "Operation cancelled", MB_ICONSTOP, 1, Names({kLogWatch, kLogStart})},
        {"damaged", false, "The logbook wasn't loaded completely.", "Error reading logbook file",
         MB_ICONWARNING, 2, Names({kLogEvent})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string index = archive.WriteLogbook("Annapolis", c.name, "",
                                                       {{kLogStart, kLogWatch}, {kLogEvent}, {kLogFinish}});
        const std::string page2 = LogArchive::DataFile(index, 2);
        if (c.missing) {
            ASSERT_TRUE(DeleteFile(page2.c_str()));
        } else {
            HANDLE file = CreateFile(page2.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            SetFilePointer(file, 0, nullptr, FILE_END);
            const char page[] = {1, 0, 0, 0, 99, 0, 0, 0, 1, 2, 3, 4};
            DWORD written = 0;
            WriteFile(file, page, sizeof page, &written, nullptr);
            CloseHandle(file);
        }
        archive.boxes.clear();
        Open(index);
        Click(TViewOldBookDlg::kNextPageId);
        ASSERT_EQ(archive.boxes.size(), 1u);
        EXPECT_EQ(archive.boxes[0].text.rfind(c.text, 0), 0u) << archive.boxes[0].text;
        EXPECT_EQ(archive.boxes[0].caption, c.title);
        EXPECT_EQ(archive.boxes[0].style & MB_ICONMASK, c.icon);
        EXPECT_EQ(stored->currentFileNumber, c.page);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Enabled(TViewOldBookDlg::kNextPageId), !c.missing);
        host.reset();
    }
}
