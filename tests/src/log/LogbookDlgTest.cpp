// The logbook window docked on a headless layout over a real logbook (the IJsselmeer log
// replayed through the NMEA input): the type filter, the current row kept on its event whatever
// the change (a new event at the top, a late entry below the row, the one-day trim), the event
// index of a chart pick, playback stepping in time order through the logbook's playback event,
// and the owner's commands.
#include "src/log/LogbookDlg.h"

#include "platform/display/Inject.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/log/PVLogGrid.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/log/ZeusReplay.h"
#include "tests/support/SharedData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT kNotifyId = 1011;
constexpr UINT kSelectId = 1014;
constexpr int kTimeColumn = 1;
constexpr int kRemarkColumn = 10;
// Two late entries of the day before, less than 24 h before the end of the log (the clock runs
// about 135 s through it); the trim takes them once an event comes 24 h after them.
constexpr TTime::ClockTy kDayBefore = TZeusReplay::kStartUtcSeconds + 300 - 86400;
constexpr TTime::ClockTy kDayAfterThem = kDayBefore + 86400 + 100;

class TCommandsOwner : public TWindow {
public:
    TCommandsOwner() : TWindow(nullptr, "Caption") {}
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        commands.push_back(id);
        return TWindow::EvCommand(id, control, code);
    }
    std::vector<UINT> commands;
};

struct LogbookWindowFixture : LayoutFixture {
    LogbookWindowFixture() : replay(system, dir.Path()) {
        ResourceTable table;
        TLogbookDlg::AddResources(table);
        InstallResources(nullptr, std::move(table));
        if (!replay.Available())
            return;
        // Hand-logged events by the fix they follow; the watch timer logs one a minute.
        const std::map<int, std::pair<int, const char*>> planned = {
            {20, {kLogEvent, "buoy abeam"}},     {45, {kLogFixedPoint, "Urk light"}},
            {60, {kLogEvent, "sails reefed"}},   {80, {kLogSensorChanged, ""}},
            {110, {kLogEvent, "ferry crossing"}}, {125, {kLogFixedPoint, "harbour mole"}},
        };
        fixes = replay.Run(book, "IJsselmeer", [&](int fix) {
            const auto event = planned.find(fix);
            if (event != planned.end())
                book.LogEvent(event->second.first, event->second.second, nullptr);
        });
        for (int i = 0; i < 2; ++i) {
            const TTime at(kDayBefore + i);
            book.LogEvent(kLogWatch, "day before", &at);
        }
        book.FinishLog();
    }
    ~LogbookWindowFixture() {
        host.reset();
        book.Close();
    }
    void Open() {
        host = std::make_unique<TLogbookDialog>(layout, &book, font, &owner, kNotifyId, kSelectId);
        host->Create();
        system.PumpUntilIdle();
    }
    TLogbookDlg& dialog() const { return *host->GetHostedDialog(); }
    TPVLogGrid& grid() const { return dialog().Grid(); }
    HWND Item(int id) const { return dialog().GetDlgItem(id); }
    void Click(int id) {
        RECT rect{};
        GetWindowRect(Item(id), &rect);
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        system.PumpUntilIdle();
    }
    void ClickRow(int row) {
        TRect rect;
        ASSERT_TRUE(grid().GetItemRect(row, &rect, LVIR_BOUNDS)) << row;
        POINT point{rect.left + 10, (rect.top + rect.bottom) / 2};
        ClientToScreen(grid().GetHandle(), &point);
        Inject::Click(point.x, point.y);
        system.PumpUntilIdle();
    }
    // The filter chosen as a user does: the combo focused, Down pressed `downs` times from "All".
    void ChooseFilter(int downs) {
        SetFocus(Item(TLogbookDlg::kFilterId));
        for (int i = 0; i < downs; ++i)
            Inject::KeyPress(VK_DOWN);
        system.PumpUntilIdle();
    }
    std::string Cell(int row, int column) const {
        char text[160] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(grid().GetHandle(), LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The events of the list newest first, as the rows of the filter `type` must show them.
    std::vector<const TLogEvent*> EventsOfType(int type) {
        std::vector<const TLogEvent*> events;
        for (const TLogEvent* e = book.Events()->head(); e != nullptr; e = e->nextItem())
            if (type < 0 || e->type == type)
                events.push_back(e);
        return events;
    }
    // The row's texts are those of the event.
    void ExpectRowShows(int row, const TLogEvent& event) const {
        const std::vector<std::string> cells = LogGridCells(event, LogGridColumns::All);
        EXPECT_EQ(Cell(row, 0), LogEventType(event.type)->name) << "row " << row;
        EXPECT_EQ(Cell(row, kTimeColumn), cells[kTimeColumn]) << "row " << row;
        EXPECT_EQ(Cell(row, kRemarkColumn), event.remark) << "row " << row;
    }

    TempDirectory dir;
    TZeusReplay replay;
    TLogBook::TDictionary dictionary;
    TLogBook book{dictionary, (dir.Path() + "\\logs").c_str(), 1, 10};
    int fixes = 0;
    TFont font{"Arial", -12};
    TCommandsOwner owner;
    std::unique_ptr<TLogbookDialog> host;
};

#define REQUIRE_REPLAY(f)                                                                                      \
    if (!(f).replay.Available())                                                                               \
    ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here"

TEST(LogbookWindow, EventFilterListsOnlyEventsNewestFirst) {
    LogbookWindowFixture f;
    REQUIRE_REPLAY(f);
    ASSERT_GT(f.fixes, 140);
    f.Open();
    const std::vector<const TLogEvent*> all = f.EventsOfType(-1);
    ASSERT_EQ(f.grid().GetItemCount(), static_cast<int>(all.size())) << "\"All\" at first";
    ASSERT_GE(all.size(), 12u);
    f.ExpectRowShows(0, *all[0]);
    EXPECT_EQ(all[0]->type, kLogFinish) << "newer events of other types above the newest \"Event\"";

    f.ChooseFilter(2); // All, Watch, Event
    const std::vector<const TLogEvent*> events = f.EventsOfType(kLogEvent);
    ASSERT_EQ(events.size(), 3u);
    ASSERT_EQ(f.grid().GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        f.ExpectRowShows(row, *events[static_cast<std::size_t>(row)]);
    EXPECT_EQ(f.Cell(0, kRemarkColumn), "ferry crossing");
    EXPECT_EQ(GetFocus(), f.grid().GetHandle()) << "the grid takes the focus";

    f.ChooseFilter(1); // Fixed point
    EXPECT_EQ(f.grid().GetItemCount(), 2);
    EXPECT_EQ(f.Cell(0, kRemarkColumn), "harbour mole");
}

TEST(LogbookWindow, TheCurrentRowStaysOnItsEvent) {
    struct Case {
        const char* name;
        int row;          // chosen by a click
        int expectedRow;  // the same event after the change
        int rowsAdded;
        std::function<void(TLogBook&)> change;
    };
    const std::vector<Case> cases = {
        {"a new event at the top", 3, 4, 1, [](TLogBook& book) { book.LogEvent(kLogWatch, "new", nullptr); }},
        {"a late entry below the row", 1, 1, 1,
         [](TLogBook& book) {
             // Made when the log event dialog opened, added after newer events.
             const TLogEvent* older = book.Events()->head();
             for (int i = 0; i < 5; ++i)
                 older = older->nextItem();
             const TTime at(older->time.Seconds() - 1);
             book.AddEvent(book.CreateEvent(kLogEvent, "late", &at));
         }},
        {"the one-day trim below the row (one in, the two of the day before out)", 3, 4, -1,
         [](TLogBook& book) {
             const TTime at(kDayAfterThem);
             book.LogEvent(kLogEvent, "next day", &at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogbookWindowFixture f;
        REQUIRE_REPLAY(f);
        f.Open();
        const int before = f.grid().GetItemCount();
        f.ClickRow(c.row);
        ASSERT_EQ(f.grid().GetCurrentRow(), c.row);
        const TLogEvent* chosen = f.dialog().GetCurrentEvent();
        ASSERT_NE(chosen, nullptr);
        c.change(f.book);
        f.host->FillList(); // as the desktop refills it after each added event
        EXPECT_EQ(f.grid().GetCurrentRow(), c.expectedRow);
        EXPECT_EQ(f.dialog().GetCurrentEvent(), chosen);
        f.ExpectRowShows(f.grid().GetCurrentRow(), *chosen);
        EXPECT_EQ(f.grid().GetItemCount(), before + c.rowsAdded);
    }
}

TEST(LogbookWindow, PickedEventSelectsItsRowOrTheNearestNewerThatPasses) {
    LogbookWindowFixture f;
    REQUIRE_REPLAY(f);
    f.Open();
    const std::vector<const TLogEvent*> all = f.EventsOfType(-1);
    auto indexOf = [&](const char* remark) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->remark == remark)
                return static_cast<int>(i);
        ADD_FAILURE() << remark;
        return 0;
    };
    f.host->SelectEvent(indexOf("sails reefed"));
    EXPECT_EQ(f.dialog().GetCurrentEvent(), all[static_cast<std::size_t>(indexOf("sails reefed"))]);
    f.ChooseFilter(2); // Event
    f.host->SelectEvent(indexOf("sails reefed"));
    EXPECT_EQ(f.grid().GetCurrentRow(), 1);
    // "Urk light" is a fixed point between "sails reefed" and "buoy abeam": the newer one passes.
    f.host->SelectEvent(indexOf("Urk light"));
    EXPECT_EQ(f.grid().GetCurrentRow(), 1);
    f.host->SelectEvent(-1);
    EXPECT_EQ(f.grid().GetCurrentRow(), 1) << "no event, no change";
}

TEST(LogbookWindow, PlaybackStepsThroughTheLogInTimeOrder) {
    LogbookWindowFixture f;
    REQUIRE_REPLAY(f);
    f.Open();
    const std::vector<const TLogEvent*> all = f.EventsOfType(-1);
    const TLogEvent* oldest = all.back();
    EXPECT_TRUE(IsWindowEnabled(f.Item(TLogbookDlg::kGoToId)));
    f.Click(TLogbookDlg::kPlaybackId);
    ASSERT_TRUE(f.dialog().IsPlayback());
    EXPECT_EQ(SendMessage(f.Item(TLogbookDlg::kPlaybackId), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(f.Item(TLogbookDlg::kGoToId)));
    EXPECT_EQ(f.book.playbackEvent, oldest) << "the oldest first";
    f.Click(TLogbookDlg::kNextId);
    EXPECT_EQ(f.book.playbackEvent, all[all.size() - 2]) << "next: towards the newest";
    f.Click(TLogbookDlg::kNextId);
    EXPECT_EQ(f.book.playbackEvent, all[all.size() - 3]);
    f.Click(TLogbookDlg::kPreviousId);
    EXPECT_EQ(f.book.playbackEvent, all[all.size() - 2]);
    f.Click(TLogbookDlg::kLastId);
    EXPECT_EQ(f.book.playbackEvent, all.front());
    f.Click(TLogbookDlg::kNextId);
    EXPECT_EQ(f.book.playbackEvent, all.front()) << "nothing newer";
    f.Click(TLogbookDlg::kFirstId);
    EXPECT_EQ(f.book.playbackEvent, oldest);

    f.Click(TLogbookDlg::kPlaybackId);
    EXPECT_FALSE(f.dialog().IsPlayback());
    EXPECT_EQ(f.book.playbackEvent, nullptr);
    EXPECT_TRUE(IsWindowEnabled(f.Item(TLogbookDlg::kGoToId)));

    // Closed during playback: the playback ends with the window.
    f.Click(TLogbookDlg::kPlaybackId);
    ASSERT_NE(f.book.playbackEvent, nullptr);
    f.host.reset();
    EXPECT_EQ(f.book.playbackEvent, nullptr);
}

TEST(LogbookWindow, SelectLogbookAsksTheOwnerAndDoneClosesWithItsNotification) {
    LogbookWindowFixture f;
    f.Open();
    for (int id : {TLogbookDlg::kFirstId, TLogbookDlg::kPreviousId, TLogbookDlg::kNextId, TLogbookDlg::kLastId})
        EXPECT_NE(SendMessage(f.Item(id), BM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "the picture of replay button " << id;
    f.Click(TLogbookDlg::kSelectLogbookId);
    EXPECT_EQ(f.owner.commands, std::vector<UINT>{kSelectId});
    EXPECT_NE(f.dialog().GetHandle(), nullptr) << "the window stays";
    f.Click(IDOK);
    EXPECT_EQ(f.owner.commands, (std::vector<UINT>{kSelectId, kNotifyId}));
    EXPECT_EQ(f.dialog().GetResult(), TPVDockedDlg::kResultOk);
}

} // namespace
