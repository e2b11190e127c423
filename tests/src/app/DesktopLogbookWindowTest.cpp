// The logbook window on the whole desktop over the voyage's real logbook: the "Log book" key
// opens and closes it, "Go to..." centres the main map on the current event, and playback shows
// each event's recorded view on the main map from the oldest on, until switching it off or
// closing the window returns the main map to navigation. The window during playback is kept as
// build/artefacts/logbook-window.png.
#include "src/AppGlobals.h"
#include "src/DesktopDialogMakers.h"
#include "platform/display/Inject.h"
#include "platform/owl/Button.h"
#include "src/VirtKeyboard.h"
#include "src/log/LogBook.h"
#include "src/log/LogEvent.h"
#include "src/log/LogbookDlg.h"
#include "src/log/PVLogGrid.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/app/NavigationFixture.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using TKeys = TECSDesktop::TVirtKeyboard;

class DesktopLogbookWindowTest : public NavigationFixture {
protected:
    // The window the desktop opens is the real one; the test keeps a look at it.
    DesktopLogbookWindowTest() : m_defaultMaker(DesktopDialogMakers().logbook) {
        DesktopDialogMakers().logbook = [this](TPVLayout* layout, TLogBook& logbook, const TFont& font, TWindow* owner,
                                               UINT notifyId, UINT selectId) {
            ILogbookWindow* made = m_defaultMaker(layout, logbook, font, owner, notifyId, selectId);
            window = dynamic_cast<TLogbookDialog*>(made);
            return made;
        };
    }
    ~DesktopLogbookWindowTest() override { DesktopDialogMakers().logbook = m_defaultMaker; }

    // Under way east at 10 kn past the feeds' spacing: the fix, and at that a voyage with its
    // logbook.
    TECSDesktop& OpenUnderWayWithALogbook() {
        TECSDesktop& d = OpenDesktop();
        SailEast(0.0);
        d.StartVoyage(nullptr);
        windows.PumpUntilIdle();
        return d;
    }
    void SailEast(double eastMinutes) {
        windows.Advance(2001);
        SetVessel({.position = DemoPosition(eastMinutes), .courseRad = 1.5708, .speedKn = 10.0});
        PostVessel(0);
    }
    TMapWindow& Map() { return *desktop->GetFirstMapWindow(); }
    int WorkMode() { return Map().Caption->WorkMode; }
    HWND Key(int id) { return desktop->GetKeyboard()->GetButton(id)->GetHandle(); }
    TLogbookDlg& Dialog() { return *window->GetHostedDialog(); }
    HWND Item(int id) { return Dialog().GetDlgItem(id); }
    // The main map's window takes a new view when its painter's frame of it comes in.
    void PumpUntilTheMapSettles() {
        TMapWindow& map = Map();
        EXPECT_TRUE(windows.PumpUntil([&] {
            return map.Centre == map.Painter->Centre && map.Scale == map.Painter->Scale && map.Level == map.Painter->Level;
        })) << "the main map's frame did not come";
    }
    void ClickAndSettle(HWND control) {
        Click(control);
        PumpUntilTheMapSettles();
    }
    void DoubleClickRow(int row) {
        TRect rect;
        ASSERT_TRUE(Dialog().Grid().GetItemRect(row, &rect, LVIR_BOUNDS));
        POINT point{rect.left + 10, (rect.top + rect.bottom) / 2};
        ClientToScreen(Dialog().Grid().GetHandle(), &point);
        Inject::Click(point.x, point.y);
        Inject::Click(point.x, point.y);
        PumpUntilTheMapSettles();
    }
    // The main map shows the event's recorded view.
    void ExpectRecordedView(const TLogEvent& event) {
        EXPECT_EQ(Map().Centre.lon, event.viewCentre.lon);
        EXPECT_EQ(Map().Centre.lat, event.viewCentre.lat);
        EXPECT_NEAR(Map().Scale, event.viewScale, 0.5);
        EXPECT_EQ(Map().Level, event.viewLevel);
    }

    TLogbookDialog* window = nullptr; // valid while the window is open

private:
    std::function<ILogbookWindow*(TPVLayout*, TLogBook&, const TFont&, TWindow*, UINT, UINT)> m_defaultMaker;
};

TEST_F(DesktopLogbookWindowTest, GoToAndPlaybackShowTheEventsOnTheMainMap) {
    TECSDesktop& d = OpenUnderWayWithALogbook();
    ASSERT_NE(g_logBook, nullptr);
    // Three quick events under way, each with the main map at another scale.
    const double scales[] = {25000, 60000, 120000};
    for (int i = 0; i < 3; ++i) {
        SailEast(1.0 + i);
        Map().SetScaleLevel(scales[i], 4 + i % 2);
        PumpUntilTheMapSettles();
        d.LogQuickEvent();
    }
    windows.PumpUntilIdle();
    std::vector<const TLogEvent*> events; // newest first
    for (const TLogEvent* e = g_logBook->Events()->head(); e != nullptr; e = e->nextItem())
        events.push_back(e);
    ASSERT_EQ(events.size(), 4u) << "the start and three watches";
    for (const TLogEvent* e : events)
        ASSERT_TRUE(e->HasPosition() && e->viewScale > 0);
    Map().SetScaleLevel(500000, 2);
    PumpUntilTheMapSettles();

    Click(Key(TKeys::LogBookId));
    ASSERT_NE(window, nullptr);
    const HWND dialogWindow = Dialog().GetHandle();
    ASSERT_TRUE(IsWindow(dialogWindow));
    ASSERT_EQ(Dialog().Grid().GetItemCount(), 4);
    EXPECT_EQ(Dialog().Grid().GetCurrentRow(), 0) << "the key opens it on the newest event";

    // "Go to..." centres the main map on the event's position; the scale stays.
    ClickAndSettle(Item(TLogbookDlg::kGoToId));
    EXPECT_EQ(Map().Centre.lon, events[0]->position.lon);
    EXPECT_EQ(Map().Centre.lat, events[0]->position.lat);
    EXPECT_NEAR(Map().Scale, 500000, 0.5);
    EXPECT_EQ(WorkMode(), TMapCaption::Navigation);
    DoubleClickRow(2); // the same as "Go to..." on that row
    EXPECT_EQ(Dialog().Grid().GetCurrentRow(), 2);
    EXPECT_EQ(Map().Centre.lon, events[2]->position.lon);

    // Playback from the oldest event to the newest, each in its recorded view.
    ClickAndSettle(Item(TLogbookDlg::kPlaybackId));
    EXPECT_EQ(WorkMode(), TMapCaption::Playback);
    ExpectRecordedView(*events[3]);
    EXPECT_EQ(g_logBook->playbackEvent, events[3]);
    for (int i = 2; i >= 0; --i) {
        SCOPED_TRACE(i);
        ClickAndSettle(Item(TLogbookDlg::kNextId));
        EXPECT_EQ(g_logBook->playbackEvent, events[static_cast<std::size_t>(i)]);
        ExpectRecordedView(*events[static_cast<std::size_t>(i)]);
    }
    ClickAndSettle(Item(TLogbookDlg::kPreviousId));
    ExpectRecordedView(*events[1]);
    DoubleClickRow(3); // in playback: that event's recorded view
    EXPECT_EQ(g_logBook->playbackEvent, events[3]);
    ExpectRecordedView(*events[3]);
    ClickAndSettle(Item(TLogbookDlg::kNextId));
    windows.PumpUntilIdle();
    EXPECT_TRUE(ScreenshotOf(Dialog().GetWindowRect(), Artefact("logbook-window.png")));

    // Off: the main map back to navigation.
    ClickAndSettle(Item(TLogbookDlg::kPlaybackId));
    EXPECT_EQ(WorkMode(), TMapCaption::Navigation);
    EXPECT_EQ(g_logBook->playbackEvent, nullptr);
    // Out of playback a replay step centres the main map on its event, as "Go to..." does.
    ClickAndSettle(Item(TLogbookDlg::kFirstId));
    EXPECT_EQ(Map().Centre.lon, events[3]->position.lon);
    EXPECT_EQ(Map().Centre.lat, events[3]->position.lat);
    EXPECT_EQ(WorkMode(), TMapCaption::Navigation);
    EXPECT_EQ(g_logBook->playbackEvent, nullptr);

    // On again, then the key closes the window: the playback ends with it.
    ClickAndSettle(Item(TLogbookDlg::kPlaybackId));
    ASSERT_EQ(WorkMode(), TMapCaption::Playback);
    Click(Key(TKeys::LogBookId));
    window = nullptr;
    EXPECT_FALSE(IsWindow(dialogWindow));
    EXPECT_EQ(WorkMode(), TMapCaption::Navigation);
    EXPECT_EQ(g_logBook->playbackEvent, nullptr);

    // Opened again, then "Done" in playback: closed, back to navigation.
    Click(Key(TKeys::LogBookId));
    ASSERT_NE(window, nullptr);
    ClickAndSettle(Item(TLogbookDlg::kPlaybackId));
    ASSERT_EQ(WorkMode(), TMapCaption::Playback);
    const HWND again = Dialog().GetHandle();
    Click(Item(IDOK));
    window = nullptr;
    EXPECT_FALSE(IsWindow(again));
    EXPECT_EQ(WorkMode(), TMapCaption::Navigation);
}

// The key selects the newest event as it opens the window: the list painted that row at once,
// before the dialog and its zone, whose paint then wiped the whole list.
TEST_F(DesktopLogbookWindowTest, TheKeyOpensTheWindowWithItsRowsShown) {
    TECSDesktop& d = OpenUnderWayWithALogbook();
    ASSERT_NE(g_logBook, nullptr);
    for (int i = 0; i < 3; ++i) {
        SailEast(1.0 + i);
        d.LogQuickEvent();
    }
    windows.PumpUntilIdle();
    Click(Key(TKeys::LogBookId));
    ASSERT_NE(window, nullptr);
    windows.PumpUntilIdle();
    TPVLogGrid& grid = Dialog().Grid();
    ASSERT_EQ(grid.GetItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        TRect rect;
        ASSERT_TRUE(grid.GetItemRect(row, &rect, LVIR_BOUNDS));
        POINT origin{rect.left, rect.top};
        ClientToScreen(grid.GetHandle(), &origin);
        const int width = std::min(rect.Width(), grid.GetClientRect().Width());
        std::set<int> colours;
        for (int y = origin.y; y < origin.y + rect.Height(); ++y)
            for (int x = origin.x; x < origin.x + width; ++x)
                colours.insert(windows.PixelAt(x, y));
        EXPECT_GT(colours.size(), 1u) << "the row's texts are on the screen";
    }
}

} // namespace
