// Route editing on the chart as the user does it: a map window over the Annapolis harbour cell
// (US5MD1MC, imported from ../shared/data/s57) at 1:12,000 on the top of a headless screen, a
// docking layout beneath it for the dialogs of the route objects, the program's resources, the
// route presentation and database with a route of four way points, and message boxes answered
// and recorded. Commands are chosen as the popup menu sends them (WM_COMMAND to the map's
// caption with the object active); the rest is injected mouse and keys.
#pragma once

#include "engine/chart/Pv50Db.h"
#include "platform/display/Inject.h"
#include "platform/win32/dialogs/MessageBox.h"
#include "src/ZevResources.h"
#include "src/framework/PVLayout.h"
#include "src/framework/Sprite.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RouteObjectUI.h"
#include "src/rps/WayPointPropertiesDlg.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/rps/RouteFixtures.h"
#include "tests/src/zev/ChartPresentation.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include "platform/owl/FrameWindow.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class RouteEditingFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 1024, kHeight = 768;
    static constexpr int kMapHeight = 480;

    void SetUp() override {
        m_chart = std::make_unique<TChartPresentation>(kWidth, kHeight);
        ASSERT_NE(m_chart->Dictionary(), nullptr);
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            return;
        auto db = TPv50Db::Create(*m_chart->Dictionary(), charts.Root, 0);
        ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
        m_db = db.ReleaseValue();
        InstallZevResources();
        m_routes = std::make_unique<RouteDrawingFixture::TRouteWorld>();
        UseRoute("Annapolis");
        ASSERT_NE(m_handle, nullptr);

        m_layout = new TPVLayout(nullptr, 0, 0, 3);
        m_frame = std::make_unique<TFrameWindow>(nullptr, "Desktop", m_layout);
        m_frame->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        m_frame->Attr.X = m_frame->Attr.Y = 0;
        m_frame->Attr.W = kWidth;
        m_frame->Attr.H = kHeight;
        m_frame->Create();
        m_font = std::make_unique<TFont>("Arial", -13);
        SetRouteEditDock({m_layout, m_font.get()});

        const GeoPoint centre = RouteDrawingFixture::Deg(38.9625, -76.4625);
        m_window = std::make_unique<TMapWindow>(nullptr, 12000ul, &centre, m_db.get());
        m_window->Attr.Style = WS_POPUP | WS_VISIBLE;
        // Over the layout, whose dialogs activate it.
        m_window->Attr.ExStyle |= WS_EX_TOPMOST;
        m_window->Attr.W = kWidth;
        m_window->Attr.H = kMapHeight;
        m_window->Create();
        EXPECT_TRUE(PumpUntil([&] { return m_window->FrontIndex == 1; })) << "the first chart frame";
        SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box);
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook({});
        m_window.reset();
        SetRouteEditDock({});
        m_frame.reset();
        TSpriteStack::ReleaseAllCachedDCs();
        ReleaseRoute();
        m_routes.reset();
        m_db.reset();
        m_chart.reset();
    }
    bool Available() const { return m_db != nullptr; }

    // A new route of that name through the harbour's four way points, held by the test.
    void UseRoute(const char* name) {
        ReleaseRoute();
        using RouteDrawingFixture::Deg;
        m_routes->WriteRoute(name,
                             {Deg(38.9690, -76.4735), Deg(38.9655, -76.4660), Deg(38.9590, -76.4620),
                              Deg(38.9550, -76.4520)},
                             60, {"Severn", "Horn Point", "Tolly", "Bay"});
        m_name = name;
        m_handle = m_routes->Db().GetRoute(name);
    }
    void ReleaseRoute() {
        if (m_handle != nullptr)
            m_routes->Db().ReleaseRoute(m_name.c_str());
        m_handle = nullptr;
    }

    TRoute& Route() const { return *m_handle->route; }
    TWayPoint* WayPoint(int index) const { return Route().WayPointAt(index); }
    TMapCaption& Caption() const { return *m_window->Caption; }
    TRouteObjectUI* Active() const { return dynamic_cast<TRouteObjectUI*>(Caption().GetActiveUIObj()); }

    // The route shown for editing (drawn in XOR, state 0) or for viewing, and the window idle.
    void Show(bool editing) {
        Route().m_state = editing ? TRoute::StateEditing : TRoute::StateCompleted;
        m_chartOnly = Front();
        m_window->ShowRoute(m_name.c_str(), TRouteContext(m_name.c_str(), editing));
        ASSERT_TRUE(Settle());
    }
    // Every leg marked checked safe at 1:12,000, to see which edits forget it.
    void MarkLegsSafe() {
        for (TLeg* leg : Route().Legs()) {
            leg->m_checkStatus = LegCheckSafe;
            leg->m_checkedScale = 12000;
        }
    }

    // The route taken off the window.
    void Hide() {
        m_window->HideRoute(m_name.c_str());
        ASSERT_TRUE(Settle());
    }

    // The object made active with a command, as a choice from its popup menu does.
    void Choose(TPvUIObj* object, UINT command) {
        Caption().SetActiveUIObj(object, -1);
        ::SendMessage(Caption().GetHandle(), WM_COMMAND, command, 0);
        m_system.PumpUntilIdle();
    }
    TWayPointPropertiesDlg* Properties() const {
        TRouteObjectUI* active = Active();
        return active && active->Properties() ? active->Properties()->GetHostedDialog() : nullptr;
    }
    HWND Item(TWindow& dialog, int id) const { return ::GetDlgItem(dialog.GetHandle(), id); }
    void ClickItem(TWindow& dialog, int id) {
        RECT rect{};
        ::GetWindowRect(Item(dialog, id), &rect);
        m_system.Advance(1000);
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        m_system.PumpUntilIdle();
    }
    void TypeInto(TWindow& dialog, int id, const std::string& text) {
        ::SetFocus(Item(dialog, id));
        Inject::KeyPress(VK_END);
        for (int i = 0; i < 40; ++i)
            Inject::KeyPress(VK_BACK);
        Inject::Text(text);
        m_system.PumpUntilIdle();
    }

    // Screen pixel of a geographic point on the map window, and back.
    POINT ScreenOf(const GeoPoint& geo) const {
        const POINT device = m_window->GeoToWindow(geo);
        const TRect client = m_window->GetClientRect();
        POINT screen{(client.left + client.right + 1) / 2 + device.x, (client.top + client.bottom + 1) / 2 - device.y};
        ::ClientToScreen(m_window->GetHandle(), &screen);
        return screen;
    }
    GeoPoint GeoOf(POINT screen) const {
        ::ScreenToClient(m_window->GetHandle(), &screen);
        GeoPoint geo{};
        EXPECT_TRUE(m_window->ClientToGeo(screen, geo));
        return geo;
    }
    void ClickMapAt(POINT screen) {
        m_system.Advance(1000); // not a double click with the one before
        Inject::MouseMove(screen.x, screen.y);
        m_system.PumpUntilIdle();
        Inject::Click(screen.x, screen.y);
        m_system.PumpUntilIdle();
    }

    // A right click at the point with the keys that work the popup menu.
    void RightClickAt(POINT screen, std::initializer_list<int> keys) {
        m_system.Advance(1000); // not a double click with the one before
        Inject::MouseMove(screen.x, screen.y);
        m_system.PumpUntilIdle();
        Inject::Click(screen.x, screen.y, MouseButton::Right);
        for (int key : keys)
            Inject::KeyPress(key);
        m_system.PumpUntilIdle();
    }

    bool PumpUntil(const std::function<bool()>& cond) { return m_system.PumpUntil(cond); }
    // The painter idle and its last frame on the screen.
    bool Settle() {
        return PumpUntil([&] {
            return !(m_window->Painter->Flags.load() & MapFrameFlags::ViewChanged) && !m_window->Painter->FramePending();
        });
    }
    // A new frame of the same view, drawn from the model as it is now.
    bool FreshFrame() {
        const int front = m_window->FrontIndex;
        m_window->Painter->Abort();
        m_window->Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
        m_window->Painter->Invalidate(false);
        return PumpUntil([&] { return m_window->FrontIndex != front; }) && Settle();
    }
    std::vector<std::uint8_t> Front() const {
        std::vector<std::uint8_t> pixels(kWidth * kHeight);
        GetBitmapBits(m_window->FrontBuffer(), static_cast<LONG>(pixels.size()), pixels.data());
        return pixels;
    }
    // The items of a menu, separators as "---".
    static std::string MenuItems(TMenu& menu) {
        std::string items;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            char text[64] = {};
            menu.GetMenuString(static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            items += std::string(i ? " | " : "") + (text[0] ? text : "---");
        }
        return items;
    }
    // The pixels of the map window's client area in a frame buffer.
    static std::vector<std::uint8_t> MapPixels(const std::vector<std::uint8_t>& buffer) {
        return {buffer.begin(), buffer.begin() + kWidth * kMapHeight};
    }
    void Keep(const char* name) {
        std::filesystem::create_directories("build/artefacts");
        EXPECT_TRUE(m_system.Screenshot(std::string("build/artefacts/") + name));
    }

    TestWindowSystem m_system{kWidth, kHeight};
    std::unique_ptr<TChartPresentation> m_chart;
    std::unique_ptr<TPv50Db> m_db;
    std::unique_ptr<RouteDrawingFixture::TRouteWorld> m_routes;
    TRouteHandle* m_handle = nullptr;
    std::string m_name;
    TPVLayout* m_layout = nullptr; // the frame's client
    std::unique_ptr<TFrameWindow> m_frame;
    std::unique_ptr<TFont> m_font;
    std::unique_ptr<TMapWindow> m_window;
    std::vector<MessageBoxRecord> boxes;
    std::vector<std::uint8_t> m_chartOnly; // the front buffer before the route was shown
};

#define REQUIRE_HARBOUR()                                                                                    \
    if (!Available())                                                                                        \
    ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent"
