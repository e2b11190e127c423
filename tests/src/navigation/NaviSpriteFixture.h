// A map window over a varied frame for the own-vessel and target sprites: its core carries a
// Mercator map of the chosen scale and rotation around a fixed centre, and its sprite stack draws
// on it.
#pragma once

#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "engine/pres/ColorsMap.h"
#include "platform/win32/gdi/Screen.h"
#include "src/framework/SpriteOwner.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "tests/src/framework/SpriteFixture.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <cmath>
#include <cstdint>
#include <memory>

// The track's points through the map window's own conversions.
struct CoreOwner : TSpriteOwner {
    explicit CoreOwner(TMapWindowCore& core) : core(core) {}
    bool HasChartMap() const override { return static_cast<bool>(core.Map); }
    bool MapContains(const GeoPoint& p) const override { return core.Map && (p & core.Map->visibleRect()); }
    POINT GeoToWindow(const GeoPoint& p) const override {
        POINT plane{}, device{};
        core.Map->geoToPlane(&p, &plane, 1);
        core.MapToDevice(&plane, &device, 1);
        return device;
    }
    void ProjectLine(const GeoPoint&, const GeoPoint&, std::vector<POINT>& points,
                     std::vector<int>& partSizes) const override {
        points.clear();
        partSizes.clear();
    }
    TMapWindowCore& core;
};

struct NaviSpriteFixture {
    static constexpr int kScreen = 240;
    static constexpr int kSide = 201; // the window; its centre pixel is (100, 100)
    static constexpr int kCentre = 100;
    // Entries of the default palette (the only ones a context without the application palette
    // knows), so that each XOR pen changes every pixel it touches.
    static constexpr std::uint32_t kXorColours[4] = {3, 5, 6, 9};
    static inline const GeoPoint kMapCentre{deg2nrm(-76.4), deg2nrm(38.9)};

    NaviSpriteFixture() {
        for (int i = 22; i <= 25; ++i) {
            saved[i - 22] = _anSp57ColorsMap[i];
            _anSp57ColorsMap[i] = kXorColours[i - 22];
        }
        window.Attr.Style = WS_POPUP | WS_VISIBLE;
        window.Attr.W = window.Attr.H = kSide;
        window.Create();
        SetMap(10000, 0.0f);
        frame = PaintFrame();
    }
    ~NaviSpriteFixture() {
        stack.reset();
        TSpriteStack::ReleaseAllCachedDCs();
        for (int i = 22; i <= 25; ++i)
            _anSp57ColorsMap[i] = saved[i - 22];
    }

    void SetMap(long scale, float rotationRad) {
        window.SetRotation(rotationRad, true);
        window.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), scale, kMapCentre, 27,
                                 27, 3780, 3780, &window);
    }
    // Screen coordinates of a device point of the window (y up, origin at the centre).
    static POINT ScreenOf(POINT device) { return {kCentre + device.x, kCentre - device.y}; }
    static std::uint8_t Pixel(int x, int y) { return Screen::Instance().GetSurface().Row(y)[x]; }
    bool Changed(int x, int y) const { return Pixel(x, y) != frame[y * kScreen + x]; }
    // Whether any pixel within `radius` of the screen point differs from the frame.
    bool ChangedNear(POINT screen, int radius = 1) const {
        for (int y = screen.y - radius; y <= screen.y + radius; ++y)
            for (int x = screen.x - radius; x <= screen.x + radius; ++x)
                if (Changed(x, y))
                    return true;
        return false;
    }
    int ChangedCount() const {
        int count = 0;
        for (int y = 0; y < kScreen; ++y)
            for (int x = 0; x < kScreen; ++x)
                count += Changed(x, y) ? 1 : 0;
        return count;
    }
    GeoPoint Offset(double northNm, double eastNm) const {
        return {kMapCentre.lon + min2nrm(eastNm / std::cos(38.9 * 3.14159265358979 / 180.0)),
                kMapCentre.lat + min2nrm(northNm)};
    }

    TestWindowSystem system{kScreen, kScreen};
    TInstalledZevResources resources;
    TMapWindow window{nullptr, 10000, kMapCentre, 5};
    CoreOwner owner{window};
    std::unique_ptr<TMapWindow::TSpriteStack> stack = std::make_unique<TMapWindow::TSpriteStack>(window);
    std::vector<std::uint8_t> frame;
    std::uint32_t saved[4] = {};
};
