// The main map's caption on the desktop: its lamps come from the desktop, Maximize spreads the
// map over the whole layout and back, and the route commands edit, save and show routes with
// their failures in boxes.
#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/Static.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteText.h"
#include "src/rps/RouteUI.h"
#include "src/zev/ChartCatalog.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/app/DesktopFixture.h"

#include <gtest/gtest.h>

namespace {

class MapCaptionDesktopTest : public DesktopFixture {
protected:
    // Runs anew for each test, so a maximized map, a changed mode or a route under edit does not
    // carry over through the fixture.
    MapCaptionDesktopTest() { OpenDesktop(); }
    // The pointer is followed without a check, here and through Caption, so a desktop with no map
    // window must be caught by an assertion first.
    TMapWindow& Map() { return *desktop->GetFirstMapWindow(); }
    TMapCaption& Caption() { return *Map().Caption; }
    void Button(int id) {
        // Sends the caption the notice that a clicked button gives its parent, with no mouse or
        // focus involved, then lets the messages that follow run out before the caller looks.
        Caption().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                              reinterpret_cast<LPARAM>(Caption().GetDlgItem(id)));
        windows.PumpUntilIdle();
    }
    // Buttons and static controls answer different messages for their picture, hence the two
    // helpers. The tests compare bitmap handles, not pixels.
    HBITMAP ButtonPicture(int id) {
        return reinterpret_cast<HBITMAP>(SendMessage(Caption().GetDlgItem(id), BM_GETIMAGE, IMAGE_BITMAP, 0));
    }
    HBITMAP LampPicture(int id) {
        return reinterpret_cast<HBITMAP>(SendMessage(Caption().GetDlgItem(id), STM_GETIMAGE, IMAGE_BITMAP, 0));
    }
};

TEST_F(MapCaptionDesktopTest, TheLampsShowTheDesktopsPictures) {
    ASSERT_NE(desktop->GetFirstMapWindow(), nullptr);
    // Indexed by the caption's lamp constants, so the same number picks the state and its picture.
    const auto lamps = desktop->GetLampBitmaps();
    EXPECT_EQ(LampPicture(TMapCaption::kScaleLampId), lamps[Caption().ScaleLampIndex]);
    EXPECT_NE(Caption().ScaleLampIndex, TMapCaption::LampGrey) << "set to the scale state at set-up";
    Caption().SetScaleLamp(TMapCaption::LampRed);
    EXPECT_EQ(LampPicture(TMapCaption::kScaleLampId), lamps[TMapCaption::LampRed]);
    Caption().SetModeLamp(TMapCaption::LampYellow);
    EXPECT_EQ(LampPicture(TMapCaption::kModeLampId), lamps[TMapCaption::LampYellow]);
}

TEST_F(MapCaptionDesktopTest, MaximizeSpreadsTheMapOverTheLayoutAndRestoreGivesItBack) {
    ASSERT_NE(desktop->GetFirstMapWindow(), nullptr);
    const TRect before = Map().GetWindowRect();
    const TRect layout = desktop->GetLayout()->GetWindowRect();
    // Kept from before the first press, because the one button serves both ways and its picture is
    // what tells them apart.
    const HBITMAP maximizePicture = ButtonPicture(TMapCaption::kMaximizeId);
    ASSERT_NE(maximizePicture, nullptr);

    Button(TMapCaption::kMaximizeId);
    EXPECT_TRUE(Caption().Maximized);
    EXPECT_EQ(Map().GetWindowRect(), layout);
    // The map now covers the layout, so the controls zone has to be hidden, and the second press
    // must bring it back.
    EXPECT_FALSE(IsWindowVisible(desktop->GetControlsZone()->GetHandle()));
    EXPECT_NE(ButtonPicture(TMapCaption::kMaximizeId), maximizePicture) << "the restore picture";
    EXPECT_EQ(Caption().GetWindowRect().right, layout.right) << "the caption stays at the map's top right";

    Button(TMapCaption::kMaximizeId);
    EXPECT_FALSE(Caption().Maximized);
    EXPECT_EQ(Map().GetWindowRect(), before);
    EXPECT_TRUE(IsWindowVisible(desktop->GetControlsZone()->GetHandle()));
    EXPECT_EQ(ButtonPicture(TMapCaption::kMaximizeId), maximizePicture);
}

// Without a vessel to follow nothing else would apply it: the command alone must.
TEST_F(MapCaptionDesktopTest, BestScaleSwitchedOnTakesTheBestChartAtTheCentreAtOnce) {
    ASSERT_NE(desktop->GetFirstMapWindow(), nullptr);
    ASSERT_NE(g_chartCatalog, nullptr);
    // With either bit left on, the scale set next could be replaced before the command is sent.
    Caption().ClearModeBits(MapMode::BestScale | MapMode::Follow);
    Map().SetScaleLevel(3000000, 1);
    windows.PumpUntilIdle();
    // Read after the messages have run, so it is the centre the painter has settled on and the one
    // the catalogue is asked about.
    const GeoPoint centre = Map().Painter->Centre;
    int bestLevel = TChartCatalog::kLevels - 1;
    const TChartCatalog::TEntry* best = g_chartCatalog->FindBestChart(centre, &bestLevel, TChartCatalog::kLevels - 1);
    ASSERT_NE(best, nullptr) << "the demo chart covers the first map's centre";
    // If the best chart already had this scale, the checks below would hold even for a command
    // that did nothing.
    ASSERT_NE(best->Scale, 3000000u);

    TPvUIObj::SetPopupOwner(&Caption());
    Caption().SendMessage(WM_COMMAND, TMapCaption::CmBestScale, 0);
    EXPECT_TRUE(Map().Mode & MapMode::BestScale);
    // No messages are pumped between the command and these checks, so the painter must have its
    // new scale and level by the time SendMessage returns.
    EXPECT_EQ(Map().Painter->Scale, best->Scale);
    EXPECT_EQ(Map().Painter->Level, bestLevel);
    EXPECT_EQ(Map().Painter->Centre, centre) << "at the centre shown";
    // While the best scale is on, the chart decides the scale, and zooming in by hand is switched
    // off.
    EXPECT_FALSE(IsWindowEnabled(Caption().GetDlgItem(TMapCaption::kZoomInId)));
}

TEST_F(MapCaptionDesktopTest, EditingARouteMakesItAndPlansItSavingShowsItFinished) {
    ASSERT_NE(g_routeDb, nullptr);
    Caption().EditRoute("Harbour");
    TRouteHandle* handle = g_routeDb->FindHandle("Harbour");
    ASSERT_NE(handle, nullptr) << "made when there was none";
    EXPECT_EQ(handle->route->m_state, TRoute::StateEditing);
    EXPECT_EQ(Caption().WorkMode, TMapCaption::RoutePlanning);
    const auto context = Map().RouteContexts.Find("Harbour");
    ASSERT_TRUE(context.has_value());
    // The flag is 1 while the route is edited and goes to 0 once ShowRoute has run below.
    EXPECT_EQ(context->Xor, 1);
    auto* routeUI = dynamic_cast<TRouteUI*>(Caption().GetActiveUIObj());
    // The cast gives null when some other object is active, so this also checks that the edit
    // installed a route object.
    ASSERT_NE(routeUI, nullptr);
    EXPECT_EQ(routeUI->Command, TRouteUI::CmAppend);
    // The same object and not a copy, so what is appended on the map lands in the database's
    // route.
    EXPECT_EQ(routeUI->Route(), handle->route);

    // A route without way points cannot be saved; what the route dialog calls stays quiet.
    Caption().SaveRoute("Harbour");
    // Looked up again because the context above is a copy and would not show a change made by the
    // save.
    EXPECT_EQ(Map().RouteContexts.Find("Harbour")->Xor, 1) << "still being edited";

    Caption().ShowRoute("Harbour");
    // Showing works although the save before it failed: the route turns to its detailed form and
    // leaves the editing one.
    EXPECT_EQ(Map().RouteContexts.Find("Harbour")->Detail, 1);
    EXPECT_EQ(Map().RouteContexts.Find("Harbour")->Xor, 0);
    // Covers the failed save too: called directly, it reports nothing in a message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MapCaptionDesktopTest, ARouteThatCannotBeMadeCannotBeEdited) {
    ASSERT_NE(g_routeDb, nullptr);
    // Caught by hand so that the text can be compared as well as the type. An exception of another
    // type is not caught here and fails the test.
    try {
        Caption().EditRoute("");
        ADD_FAILURE() << "nothing thrown";
    } catch (const TRouteFailure& failure) {
        EXPECT_STREQ(failure.what(), "Can't edit this route");
    }
    // The failure must leave nothing half begun: the caption is still in navigation and no route
    // object waits for clicks.
    EXPECT_EQ(Caption().WorkMode, TMapCaption::Navigation);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}

} // namespace
