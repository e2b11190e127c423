// The desktop's on-screen keyboard: its grid of twelve buttons and their states after set-up,
// Enter and Escape ignored, "Voyage" asking before it ends a voyage, "Mark" starting one new
// mariner object at a time and "New Map" naming what it will do next.
#include "src/VirtKeyboard.h"

#include "platform/owl/Button.h"
#include "platform/win32/window/ModalLoop.h"
#include "src/AppGlobals.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "src/mob/GeoObjDlg.h"
#include "src/mob/GeoObjectUI.h"
#include "src/navigation/DeadReckoningThread.h"
#include "src/rps/VoyagePlan.h"
#include "src/safety/SectorsWindow.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "tests/src/app/DesktopFixture.h"
#include "tests/src/rps/RouteFixtures.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using TKeys = TECSDesktop::TVirtKeyboard;

class VirtKeyboardTest : public DesktopFixture {
protected:
    TKeys& Keyboard() { return *desktop->GetKeyboard(); }
    HWND Button(int id) { return Keyboard().GetButton(id)->GetHandle(); }
    TRect ButtonRect(int id) { return Keyboard().GetButton(id)->GetWindowRect(); }
};

// A thread timer that waits for a modal dialog to run and then presses its OK. The manual clock
// stands still inside the dialog's loop, so a ticker thread moves it on until the answer is in.
std::atomic<bool> g_modalAnswered{false};

void CALLBACK AnswerTheModalDialogWithOk(HWND, UINT, UINT_PTR id, DWORD) {
    if (ModalLoopDepth() == 0)
        return;
    ::KillTimer(nullptr, id);
    g_modalAnswered = true;
    ::SendMessageA(::GetActiveWindow(), WM_COMMAND, IDOK, 0);
}

} // namespace

TEST_F(VirtKeyboardTest, TwelveButtonsInTwoColumnsAtTheBottomOfTheControlsZone) {
    TECSDesktop& d = OpenDesktop();
    ASSERT_NE(d.GetKeyboard(), nullptr);
    const TRect keys = Keyboard().GetWindowRect(), zone = d.GetControlsZone()->GetWindowRect();
    EXPECT_GE(keys.top, g_sectorsWindow->GetWindowRect().bottom);
    EXPECT_LE(keys.bottom, zone.bottom);
    EXPECT_GT(keys.bottom, zone.bottom - 10) << "at the bottom of the zone";
    EXPECT_TRUE(ScreenshotOf(keys, Artefact("virt-keyboard.png")));

    const struct {
        int id;
        const char* text;
        int row, column;
    } grid[] = {
        {TKeys::LogBookId, "Log book", 0, 0},      {TKeys::LogEventId, "Log event", 0, 1},
        {TKeys::MobId, "MOB", 1, 0},               {TKeys::AutopilotId, "Autopilot", 1, 1},
        {TKeys::RouteId, "Route", 2, 0},           {TKeys::VoyageId, "Voyage", 2, 1},
        {TKeys::NavModeId, "Nav. mode", 3, 0},     {TKeys::DeadReckId, "Dead reck.", 3, 1},
        {TKeys::NavigationId, "Navigat.", 4, 0},   {TKeys::NewMapId, "New Map", 4, 1},
        {TKeys::MarkId, "Mark", 5, 0},             {TKeys::ConfigId, "Config", 5, 1},
    };
    // Each row one top, each column one left; rows and columns apart.
    const TRect first = ButtonRect(TKeys::LogBookId), right = ButtonRect(TKeys::LogEventId);
    EXPECT_GT(right.left, first.right) << "the columns do not touch";
    int rowTop[6] = {}, rowBottom[6] = {};
    for (const auto& key : grid) {
        SCOPED_TRACE(key.text);
        EXPECT_EQ(Keyboard().GetButtonText(key.id), key.text);
        const TRect rect = ButtonRect(key.id);
        EXPECT_EQ(rect.left, (key.column == 0 ? first : right).left);
        EXPECT_EQ(rect.Width(), first.Width());
        EXPECT_NEAR(rect.Height(), first.Height(), 1);
        if (key.column == 0) {
            rowTop[key.row] = rect.top;
            rowBottom[key.row] = rect.bottom;
        } else {
            EXPECT_EQ(rect.top, rowTop[key.row]);
        }
        if (key.row > 0) {
            EXPECT_GT(rect.top, rowBottom[key.row - 1]);
        }
    }

    // Before any voyage: no logbook to log into; dead reckoning only with its thread.
    EXPECT_FALSE(Keyboard().IsButtonEnabled(TKeys::LogEventId));
    EXPECT_FALSE(Keyboard().IsButtonEnabled(TKeys::MobId));
    EXPECT_TRUE(Keyboard().IsButtonEnabled(TKeys::LogBookId));
    EXPECT_EQ(Keyboard().IsButtonEnabled(TKeys::DeadReckId), NVS::TDeadReckoningThread::First() != nullptr);
    EXPECT_TRUE(Keyboard().IsButtonEnabled(TKeys::VoyageId));
}

// The panel is never ended by the dialog keys, whether they come as keys or as their commands,
// and keys pressed after a button was touched still reach the desktop's accelerators.
TEST_F(VirtKeyboardTest, EnterAndEscapeDoNothingAndTheAcceleratorsStillWork) {
    TECSDesktop& d = OpenDesktop();
    const int zones = static_cast<int>(d.GetLayout()->GetZones(pvSideBottom).Count());
    ::SetFocus(Button(TKeys::RouteId));
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        Inject::KeyPress(key);
        windows.PumpUntilIdle();
    }
    Command(Keyboard().GetHandle(), IDOK);
    Command(Keyboard().GetHandle(), IDCANCEL);
    ASSERT_NE(d.GetKeyboard(), nullptr);
    EXPECT_NE(Keyboard().GetHandle(), nullptr);
    EXPECT_TRUE(Keyboard().IsWindowVisible());
    EXPECT_EQ(static_cast<int>(d.GetLayout()->GetZones(pvSideBottom).Count()), zones) << "no dialog opened";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(VirtKeyboardTest, VoyageAsksBeforeEndingTheRunningVoyageWithTheRouteNameCut) {
    OpenDesktop();
    ASSERT_NE(g_routeDb, nullptr);
    const std::string name(70, 'R');
    TRouteHandle* handle = g_routeDb->CreateRoute(name.c_str());
    ASSERT_NE(handle, nullptr);
    for (double lonDeg : {-30.0, -29.9})
        handle->route->AppendWayPoint(new TWayPoint(RouteFixtures::Deg(45, lonDeg), 0, ""),
                                      &RouteFixtures::Template(), nullptr, true);
    ASSERT_TRUE(g_routeDb->SaveRoute(name.c_str()));
    g_routeDb->SetVoyage(new TVoyagePlan(handle->route, TTime(), 0, handle->route->WayPointAt(1), nullptr));
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);

    answers = {IDNO};
    Click(Button(TKeys::VoyageId));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Do you want to finish voyage " + name.substr(0, 64) + "?");
    EXPECT_EQ(boxes[0].caption, "Route monitoring");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].owner, Keyboard().GetHandle());
    EXPECT_NE(g_routeDb->GetVoyage(), nullptr) << "No keeps the voyage running";

    Click(Button(TKeys::VoyageId));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr) << "Yes ends it";
    g_routeDb->ReleaseRoute(name.c_str());
}

// The button names what it does next: "Close map" while a second map window is kept.
TEST_F(VirtKeyboardTest, NewMapOpensAndClosesTheSecondMapAndSaysWhichItWillDoNext) {
    TECSDesktop& d = OpenDesktop();
    for (bool kept : {true, false}) {
        // Opening asks for the new map's properties in a modal dialog, answered OK from inside
        // its loop, which keeps the map.
        g_modalAnswered = !kept;
        std::thread ticker;
        if (kept) {
            ::SetTimer(nullptr, 0, 10, AnswerTheModalDialogWithOk);
            ticker = std::thread([this] {
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!g_modalAnswered && std::chrono::steady_clock::now() < limit) {
                    windows.Advance(10);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        }
        Click(Button(TKeys::NewMapId));
        if (ticker.joinable())
            ticker.join();
        EXPECT_TRUE(g_modalAnswered) << "the map's properties were asked";
        EXPECT_EQ(d.GetSecondMapWindow() != nullptr, kept);
        EXPECT_EQ(Keyboard().GetButtonText(TKeys::NewMapId), kept ? "Close map" : "New map");
    }
}

TEST_F(VirtKeyboardTest, MarkStartsOneNewMarinerObjectUntilItsDialogCloses) {
    TECSDesktop& d = OpenDesktop();
    TMapCaption& caption = *d.GetFirstMapWindow()->Caption;
    Click(Button(TKeys::MarkId));
    auto* drawing = dynamic_cast<TGeoObjectUI*>(caption.GetActiveUIObj());
    ASSERT_NE(drawing, nullptr) << "a new object is being drawn on the first map";
    EXPECT_EQ(drawing->Command, static_cast<int>(TGeoObjectUI::CmAppendPoint));
    ASSERT_NE(drawing->Dialog(), nullptr);
    EXPECT_TRUE(d.IsMarking());
    EXPECT_FALSE(Keyboard().IsButtonEnabled(TKeys::MarkId));
    Command(Keyboard().GetHandle(), TKeys::MarkId); // a second press that came through anyway
    EXPECT_EQ(caption.GetActiveUIObj(), drawing) << "no second object";

    Click(drawing->Dialog()->GetHostedDialog()->GetDlgItem(TGeoObjDlg::kCancelId));
    EXPECT_EQ(caption.GetActiveUIObj(), nullptr);
    EXPECT_FALSE(d.IsMarking());
    EXPECT_TRUE(Keyboard().IsButtonEnabled(TKeys::MarkId)) << "enabled again when the dialog closed";

    // Without the mariner database nothing starts, and nothing is left waiting.
    TGeoDatabase* db = g_marinerDb;
    g_marinerDb = nullptr;
    Click(Button(TKeys::MarkId));
    g_marinerDb = db;
    EXPECT_EQ(caption.GetActiveUIObj(), nullptr);
    EXPECT_FALSE(d.IsMarking());
    EXPECT_TRUE(Keyboard().IsButtonEnabled(TKeys::MarkId));
}
