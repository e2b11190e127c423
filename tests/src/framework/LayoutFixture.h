// A desktop-like frame on a 1280 x 1024 headless screen whose client window is a docking
// layout, with plain zones and map-like client windows for the layout's tests.
#pragma once

#include "platform/owl/FrameWindow.h"
#include "platform/owl/LayoutWindow.h"
#include "platform/win32/windows.h"
#include "src/framework/PVLayout.h"
#include "tests/support/WindowTest.h"

#include <functional>

// A zone that holds nothing and counts its arrangements; `onArrange` may throw.
class TTestZone : public TLayoutWindow, public TPVLayoutZone {
public:
    TTestZone(TPVLayout* layout, int overlay, int thicknessPx) : TLayoutWindow(layout, "Test zone") {
        Init(layout, *this, overlay, thicknessPx);
    }
    ~TTestZone() override {
        if (layoutAtDeletion != nullptr)
            *layoutAtDeletion = GetLayout();
    }
    void ArrangeZone() override {
        ++arranged;
        if (onArrange)
            onArrange();
    }
    int arranged = 0;
    std::function<void()> onArrange;
    TPVLayout** layoutAtDeletion = nullptr; // receives the zone's layout as the zone goes
};

struct LayoutFixture {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    explicit LayoutFixture(int cornerMode = 0, int clientMode = 0, int maxClients = 3)
        : layout(new TPVLayout(nullptr, cornerMode, clientMode, maxClients)),
          frame(new TFrameWindow(nullptr, "Desktop", layout)) {
        frame->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        frame->Attr.X = frame->Attr.Y = 0;
        frame->Attr.W = kWidth;
        frame->Attr.H = kHeight;
        frame->Create();
    }
    ~LayoutFixture() { delete frame; }

    TTestZone* AddZone(int side, int overlay, int thicknessPx) {
        auto* zone = new TTestZone(layout, overlay, thicknessPx);
        zone->Create();
        layout->AddZone(zone, side);
        return zone;
    }
    // A map-like window in the client zone, not yet a client of the layout.
    TWindow* NewClient() {
        auto* window = new TWindow(layout->GetClientZone(), "Map");
        window->Attr.Style |= WS_CLIPSIBLINGS; // insets lie over the main map
        window->Create();
        return window;
    }

    TestWindowSystem system{kWidth, kHeight};
    TPVLayout* layout; // the frame's client, deleted with it
    TFrameWindow* frame;
};

// The frame fills the screen without a border: screen and layout coordinates are the same.
inline TRect LayoutRect(const TWindow& window) {
    return window.GetWindowRect();
}
