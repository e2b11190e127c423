// The route objects on a map window: a settled map window (with its own caption as the objects'
// handler) over routes drawn by the route presentation, a desktop-like layout frame behind it
// in which the objects dock their dialogs, the program's resources, message boxes answered and
// recorded (title and text), and a desk that records the voyage calls. Commands reach an object as the menu
// choice does: WM_COMMAND to the caption while the object is the active one.
#pragma once

#include "platform/display/Inject.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/dialogs/MessageBox.h"
#include "src/ZevResources.h"
#include "src/framework/PVLayout.h"
#include "src/rps/RouteEditDrawing.h"
#include "src/rps/RouteObjectsDesk.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/MapCaption.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <memory>
#include <string>
#include <vector>

class TRecordingDesk : public IRouteObjectsDesk {
public:
    void StartVoyage(TVoyagePlan* plan) override {
        calls.push_back("start voyage");
        plans.emplace_back(plan);
    }
    void EndVoyage() override { calls.push_back("end voyage"); }
    void UpdateRouteDialog() override { calls.push_back("route dialog"); }

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<TVoyagePlan>> plans;
};

class RouteObjectsFixture : public MapWindowFixture {
protected:
    static constexpr int kMapHeight = 300; // MapWindowFixture's
    RouteObjectsFixture() {
        InstallZevResources();
        layout = new TPVLayout(nullptr, 0, 0, 3);
        frame = std::make_unique<TFrameWindow>(nullptr, "Desktop", layout);
        frame->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        // Below the map window, which it must not cover when a docked dialog activates it.
        frame->Attr.X = 0;
        frame->Attr.Y = kMapHeight + 10;
        frame->Attr.W = kScreenWidth;
        frame->Attr.H = kScreenHeight - frame->Attr.Y;
        frame->Create();
        SetRouteEditDock({layout, &font});
        SetRouteObjectsDesk(&desk);
        SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box.caption + ": " + box.text);
            return IDOK;
        });
    }
    ~RouteObjectsFixture() override {
        TearDown();
        for (const std::string& name : held)
            routes.Db().ReleaseRoute(name.c_str());
        SetMessageBoxHook({});
        SetRouteObjectsDesk(nullptr);
        SetRouteEditDock({});
        frame.reset();
    }

    // The window settled with its chart, the route loaded (a reference held for the test) and
    // shown, for editing (XOR) or normally.
    TRoute& Show(const char* name, bool editing) {
        if (!m_window)
            MakeAndSettle();
        TRouteHandle* handle = routes.Db().GetRoute(name);
        held.push_back(name);
        m_window->ShowRoute(name, TRouteContext(name, editing));
        EXPECT_TRUE(Settled());
        return *handle->route;
    }
    TMapCaption& Caption() const { return *m_window->Caption; }
    // Makes the object the active one of the caption, without a command.
    template <class TObject> TObject* Activate(TObject* object) {
        Caption().SetActiveUIObj(object, -1);
        return object;
    }
    // The menu choice of a command of the active chain.
    void Choose(int command) {
        ::SendMessage(Caption().GetHandle(), WM_COMMAND, static_cast<WPARAM>(command), 0);
        m_system.PumpUntilIdle();
    }
    // Where a position lies on the screen in the frame shown now (the map's device points have
    // their origin in the window's centre, y up).
    POINT ScreenPoint(const GeoPoint& position) const {
        const POINT device = m_window->GeoToWindow(position);
        const TRect rect = m_window->GetClientRect();
        POINT point{((rect.left + rect.right + 1) >> 1) + device.x, ((rect.top + rect.bottom + 1) >> 1) - device.y};
        ::ClientToScreen(m_window->GetHandle(), &point);
        return point;
    }
    // The position under a screen point in the frame shown now.
    GeoPoint GeoAt(POINT screen) const {
        GeoPoint position{};
        ::ScreenToClient(m_window->GetHandle(), &screen);
        EXPECT_TRUE(m_window->ClientToGeo(screen, position));
        return position;
    }
    // The painter idle with the view the window was last given.
    bool Settled() { return Settled(*m_window); }
    bool Settled(const TMapWindow& window) {
        return PumpUntil([&] {
            return !(window.Painter->Flags.load() & MapFrameFlags::ViewChanged) && !window.Painter->FramePending();
        });
    }
    void ClickAt(const POINT& screen) {
        Inject::Click(screen.x, screen.y);
        m_system.PumpUntilIdle();
    }
    std::vector<std::uint8_t> Front() const {
        std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight);
        GetBitmapBits(m_window->FrontBuffer(), static_cast<LONG>(pixels.size()), pixels.data());
        return pixels;
    }
    bool Xor(const char* name) const {
        const auto context = m_window->RouteContexts.Find(name);
        return context && context->Xor != 0;
    }

    RouteDrawingFixture::TRoutePalette palette;
    RouteDrawingFixture::TRouteWorld routes;
    TPVLayout* layout; // the frame's client, deleted with it
    std::unique_ptr<TFrameWindow> frame;
    TFont font{"Arial", -11};
    TRecordingDesk desk;
    std::vector<std::string> boxes;
    std::vector<std::string> held;
};

// The own vessel resting at a position, for plans located from it.
class TFixAt : public IVesselFixSource {
public:
    explicit TFixAt(const GeoPoint& at) : position(at) {}
    TVesselFix CurrentFix() const override { return {valid, true, true, position, 0.0, 10.0}; }
    GeoPoint position;
    bool valid = true;
};

// A dialog's owner or a pick's receiver: records the notifications and the pick answers.
class TRecordingWindow : public TWindow {
public:
    TRecordingWindow() : TWindow(nullptr, "Receiver") {
        Attr.Style = WS_POPUP;
        Create();
    }
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        if (control == nullptr && code == 0) {
            notifications.push_back(id);
            return 0;
        }
        return TWindow::EvCommand(id, control, code);
    }
    LRESULT EvPickAnswer(WPARAM kind, LPARAM wayPoint) {
        answers.push_back({static_cast<int>(kind), reinterpret_cast<TWayPoint*>(wayPoint)});
        return 0;
    }
    struct TAnswer {
        int kind;
        TWayPoint* wayPoint;
        bool operator==(const TAnswer&) const = default;
    };
    std::vector<UINT> notifications;
    std::vector<TAnswer> answers;

    DECLARE_RESPONSE_TABLE(TRecordingWindow);
};
