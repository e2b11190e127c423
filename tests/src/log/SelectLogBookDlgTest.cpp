// The logbook chooser docked on a headless layout over a temporary log archive of two routes:
// the route list and a route's logbooks with their lines (the stamp read as a date and time, a
// missing one as "unknown", an index without FileName left out), the return entry, a logbook
// loaded view-only into the slot with the owner told, and the logbooks it refuses or cannot open
// leaving the slot as it was.
#include "src/log/SelectLogBookDlg.h"

#include "platform/classlib/TDate.h"
#include "platform/classlib/TTime.h"
#include "platform/owl/ListBox.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/log/LogArchiveList.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/log/LogArchiveFixture.h"
#include "tests/src/log/LogBookFakes.h"
#include "tests/src/navigation/DockedDialogFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Records what the chooser tells it, and which logbook the slot held when told 1015.
class TChooserOwner : public TWindow {
public:
    explicit TChooserOwner(TLogBook*& stored) : TWindow(nullptr, "Caption"), m_stored(stored) {}
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        told.push_back(id);
        if (id == TSelectLogBookDlg::kLoadedNotifyId)
            loaded.push_back(m_stored);
        return TWindow::EvCommand(id, control, code);
    }
    std::vector<UINT> told;
    std::vector<TLogBook*> loaded;

private:
    TLogBook*& m_stored;
};

class SelectLogBookDlgTest : public ::testing::Test {
protected:
    SelectLogBookDlgTest() {
        ResourceTable table;
        table.Dialog(TSelectLogBookDlg::kResourceId, TSelectLogBookDlg::Template());
        InstallResources(nullptr, std::move(table));
        harbour = archive.WriteLogbook("Annapolis", "Voyage1", "Harbour run",
                                       {{kLogStart, kLogWatch, kLogEvent}, {kLogWatch, kLogFinish}});
        const std::string unstamped = archive.WriteLogbook("Annapolis", "Voyage2", "", {{kLogStart}});
        LogArchive::RemoveKey(unstamped, "DateTime");
        const std::string unnamed = archive.WriteLogbook("Annapolis", "Voyage3", "no name", {{kLogStart}});
        LogArchive::RemoveKey(unnamed, "FileName");
    }
    ~SelectLogBookDlgTest() override {
        g_logBook = nullptr;
        host.reset();
        delete stored;
    }
    void Open() {
        host = std::make_unique<TSelectLogBookDialog>(layout.layout, archive.Root(), font, &owner, stored);
        host->Create();
        layout.system.PumpUntilIdle();
    }
    TSelectLogBookDlg& Dialog() const { return *host->GetHostedDialog(); }
    HWND Item(int id) const { return Dialog().GetDlgItem(id); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        const int count = static_cast<int>(SendMessage(Item(TSelectLogBookDlg::kListId), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            SendMessage(Item(TSelectLogBookDlg::kListId), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
    int Selected() const {
        return static_cast<int>(SendMessage(Item(TSelectLogBookDlg::kListId), LB_GETCURSEL, 0, 0));
    }
    // The entry that begins with the text, or -1.
    int EntryOf(const std::string& start) const {
        const std::vector<std::string> entries = Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].rfind(start, 0) == 0)
                return static_cast<int>(i);
        return -1;
    }
    // Selects the entry as a click would and presses the open button.
    void OpenEntry(int index) {
        ASSERT_GE(index, 0);
        SendMessage(Item(TSelectLogBookDlg::kListId), LB_SETCURSEL, index, 0);
        ClickControl(layout.system, Item(TSelectLogBookDlg::kOpenId));
    }
    void OpenLogbook(const char* route, const char* name) {
        if (!Dialog().ShowsRoutes())
            OpenEntry(0);
        OpenEntry(EntryOf(route));
        OpenEntry(EntryOf(std::string(name) + " "));
    }

    LayoutFixture layout;
    LogArchive archive;
    std::string harbour;
    TFont font{"Arial", -12};
    TLogBook* stored = nullptr;
    TChooserOwner owner{stored};
    std::unique_ptr<TSelectLogBookDialog> host;
};

} // namespace

TEST_F(SelectLogBookDlgTest, RoutesThenTheLogbooksOfOneAndBack) {
    Open();
    EXPECT_EQ(ControlText(Item(TSelectLogBookDlg::kHeadingId)), "Available routes");
    EXPECT_EQ(ControlText(Item(TSelectLogBookDlg::kOpenId)), "Open");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Annapolis", "Severn"}));
    EXPECT_EQ(Selected(), 0);

    OpenEntry(0);
    EXPECT_EQ(ControlText(Item(TSelectLogBookDlg::kHeadingId)), "Available logbooks for the route Annapolis");
    EXPECT_EQ(ControlText(Item(TSelectLogBookDlg::kOpenId)), "Select");
    std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 3u) << "the index without FileName is not offered";
    EXPECT_EQ(entries[0], kLogArchiveReturnEntry);
    EXPECT_EQ(Selected(), 0);
    const int oldFlag = TTime::PrintDate(0);
    const std::string time = TTime(TDate(17, 12, 2026), 10, 5).AsString();
    TTime::PrintDate(oldFlag);
    char line[256];
    std::snprintf(line, sizeof line, "%-10s%s%-30s%s%-20s%s%-5s", "Voyage1", "Remark: ", "Harbour run",
                  "Date: ", TDate(17, 12, 2026).AsString().c_str(), "Time: ", time.c_str());
    EXPECT_EQ(entries[EntryOf("Voyage1 ")], line) << "year field 126 is 2026";
    std::snprintf(line, sizeof line, "%-10s%s%-30s%s%-20s%s%-5s", "Voyage2", "Remark: ", "None",
                  "Date: ", "unknown", "Time: ", "unknown");
    EXPECT_EQ(entries[EntryOf("Voyage2 ")], line);

    // Back to the routes; a route without logbooks shows only the way back, which selects that
    // route again.
    OpenEntry(0);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Annapolis", "Severn"}));
    OpenEntry(1);
    EXPECT_EQ(Entries(), (std::vector<std::string>{kLogArchiveReturnEntry}));
    OpenEntry(0);
    EXPECT_TRUE(Dialog().ShowsRoutes());
    EXPECT_EQ(ControlText(Item(TSelectLogBookDlg::kHeadingId)), "Available routes");
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(owner.told.empty());
    EXPECT_TRUE(archive.boxes.empty());
}

TEST_F(SelectLogBookDlgTest, ALogbookOpensViewOnlyOnItsFirstPageAndDoneTellsTheOwner) {
    Open();
    OpenLogbook("Annapolis", "Voyage1");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(owner.told, (std::vector<UINT>{TSelectLogBookDlg::kLoadedNotifyId}));
    EXPECT_EQ(owner.loaded, (std::vector<TLogBook*>{stored})) << "in the slot before the owner is told";
    EXPECT_EQ(stored->GetWatchPeriod(), 0) << "view-only";
    EXPECT_EQ(stored->GetArchivePeriod(), 0);
    EXPECT_EQ(stored->IndexPath(), harbour);
    EXPECT_EQ(stored->currentFileNumber, 1);
    EXPECT_EQ(stored->fileCount, 2);
    EXPECT_EQ(LogArchive::Types(*stored), (std::vector<int>{kLogEvent, kLogWatch, kLogStart}));
    EXPECT_TRUE(archive.boxes.empty());

    // A double click opens as the button does; the new logbook replaces the old.
    const int entry = EntryOf("Voyage2 ");
    SendMessage(Item(TSelectLogBookDlg::kListId), LB_SETCURSEL, entry, 0);
    SendMessage(Dialog().GetHandle(), WM_COMMAND, MAKEWPARAM(TSelectLogBookDlg::kListId, LBN_DBLCLK),
                reinterpret_cast<LPARAM>(Item(TSelectLogBookDlg::kListId)));
    ASSERT_EQ(owner.loaded.size(), 2u);
    EXPECT_EQ(owner.loaded[1], stored);
    EXPECT_EQ(LogArchive::Types(*stored), (std::vector<int>{kLogStart}));

    ClickControl(layout.system, Item(IDCANCEL));
    EXPECT_EQ(owner.told.back(), TSelectLogBookDlg::kDoneNotifyId);
    EXPECT_EQ(Dialog().GetResult(), TPVDockedDlg::kResultCancel);
    EXPECT_NE(stored, nullptr) << "the viewer's logbook outlives the chooser";
}

// Refused, missing or damaged: the slot keeps the logbook it had unless something was read.
TEST_F(SelectLogBookDlgTest, LogbooksThatCannotBeOpenedAreReported) {
    const std::string missing = archive.WriteLogbook("Severn", "Voyage1", "gone", {{kLogStart}});
    ASSERT_TRUE(DeleteFile(LogArchive::DataFile(missing, 1).c_str()));
    const std::string damaged =
        archive.WriteLogbook("Severn", "Voyage2", "damaged", {{kLogStart, kLogWatch}});
    {
        // A second page of one event of an unknown type after the good one.
        HANDLE file = CreateFile(LogArchive::DataFile(damaged, 1).c_str(), GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        SetFilePointer(file, 0, nullptr, FILE_END);
        const char page[] = {1, 0, 0, 0, 99, 0, 0, 0, 1, 2, 3, 4};
        DWORD written = 0;
        WriteFile(file, page, sizeof page, &written, nullptr);
        CloseHandle(file);
    }
    Open();
    OpenLogbook("Annapolis", "Voyage1");
    TLogBook* const first = stored;
    ASSERT_NE(first, nullptr);

    const struct {
        const char* name;
        const char* text; // the box's text begins with it
        const char* title;
        UINT icon;
        bool loaded;
        std::vector<int> types;
    } cases[] = {
        {"Voyage1",
         "Error opening log. Reason : Unable to open logbook file.",
         "Operation cancelled",
         MB_ICONSTOP,
         false,
         {}},
        {"Voyage2",
         "Unable to read all logged events. Reason : error reading logbook file.",
         "Warning",
         MB_ICONWARNING,
         true,
         {kLogWatch, kLogStart}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archive.boxes.clear();
        owner.told.clear();
        TLogBook* const before = stored;
        OpenLogbook("Severn", c.name);
        ASSERT_EQ(archive.boxes.size(), 1u);
        EXPECT_EQ(archive.boxes[0].text.rfind(c.text, 0), 0u) << archive.boxes[0].text;
        EXPECT_EQ(archive.boxes[0].caption, c.title);
        EXPECT_EQ(archive.boxes[0].style & MB_ICONMASK, c.icon);
        EXPECT_EQ(owner.told.size(), c.loaded ? 1u : 0u);
        if (c.loaded)
            EXPECT_EQ(LogArchive::Types(*stored), c.types) << "what was read is kept";
        else
            EXPECT_EQ(stored, before) << "the logbook shown stays";
    }
}

// The running log's index and the data file it writes are left alone; once the voyage has ended
// the same logbook opens with every event the log wrote.
TEST_F(SelectLogBookDlgTest, TheRunningLogsFileIsRefusedUntilTheVoyageEnds) {
    RecordingLogHost logHost;
    FixedLogNavigation navigation;
    TLogBook active(*g_logBookDictionary, archive.Root().c_str(), 1, 10);
    active.StartLog("Severn");
    ASSERT_TRUE(active.IsLogRunning());
    ASSERT_EQ(active.IndexPath(), archive.IndexPath("Severn", "Voyage1"));
    g_logBook = &active;
    Open();
    OpenLogbook("Severn", "Voyage1");
    ASSERT_EQ(archive.boxes.size(), 1u);
    EXPECT_EQ(archive.boxes[0].text, "Unable to view active logbook here.");
    EXPECT_EQ(archive.boxes[0].caption, "Operation cancelled");
    EXPECT_EQ(stored, nullptr);
    EXPECT_TRUE(owner.told.empty());

    active.LogEvent(kLogEvent, "abeam", nullptr);
    active.FinishLog();
    g_logBook = nullptr;
    archive.boxes.clear();
    OpenLogbook("Severn", "Voyage1");
    EXPECT_TRUE(archive.boxes.empty());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(LogArchive::Types(*stored), (std::vector<int>{kLogFinish, kLogEvent, kLogStart}));
    EXPECT_TRUE(logHost.Messages().empty());
}
