// What the desktop installs for the route model, the logbook and the route dialogs while it is
// up: the route table refreshed by a route edit, the logbook's boxes and stop sound, the main
// map's view; and nothing left of them once it is gone.
#include "src/AppGlobals.h"
#include "src/framework/PVLayout.h"
#include "src/log/LogBookHost.h"
#include "src/rps/PVRouteGrid.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDialogsHost.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WayPoint.h"
#include "src/zev/MapWindow.h"
#include "tests/src/app/NavigationFixture.h"
#include "tests/src/rps/RouteFixtures.h"

#include "platform/win32/sound/Sound.h"

#include <cmath>

namespace {

class DesktopWiringTest : public NavigationFixture {
protected:
    TRouteTableDialog* OpenTable() const {
        for (auto* link = desktop->GetLayout()->GetZones(pvSideBottom).Head(); link != nullptr; link = link->next)
            if (auto* table = dynamic_cast<TRouteTableDialog*>(link->item))
                return table;
        return nullptr;
    }
    static void AppendWayPoint(const char* name, double east) {
        TRouteHandle* handle = g_routeDb->GetRoute(name);
        handle->route->AppendWayPoint(new TWayPoint(DemoPosition(east), 0, ""), &RouteFixtures::Template(), nullptr,
                                      true);
        g_routeDb->ReleaseRoute(name);
    }
};

} // namespace

TEST_F(DesktopWiringTest, TheDesktopsHostsServeWhileItIsUpAndAreGoneAfter) {
    ASSERT_NE(g_routeDb, nullptr);
    TRouteHandle* handle = g_routeDb->CreateRoute("Trip");
    ASSERT_NE(handle, nullptr);
    g_routeDb->ReleaseRoute("Trip");
    for (double east : {1.0, 2.0})
        AppendWayPoint("Trip", east);
    ASSERT_TRUE(g_routeDb->SaveRoute("Trip"));

    TECSDesktop& d = OpenDesktop();
    ASSERT_NE(RouteDialogsHost(), nullptr);
    ASSERT_NE(LogBookHost(), nullptr);

    // A route edit refreshes the open route table that shows it.
    d.ToggleRouteTable("Trip");
    TRouteTableDialog* table = OpenTable();
    ASSERT_NE(table, nullptr);
    const int rows = table->GetHostedDialog()->Grid().GetItemCount();
    AppendWayPoint("Trip", 3.0);
    EXPECT_EQ(table->GetHostedDialog()->Grid().GetItemCount(), rows + 1);
    d.SendMessage(WM_COMMAND, 1054, 0); // the table's notification closes it
    EXPECT_EQ(OpenTable(), nullptr);

    // The logbook's failures are real boxes with the stop sound.
    ClearRecordedSounds();
    LogBookHost()->BeepStop();
    LogBookHost()->ShowMessage("Can't log this event", "Logbook", true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Logbook");
    EXPECT_EQ(boxes[0].text, "Can't log this event");
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    const std::vector<SoundRecord> sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].beepType, static_cast<UINT>(MB_ICONSTOP));

    // The logbook records the main map's view; the route dialogs see the main map.
    GeoPoint centre{};
    std::int32_t scale = 0, level = 0;
    EXPECT_TRUE(LogBookHost()->GetMainMapView(centre, scale, level));
    // The map's own view, whatever scale its follow mode has chosen by now.
    EXPECT_EQ(scale, static_cast<std::int32_t>(std::lround(d.GetFirstMapWindow()->Scale)));
    EXPECT_EQ(centre, d.GetFirstMapWindow()->Centre);
    EXPECT_TRUE(RouteDialogsHost()->HasMainMap());

    // A plan reads the own vessel and the autopilot's ship constant.
    ASSERT_NE(TVoyagePlan::GetFixSource(), nullptr);
    SetVessel({});
    EXPECT_TRUE(TVoyagePlan::GetFixSource()->CurrentFix().positionValid);
    ASSERT_NE(TVoyagePlan::GetSteering(), nullptr);
    EXPECT_EQ(TVoyagePlan::GetSteering()->GetShipConstant(), g_autoPilot->GetShipConstant());

    d.ToggleRouteTable("Trip");
    ASSERT_NE(OpenTable(), nullptr);
    CloseDesktop();
    EXPECT_EQ(RouteDialogsHost(), nullptr);
    EXPECT_EQ(LogBookHost(), nullptr);
    AppendWayPoint("Trip", 4.0); // no table to refresh: AddressSanitizer sees none used after it went
    application.reset();
    EXPECT_EQ(TVoyagePlan::GetFixSource(), nullptr);
    EXPECT_EQ(TVoyagePlan::GetSteering(), nullptr);
}
