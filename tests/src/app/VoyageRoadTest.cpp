// A voyage driven on the whole desktop as the mariner drives it: "Voyage" on the keyboard opens the
// start voyage dialog, the route is chosen and its start way point picked on the chart, OK starts
// the voyage (route monitoring window, logbook), the autopilot dialog's Start sends the route and
// the steering to a pseudo-terminal that plays the autopilot, the voyage alarms rise on their
// indicator as the own vessel goes along the leg and off it, and "Voyage" again ends it all.
#include "platform/owl/Button.h"
#include "platform/win32/comm/Comm.h"
#include "platform/win32/window/WindowTree.h"
#include "src/AppGlobals.h"
#include "src/VirtKeyboard.h"
#include "src/apilot/AutoPilot.h"
#include "src/apilot/AutoPilotDlg.h"
#include "src/framework/MessageClasses.h"
#include "src/framework/MessageIndicator.h"
#include "src/framework/MessageServer.h"
#include "src/log/LogBook.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/rps/NavRMWin.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteGeo.h"
#include "src/rps/StartVoyageDlg.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WayPoint.h"
#include "src/zev/MapFrame.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/app/NavigationFixture.h"
#include "tests/src/rps/RouteFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TVirtKeyboard = TECSDesktop::TVirtKeyboard;

constexpr double kDegPerRad = 180.0 / RouteGeo::kPi;
constexpr const char* kPort = "COM13";

// Every line the autopilot received so far, split at CR LF; each must be a whole NMEA sentence
// whose checksum is the XOR of the characters between "$" and "*". Returns the bodies.
std::vector<std::string> AutopilotLines(int master) {
    std::string bytes;
    char buffer[4096];
    pollfd fd{master, POLLIN, 0};
    while (poll(&fd, 1, 100) > 0) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    std::vector<std::string> bodies;
    std::size_t at = 0;
    for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = bytes.substr(at, end - at);
        SCOPED_TRACE(line);
        EXPECT_LE(line.size() + 2, 82u);
        const std::size_t star = line.find('*');
        if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size()) {
            ADD_FAILURE() << "not a sentence";
            continue;
        }
        unsigned sum = 0;
        for (std::size_t i = 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(line[i]);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum);
        EXPECT_EQ(line.substr(star + 1), hex) << "checksum";
        bodies.push_back(line.substr(1, star - 1));
    }
    EXPECT_EQ(at, bytes.size()) << "a sentence cut short";
    return bodies;
}

std::vector<std::string> Fields(const std::string& body) {
    std::vector<std::string> fields;
    std::stringstream in(body);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    if (!body.empty() && body.back() == ',')
        fields.emplace_back();
    return fields;
}

std::vector<std::string> Only(const std::vector<std::string>& bodies, const char* kind) {
    std::vector<std::string> found;
    for (const std::string& body : bodies)
        if (body.rfind(kind, 0) == 0)
            found.push_back(body);
    return found;
}

// The first window under root that has every one of the control ids: a docked dialog.
HWND DialogWith(HWND root, std::vector<int> ids) {
    struct TSearch {
        std::vector<int> ids;
        HWND found = nullptr;
    } search{std::move(ids)};
    EnumChildWindows(
        root,
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<TSearch*>(data);
            for (int id : s.ids)
                if (::GetDlgItem(window, id) == nullptr)
                    return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class VoyageRoadTest : public NavigationFixture {
protected:
    VoyageRoadTest() {
        char name[256];
        EXPECT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        // The terminal passes bytes as they are: no CR LF translation on the way out.
        termios raw{};
        tcgetattr(m_slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
        setenv("ZEV_COM13", name, 1);
        InstallCommDevices();
        UseRealStartVoyageDialog();
    }
    ~VoyageRoadTest() override {
        CloseDesktop();
        unsetenv("ZEV_COM13");
        if (m_master >= 0)
            close(m_master);
        if (m_slave >= 0)
            close(m_slave);
    }

    // The autopilot installed on the pseudo-terminal, as its settings in NMEA.INI say.
    void InstallAutopilot() {
        std::string settings = workspace.Dir().Read("NMEA.INI");
        for (auto [from, to] : {std::pair{"Present=0", "Present=1"}, std::pair{"COMName=COM2", "COMName=COM13"}}) {
            const std::size_t at = settings.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            settings.replace(at, std::string(from).size(), to);
        }
        workspace.Dir().Write("NMEA.INI", settings);
        ASSERT_NE(g_autoPilot, nullptr);
        g_autoPilot->ReadSettings();
        ASSERT_TRUE(g_autoPilot->IsPresent());
        ASSERT_STREQ(g_autoPilot->GetComName(), kPort);
    }
    // A completed route eastwards along the demo position's latitude: way points "Buoy", "Cape"
    // and "Pier" 1, 3 and 5 minutes east of it.
    static void MakeRoute(const char* name) {
        TRouteHandle* handle = g_routeDb->CreateRoute(name);
        ASSERT_NE(handle, nullptr);
        const char* names[] = {"Buoy", "Cape", "Pier"};
        for (int i = 0; i < 3; ++i)
            handle->route->AppendWayPoint(new TWayPoint(DemoPosition(1.0 + 2 * i), 0, names[i]),
                                          &RouteFixtures::Template(), nullptr, true);
        handle->route->m_state = TRoute::StateCompleted;
        ASSERT_TRUE(g_routeDb->SaveRoute(name));
        g_routeDb->ReleaseRoute(name);
    }
    // The own vessel at the position (minutes east and north of the demo position) heading east at
    // 10 kn, told to every own-vessel client (the desktop and the maps) as the distribution does;
    // the monitoring's 2 s spacing and the autopilot's 10 s period have passed.
    void SailTo(double eastMinutes, double northMinutes = 0.0) {
        GeoPoint position = DemoPosition(eastMinutes);
        position.lat += deg2nrm(northMinutes / 60.0);
        windows.Advance(10001);
        SetVessel({.position = position, .courseRad = RouteGeo::kPi / 2, .speedKn = 10.0});
        TOVClientsList::Post(0);
        windows.PumpUntilIdle();
    }
    // The desktop open with the own vessel at the demo position, its fix taken.
    TECSDesktop& OpenUnderWay() {
        SetVessel({.position = DemoPosition(), .courseRad = RouteGeo::kPi / 2, .speedKn = 10.0});
        TECSDesktop& opened = OpenDesktop();
        SailTo(0.0);
        return opened;
    }
    // "Voyage" pressed: the start voyage dialog it opened, or null.
    HWND OpenStartVoyage() {
        PressKey(TVirtKeyboard::VoyageId);
        return DialogWith(desktop->GetHandle(), {TStartVoyageDlg::RoutesId, TStartVoyageDlg::StartWayPointId,
                                                 TStartVoyageDlg::RemarkId});
    }
    // The route chosen in the dialog's list, as the list tells its dialog.
    void ChooseRoute(HWND dialog, const char* name) {
        const HWND routes = ::GetDlgItem(dialog, TStartVoyageDlg::RoutesId);
        ::SendMessage(routes, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(TStartVoyageDlg::RoutesId, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(routes));
        windows.PumpUntilIdle();
    }
    bool PumpUntil(const std::function<bool()>& done) { return windows.PumpUntil(done); }
    // The first map's painter idle with the view it was last given.
    bool MapSettled() {
        TMapWindow* map = desktop->GetFirstMapWindow();
        return PumpUntil([map] {
            return !(map->Painter->Flags.load() & MapFrameFlags::ViewChanged) && !map->Painter->FramePending();
        });
    }
    // Where a position lies on the screen in the first map's frame shown now.
    POINT OnScreen(const GeoPoint& position) const {
        TMapWindow* map = desktop->GetFirstMapWindow();
        const POINT device = map->GeoToWindow(position);
        const TRect rect = map->GetClientRect();
        POINT point{((rect.left + rect.right + 1) >> 1) + device.x, ((rect.top + rect.bottom + 1) >> 1) - device.y};
        ::ClientToScreen(map->GetHandle(), &point);
        return point;
    }
    void ClickAt(const POINT& at) {
        Inject::Click(at.x, at.y);
        windows.PumpUntilIdle();
    }
    void PressKey(int id) { Click(desktop->GetKeyboard()->GetButton(id)->GetHandle()); }
    // A click into the edit, its text selected with the keys and the text typed over it.
    void TypeInto(HWND dialog, int id, const char* text) {
        Click(::GetDlgItem(dialog, id));
        Inject::KeyPress(VK_HOME);
        Inject::KeyPress(VK_END, true);
        Inject::Text(text);
        windows.PumpUntilIdle();
    }
    std::string KeyText(int id) const { return desktop->GetKeyboard()->GetButtonText(id); }
    std::string ItemText(HWND dialog, int id) const {
        char text[300] = "";
        ::GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    // The indicator that shows the voyage alarms.
    TMessageServer::TIndicator* VoyageIndicator() const {
        for (int i = 0; i < TMessageServer::kIndicatorCount; ++i) {
            TMessageServer::TIndicator* indicator = TheMessageServer->GetIndicator(i);
            const TMessageServer::TClass* bound = indicator != nullptr ? indicator->GetBoundClass() : nullptr;
            if (bound != nullptr && bound->Text() != nullptr && std::string(bound->Text()) == "Voyage")
                return indicator;
        }
        return nullptr;
    }
    std::vector<int> LoggedEvents() const {
        std::vector<int> types;
        TLogBook::TEventsIterator events(*g_logBook);
        for (TLogEvent* event = events.current(); event != nullptr; event = events.next())
            types.push_back(event->type);
        return types;
    }
    std::vector<std::string> Received() {
        g_autoPilot->Flush();
        return AutopilotLines(m_master);
    }

    int m_master = -1, m_slave = -1;
};

} // namespace

TEST_F(VoyageRoadTest, FromTheVoyageKeyThroughTheDialogAndThePickToTheAutopilotTheAlarmsAndTheEnd) {
    InstallAutopilot();
    MakeRoute("Trip");
    TECSDesktop& d = OpenUnderWay();
    ASSERT_TRUE(d.HasFix());
    ASSERT_TRUE(desktop->GetKeyboard()->IsButtonEnabled(TVirtKeyboard::VoyageId));

    // "Voyage": the start voyage dialog docks with the completed route offered.
    const HWND dialog = OpenStartVoyage();
    ASSERT_NE(dialog, nullptr) << "the start voyage dialog is open";
    ASSERT_EQ(::SendDlgItemMessage(dialog, TStartVoyageDlg::RoutesId, CB_GETCOUNT, 0, 0), 1);
    ChooseRoute(dialog, "Trip");
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::StartWayPointId), "1  Buoy") << "located from the own vessel";
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::LastWayPointId), "3  Pier");
    TMapWindow* map = d.GetFirstMapWindow();
    ASSERT_TRUE(map->RouteContexts.Find("Trip")) << "the route is shown for the choice";

    // The start way point picked on the chart, zoomed out to see the whole route: into the field,
    // a click on "Cape" marks it, the second takes it.
    // Settled first: the front index only alternates, so a second frame (the docked dialog
    // narrows the map) can bring it back to where it started, and a frame still pending would
    // change it under the zoom's wait.
    ASSERT_TRUE(MapSettled()) << "the chart frames shown";
    const int front = map->FrontIndex;
    map->SetScale(150000);
    ASSERT_TRUE(PumpUntil([&] { return map->FrontIndex != front; })) << "the zoomed-out frame";
    ::SetFocus(::GetDlgItem(dialog, TStartVoyageDlg::StartWayPointId));
    windows.PumpUntilIdle();
    ASSERT_TRUE(MapSettled());
    TRouteHandle* trip = g_routeDb->FindHandle("Trip");
    ASSERT_NE(trip, nullptr);
    TRoute& route = *trip->route;
    const POINT cape = OnScreen(route.WayPointAt(1)->m_position);
    ASSERT_TRUE(map->GetWindowRect().Contains(TPoint(cape.x, cape.y))) << "Cape is on the chart";
    ClickAt(cape);
    ClickAt(cape);
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::StartWayPointId), "2  Cape");
    ::SetDlgItemText(dialog, TStartVoyageDlg::RemarkId, "Out to the pier");

    // OK: the voyage runs with its monitoring window and a logbook that recorded the start.
    ClickAt([&] {
        RECT rect{};
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }());
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr) << "the voyage started";
    TVoyagePlan& plan = *g_routeDb->GetVoyage();
    EXPECT_EQ(plan.m_route, &route);
    EXPECT_EQ(plan.m_remark, "Out to the pier");
    TLeg* leg = nullptr;
    EXPECT_EQ(plan.GetNextWayPoint(leg), route.WayPointAt(1));
    EXPECT_EQ(DialogWith(d.GetHandle(), {TStartVoyageDlg::RoutesId, TStartVoyageDlg::RemarkId}), nullptr)
        << "the dialog went";
    ASSERT_NE(g_navRMWin, nullptr);
    EXPECT_TRUE(::IsWindowVisible(g_navRMWin->GetHandle()));
    EXPECT_TRUE(g_autoPilot->IsVoyageActive());
    ASSERT_NE(g_logBook, nullptr);
    EXPECT_TRUE(g_logBook->IsLogRunning());
    EXPECT_EQ(g_logBook->RouteName(), "Trip");
    EXPECT_EQ(g_logBook->remark, "Out to the pier");
    const std::vector<int> logged = LoggedEvents();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), kLogStart) << "the oldest event is the start";
    EXPECT_EQ(KeyText(TVirtKeyboard::VoyageId), "End voyage");

    // "Autopilot", then its Start: the port opens and nothing is written before the next step.
    PressKey(TVirtKeyboard::AutopilotId);
    const HWND pilotDialog = DialogWith(d.GetHandle(), {TAutoPilotDlg::StartId, TAutoPilotDlg::PortId});
    ASSERT_NE(pilotDialog, nullptr) << "the autopilot dialog is open";
    for (int id : {int(TAutoPilotDlg::StartId), int(TAutoPilotDlg::SaveId), int(IDOK), int(IDCANCEL)}) {
        const HWND button = ::GetDlgItem(pilotDialog, id);
        RECT rect{};
        ::GetWindowRect(button, &rect);
        EXPECT_EQ(::WindowFromPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}), button)
            << "button " << id << " can be pressed on the screen";
    }
    Click(::GetDlgItem(pilotDialog, TAutoPilotDlg::StartId));
    ASSERT_TRUE(g_autoPilot->IsRunning()) << "boxes: " << (boxes.empty() ? "" : boxes.back().text);
    EXPECT_STREQ(g_autoPilot->GetComName(), kPort);
    EXPECT_TRUE(Received().empty());

    // On the first leg, on its track: the remaining route from "Cape", then the steering.
    SailTo(2.0);
    const std::vector<std::string> sent = Received();
    ASSERT_GE(sent.size(), 4u) << "route, two way points and the steering";
    EXPECT_EQ(sent[0], "INRTE,1,1,w,Trip,WP2,WP3");
    EXPECT_EQ(Fields(sent[1]).back(), "WP2");
    EXPECT_EQ(Fields(sent[2]).back(), "WP3");
    const auto apbs = Only(sent, "INAPB");
    ASSERT_EQ(apbs.size(), 1u);
    const std::vector<std::string> apb = Fields(apbs[0]);
    ASSERT_EQ(apb.size(), 15u) << apbs[0];
    const RouteGeo::Vector legVector = RouteGeo::Inverse(route.WayPointAt(0)->m_position, route.WayPointAt(1)->m_position);
    const RouteGeo::Vector toCape = RouteGeo::Inverse(DemoPosition(2.0), route.WayPointAt(1)->m_position);
    EXPECT_EQ(apb[1], "A");
    EXPECT_EQ(apb[2], "A");
    EXPECT_NEAR(std::atof(apb[3].c_str()), 0.0, 0.002) << "on the track";
    EXPECT_EQ(apb[5], "N");
    EXPECT_EQ(apb[7], "V") << "the perpendicular through Cape lies ahead";
    EXPECT_NEAR(std::atof(apb[8].c_str()), legVector.courseRad * kDegPerRad, 0.001) << "the leg's course";
    EXPECT_EQ(apb[9], "T");
    EXPECT_EQ(apb[10], "WP2");
    EXPECT_NEAR(std::atof(apb[11].c_str()), toCape.courseRad * kDegPerRad, 0.001) << "the bearing to Cape";
    EXPECT_EQ(apb[12], "T");
    EXPECT_NEAR(std::atof(apb[13].c_str()), 90.0, 1.0) << "the heading to steer";
    EXPECT_EQ(apb[14], "T");
    TMessageServer::TIndicator* alarms = VoyageIndicator();
    ASSERT_NE(alarms, nullptr) << "the voyage alarms have their indicator";
    EXPECT_EQ(alarms->GetLevel(), TMessageServer::TIndicator::kIdle) << "nothing to tell yet";

    // A mile north of the leg, beyond its channel: off track, to the left, and the alarm.
    SailTo(2.5, 1.0);
    const auto offTrack = Only(Received(), "INAPB");
    ASSERT_EQ(offTrack.size(), 1u);
    const std::vector<std::string> off = Fields(offTrack[0]);
    EXPECT_NEAR(std::atof(off[3].c_str()), 1.0, 0.02) << offTrack[0];
    EXPECT_EQ(off[4], "R") << "left of the track: steer right";
    EXPECT_TRUE(PumpUntil([&] { return alarms->Label() == "ExDev"; })) << alarms->Label();
    EXPECT_EQ(alarms->GetLevel(), 0) << "an alarm";

    // Back on the track just short of Cape: the way point is approached.
    SailTo(2.95);
    EXPECT_TRUE(PumpUntil([&] { return alarms->Label() == "WPApp"; })) << alarms->Label();
    const auto approached = Only(Received(), "INAPB");
    ASSERT_EQ(approached.size(), 1u);
    EXPECT_EQ(Fields(approached[0])[10], "WP2") << "still steering for Cape";

    // Past Cape on the last leg: the autopilot steers for "Pier" along that leg.
    SailTo(3.5);
    const auto lastLeg = Only(Received(), "INAPB");
    ASSERT_EQ(lastLeg.size(), 1u);
    const std::vector<std::string> toPier = Fields(lastLeg[0]);
    EXPECT_EQ(toPier[10], "WP3") << lastLeg[0];
    EXPECT_EQ(toPier[6], "A") << "the switch to the new leg is told once";
    EXPECT_NEAR(std::atof(toPier[8].c_str()),
                RouteGeo::Inverse(route.WayPointAt(1)->m_position, route.WayPointAt(2)->m_position).courseRad *
                    kDegPerRad,
                0.001);

    ASSERT_TRUE(MapSettled());
    windows.PumpUntilIdle();
    EXPECT_TRUE(windows.Screenshot(Artefact("voyage-desktop.png")));

    // "Voyage" again, answered Yes: the voyage, its window, the output and the log end.
    boxes.clear();
    PressKey(TVirtKeyboard::VoyageId);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Do you want to finish voyage Trip?");
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_FALSE(g_autoPilot->IsVoyageActive());
    EXPECT_FALSE(g_autoPilot->IsRunning());
    EXPECT_EQ(DialogWith(d.GetHandle(), {TAutoPilotDlg::StartId, TAutoPilotDlg::PortId}), nullptr)
        << "the autopilot dialog closed with the voyage";
    EXPECT_EQ(g_logBook, nullptr);
    EXPECT_EQ(KeyText(TVirtKeyboard::VoyageId), "Voyage");
    SailTo(3.5);
    EXPECT_TRUE(AutopilotLines(m_master).empty()) << "nothing after the end";
}

// "Voyage" pressed again while the dialog is open is the dialog's OK, with its refusal: a plan
// without a next way point (the own vessel lost, so that no start could be located) starts
// nothing and the dialog stays with its choices. A route whose plan cannot be made is not left
// shown as chosen, where OK would start a voyage without it.
TEST_F(VoyageRoadTest, TheVoyageKeyWhileTheDialogIsOpenIsItsOk) {
    MakeRoute("Trip");
    TECSDesktop& d = OpenUnderWay();
    const HWND dialog = OpenStartVoyage();
    ASSERT_NE(dialog, nullptr);
    SetVessel({.lost = OV_POSITION});
    ChooseRoute(dialog, "Trip");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Data about own vessel are lost");
    EXPECT_EQ(::SendDlgItemMessage(dialog, TStartVoyageDlg::RoutesId, CB_GETCURSEL, 0, 0), CB_ERR)
        << "no route shown as chosen";

    // Chosen with the fix, then the order changed without it: no start way point.
    SetVessel({.position = DemoPosition(), .courseRad = RouteGeo::kPi / 2, .speedKn = 10.0});
    ChooseRoute(dialog, "Trip");
    ASSERT_EQ(ItemText(dialog, TStartVoyageDlg::StartWayPointId), "1  Buoy");
    SetVessel({.lost = OV_POSITION});
    ::CheckRadioButton(dialog, TStartVoyageDlg::DirectId, TStartVoyageDlg::IndirectId, TStartVoyageDlg::IndirectId);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(TStartVoyageDlg::IndirectId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, TStartVoyageDlg::IndirectId)));
    windows.PumpUntilIdle();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Data about own vessel are lost");

    boxes.clear();
    PressKey(TVirtKeyboard::VoyageId);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Start voyage");
    EXPECT_EQ(boxes[0].text, "Choose the start way point of the voyage");
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_EQ(g_logBook, nullptr) << "no log either";
    EXPECT_EQ(DialogWith(d.GetHandle(), {TStartVoyageDlg::RoutesId, TStartVoyageDlg::RemarkId}), dialog);

    // A typed start way point, and the key starts the voyage from it.
    ::SetFocus(::GetDlgItem(dialog, TStartVoyageDlg::StartWayPointId));
    ::SetDlgItemText(dialog, TStartVoyageDlg::StartWayPointId, "2");
    boxes.clear();
    PressKey(TVirtKeyboard::VoyageId);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);
    TLeg* leg = nullptr;
    ASSERT_NE(g_routeDb->GetVoyage()->GetNextWayPoint(leg), nullptr);
    EXPECT_EQ(g_routeDb->GetVoyage()->GetNextWayPoint(leg)->m_name, "Cape");
    EXPECT_TRUE(g_routeDb->GetVoyage()->IsReversed());
    EXPECT_NE(g_navRMWin, nullptr);
    EXPECT_EQ(KeyText(TVirtKeyboard::VoyageId), "End voyage");
}

// Started with the start located from the own vessel and sailed to its last way point, the
// voyage ends by itself as "Voyage" would end it.
TEST_F(VoyageRoadTest, TheVoyageEndsAtTheLastWayPoint) {
    MakeRoute("Trip");
    OpenUnderWay();
    const HWND dialog = OpenStartVoyage();
    ASSERT_NE(dialog, nullptr);
    ChooseRoute(dialog, "Trip");
    Click(::GetDlgItem(dialog, IDOK));
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);
    TLogBook* log = g_logBook;
    ASSERT_NE(log, nullptr);

    std::vector<std::string> captions;
    for (double east = 0.5; east <= 6.0 && g_routeDb->GetVoyage() != nullptr; east += 0.25) {
        SailTo(east);
        if (g_navRMWin != nullptr)
            captions.push_back(g_navRMWin->TextGadget(TNavRMWin::CaptionId)->GetValue());
    }
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr) << "ended at Pier";
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_FALSE(g_autoPilot->IsVoyageActive());
    EXPECT_EQ(g_logBook, nullptr) << "the log finished";
    EXPECT_EQ(KeyText(TVirtKeyboard::VoyageId), "Voyage");
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Trip, WP 1");
    EXPECT_EQ(captions.back(), "Trip, WP 3");
}

// The voyage file cannot be written (a directory stands in its place): the failure is shown with
// its reason, no voyage is left half-started without its monitoring window and logbook, and the
// dialog stays open with the mariner's choices, so that OK starts the voyage once the way is clear.
TEST_F(VoyageRoadTest, AVoyageWhoseFileCannotBeWrittenKeepsTheDialogForAnotherTry) {
    MakeRoute("Trip");
    std::filesystem::create_directories(workspace.Dir() / "routes/VOYAGE");
    answers = {IDNO}; // the directory looks like a stored voyage: not restored
    TECSDesktop& d = OpenUnderWay();
    const HWND dialog = OpenStartVoyage();
    ASSERT_NE(dialog, nullptr);
    ChooseRoute(dialog, "Trip");
    ::CheckRadioButton(dialog, TStartVoyageDlg::DirectId, TStartVoyageDlg::IndirectId, TStartVoyageDlg::IndirectId);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(TStartVoyageDlg::IndirectId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, TStartVoyageDlg::IndirectId)));
    ::SetDlgItemText(dialog, TStartVoyageDlg::RemarkId, "pilot aboard");
    windows.PumpUntilIdle();
    const std::string start = ItemText(dialog, TStartVoyageDlg::StartWayPointId);
    boxes.clear();
    Click(::GetDlgItem(dialog, IDOK));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Start voyage");
    EXPECT_EQ(boxes[0].text.rfind("Can't start the voyage\nReason: Voyage writing error", 0), 0u) << boxes[0].text;
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_FALSE(g_autoPilot->IsVoyageActive());
    EXPECT_EQ(g_logBook, nullptr);
    EXPECT_EQ(KeyText(TVirtKeyboard::VoyageId), "Voyage");
    ASSERT_EQ(DialogWith(d.GetHandle(), {TStartVoyageDlg::RoutesId, TStartVoyageDlg::RemarkId}), dialog);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_NE(::SendDlgItemMessage(dialog, TStartVoyageDlg::RoutesId, CB_GETCURSEL, 0, 0), CB_ERR)
        << "the route still chosen";
    EXPECT_EQ(::IsDlgButtonChecked(dialog, TStartVoyageDlg::IndirectId), BST_CHECKED);
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::StartWayPointId), start);
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::RemarkId), "pilot aboard");

    // With the way clear, OK on the same dialog starts the voyage it was given.
    std::filesystem::remove(workspace.Dir() / "routes/VOYAGE");
    boxes.clear();
    Click(::GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);
    EXPECT_TRUE(g_routeDb->GetVoyage()->IsReversed());
    EXPECT_EQ(g_routeDb->GetVoyage()->m_remark, "pilot aboard");
    EXPECT_NE(g_navRMWin, nullptr);
    EXPECT_NE(g_logBook, nullptr);
    EXPECT_TRUE(g_routeDb->IsVoyageStored());
    EXPECT_FALSE(::IsWindow(dialog));
}

// A start way point the route does not have, typed and confirmed with OK as the mariner does: the
// voyage used to start from the way point the dialog had before (the route's first, long passed)
// and to end at once at the route's end. OK now starts nothing and says why; the dialog keeps
// every choice, and the mended field starts the voyage from it.
TEST_F(VoyageRoadTest, AStartWayPointTheRouteHasNotKeepsTheDialogAndSaysWhy) {
    MakeRoute("Trip");
    TECSDesktop& d = OpenUnderWay();
    const HWND dialog = OpenStartVoyage();
    ASSERT_NE(dialog, nullptr);
    ChooseRoute(dialog, "Trip");
    ::SetDlgItemText(dialog, TStartVoyageDlg::RemarkId, "pilot aboard");
    TypeInto(dialog, TStartVoyageDlg::StartWayPointId, "9");
    ASSERT_EQ(ItemText(dialog, TStartVoyageDlg::StartWayPointId), "9");
    boxes.clear();
    Click(::GetDlgItem(dialog, IDOK));
    ASSERT_EQ(boxes.size(), 1u) << "OK's box alone: the field leaves its text to OK";
    EXPECT_EQ(boxes[0].caption, "Start voyage");
    EXPECT_EQ(boxes[0].text, "Can't start the voyage\nReason: Way point not found\n"
                             "Start WP \"9\": the route has 3 way points (1 to 3) and none of that name");
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_FALSE(g_routeDb->IsVoyageStored());
    EXPECT_EQ(g_navRMWin, nullptr);
    EXPECT_FALSE(g_autoPilot->IsVoyageActive());
    EXPECT_EQ(g_logBook, nullptr) << "no voyage logged as started";
    EXPECT_EQ(KeyText(TVirtKeyboard::VoyageId), "Voyage");
    ASSERT_EQ(DialogWith(d.GetHandle(), {TStartVoyageDlg::RoutesId, TStartVoyageDlg::RemarkId}), dialog);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_NE(::SendDlgItemMessage(dialog, TStartVoyageDlg::RoutesId, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::StartWayPointId), "9");
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::LastWayPointId), "3  Pier");
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::RemarkId), "pilot aboard");

    // The own vessel goes on: the dialog's refreshes start nothing either.
    SailTo(0.5);
    EXPECT_EQ(g_routeDb->GetVoyage(), nullptr);
    EXPECT_EQ(ItemText(dialog, TStartVoyageDlg::StartWayPointId), "9");

    // The field mended: OK starts the voyage from the way point typed.
    TypeInto(dialog, TStartVoyageDlg::StartWayPointId, "2");
    boxes.clear();
    Click(::GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(g_routeDb->GetVoyage(), nullptr);
    TLeg* leg = nullptr;
    ASSERT_NE(g_routeDb->GetVoyage()->GetNextWayPoint(leg), nullptr);
    EXPECT_EQ(g_routeDb->GetVoyage()->GetNextWayPoint(leg)->m_name, "Cape");
    EXPECT_EQ(g_routeDb->GetVoyage()->m_remark, "pilot aboard");
    EXPECT_NE(g_navRMWin, nullptr);
    EXPECT_NE(g_logBook, nullptr);
    EXPECT_FALSE(::IsWindow(dialog));
}
