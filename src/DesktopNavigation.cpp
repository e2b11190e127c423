// The desktop's handling of "NAVIGATION SERVER MESSAGE": the own vessel's fix (enabling the
// voyage commands on the first valid fix, suspending a voyage when it is lost), the sensors
// window, the feeds of the three sector threads at most every 10 s each, the route monitoring at
// most every 2 s, the safety sectors' result, course up on a network event and the reset.
//
// Only the navigation thread's callback runs outside the GUI thread, and it only posts.
#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/DesktopDialogMakers.h"
#include "src/ECSDesktop.h"
#include "src/SectorFeeds.h"
#include "src/SectorSettings.h"
#include "src/VesselShape.h"
#include "src/framework/ShowException.h"
#include "src/framework/ThrownText.h"
#include "src/log/LogBook.h"
#include "src/navigation/NavSensorsWin.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/OwnVessel.h"
#include "src/rps/NavRMWin.h"
#include "src/rps/RouteDb.h"
#include "src/rps/VoyageInputs.h"
#include "src/safety/CautionObjectsThread.h"
#include "src/safety/DangerSectorsThread.h"
#include "src/safety/SafetySectorsThread.h"
#include "src/safety/SectorsWindow.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowList.h"

#include <string>

namespace {

constexpr WPARAM kOwnVesselPost = 1;
constexpr WPARAM kNaviReset = 0x7fff;
constexpr WPARAM kNaviNetwork = 0x7ffe;
constexpr WPARAM kSafetySectorsResult = 0x7f00;

constexpr DWORD kMonitoringSpacingMs = 2000;

// Follow, relative motion, vessel centred, auto scale and circles: the full tracking mode in
// which a network event turns the window course up or north up.
constexpr std::uint32_t kTrackingMode = MapMode::Follow | MapMode::RelativeMotion | MapMode::VesselCentred |
                                        MapMode::AutoScale | MapMode::Circles;

enum : unsigned { kSensorsChanged = 1, kSensorsLost = 2, kSensorsNoData = 0, kSensorsStale = 3 };

bool HasWholeFix(const TVesselFix& fix) {
    return fix.positionValid && fix.courseValid && fix.speedValid;
}

bool Due(DWORD now, DWORD last, DWORD spacing) {
    return static_cast<DWORD>(now - last) > spacing;
}

} // namespace

LRESULT TECSDesktop::EvNavigationServerMessage(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case kOwnVesselPost:
        OnOwnVesselPost(lParam);
        break;
    case kNaviReset:
        OnNavigationReset();
        break;
    case kNaviNetwork:
        OnNetworkStatus(lParam);
        break;
    case kSafetySectorsResult:
        OnSafetySectorsResult();
        break;
    default: // the danger and caution threads' results are not shown here
        break;
    }
    return 0;
}

// In the navigation thread: the event goes to the desktop's own queue.
void TECSDesktop::NaviEventCallback(DWORD key, NVS::TData* record) {
    if (key != kNaviReset && key != kNaviNetwork)
        return;
    const LPARAM status = key == kNaviNetwork && record != nullptr ? static_cast<LPARAM>(record->status) : 0;
    ::PostMessageA(GetHandle(), NVS::NavigationServerMessage(), key, status);
}

void TECSDesktop::OnOwnVesselPost(LPARAM lParam) {
    m_vessel->Update();
    const TVesselFix fix = VesselFixOf(*m_vessel);
    const unsigned kind = static_cast<unsigned>(static_cast<DWORD>(lParam) >> 28);
    switch (kind) {
    case 0:
        if (!m_hasFix && HasWholeFix(fix)) {
            m_hasFix = true;
            // Before the voyage's question, which waits for the mariner while the position is shown.
            if (g_sectorsWindow != nullptr)
                g_sectorsWindow->SetHasPosition(true);
            EnableVoyage(true);
            if (g_logBook != nullptr && !g_logBook->IsLogRunning()) {
                try {
                    g_logBook->StartLog(nullptr);
                } catch (...) {
                    std::string text;
                    if (!ThrownText(std::current_exception(), text))
                        text = "Can't start log";
                    MessageBoxA(GetHandle(), text.c_str(), "Logbook", MB_OK | MB_ICONSTOP);
                }
            }
        }
        break;
    case 1: // items lost: a lost position ends the fix at once, as on the chart
        if ((m_vessel->flags & (OV_POSITION << OV_LOST_SHIFT)) == 0)
            break;
        [[fallthrough]];
    case 2:
        if (m_hasFix) {
            m_hasFix = false;
            EnableVoyage(false);
            if (g_sectorsWindow != nullptr)
                g_sectorsWindow->SetHasPosition(false);
        }
        break;
    default: // 3: the radar group; the sensors window shows each item's state
        break;
    }
    if (auto* sensors = dynamic_cast<TNavSensorsWin*>(g_navSensorsWindow))
        sensors->UpdateFromOwnVessel(*m_vessel);
    m_fixStates.Update(*m_vessel);

    const DWORD now = GetTickCount();
    // A fix whose items the sensors report lost is not fed on until the staleness post ends it.
    if (m_hasFix && HasWholeFix(fix)) {
        FeedSectorThreads(now);
        MonitorVoyage(now);
    }
    if (m_startVoyage != nullptr)
        m_startVoyage->UpdateTimes();
}

// The safety sectors window follows the course on every update while it is shown.
void TECSDesktop::FeedSectorThreads(DWORD now) {
    const TSectorSettings& settings = SectorSettings();
    const bool safetyShown = settings.safetySectorsShown && g_sectorsWindow != nullptr;
    if (safetyShown)
        g_sectorsWindow->SetCourse(rad2nrm(m_vessel->course.value));
    TSectorSettings fed = settings;
    fed.safetySectorsShown = safetyShown;
    m_sectorFeeds.Update({g_safetySectorsThread, g_dangerSectorsThread, g_cautionObjectsThread}, *m_vessel,
                         GetVesselShape().Draft, fed, now);
}

// A text thrown by the step is shown before the voyage ends, so that the mariner learns why the
// route monitoring stopped.
void TECSDesktop::MonitorVoyage(DWORD now) {
    TVoyagePlan* plan = g_routeDb != nullptr ? g_routeDb->GetVoyage() : nullptr;
    if (g_navRMWin == nullptr || plan == nullptr || !Due(now, m_lastMonitoring, kMonitoringSpacingMs))
        return;
    m_lastMonitoring = now;
    try {
        g_navRMWin->UpdateMonitoring(VesselFixOf(*m_vessel), *plan);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Route monitoring", "Route monitoring has stopped");
        EndVoyage();
    }
}

// The reset ends the voyage and the log; the fix is gone and the maps release their vessel and
// targets whatever failed on the way, so that the next fix enables the voyage commands again.
void TECSDesktop::OnNavigationReset() {
    try {
        EndVoyage();
        if (g_logBook != nullptr)
            g_logBook->FinishLog();
        RestartPainters(false);
        if (g_logBook != nullptr)
            g_logBook->Close();
    } catch (...) {
        std::string text;
        if (!ThrownText(std::current_exception(), text))
            text = "System reset error";
        MessageBoxA(nullptr, text.c_str(), "Reset system", MB_OK);
    }
    m_hasFix = false;
    const UINT message = NVS::NavigationServerMessage();
    TMapWindow::TMWListI windows;
    for (TMapWindow* window = windows.Current(); window != nullptr; window = windows.Next())
        window->SendMessage(message, kNaviReset, 0);
}

void TECSDesktop::OnNetworkStatus(LPARAM status) {
    TMapWindow::TMWListI windows;
    for (TMapWindow* window = windows.Current(); window != nullptr; window = windows.Next()) {
        if ((window->Mode & kTrackingMode) != kTrackingMode)
            continue;
        if (status == 0)
            window->ClearModeBits(MapMode::CourseUp);
        else
            window->SetModeBits(MapMode::CourseUp);
    }
}

void TECSDesktop::OnSafetySectorsResult() {
    TSafetySectorsThread* thread = g_safetySectorsThread;
    if (g_sectorsWindow == nullptr || thread == nullptr || !thread->IsReady())
        return;
    TCriticalSection::Lock lock(thread->Lock());
    const bool found = thread->IsValid();
    if (found)
        g_sectorsWindow->SetDangerCover(thread->bearings);
    g_sectorsWindow->SetSectorsValid(found);
}
