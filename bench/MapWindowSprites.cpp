// The map window's sprite work on a 1280 x 1024 palette screen: the repaint of a new frame
// (EraseAll, blit of the whole client area from the front buffer, DrawAll of 20 sprites), the
// same paint of a real map window adopting a finished frame, one moving sprite among 50 brought
// to its new place, and EraseAll plus DrawAll of 50 target sprites with their tracks.
#include "engine/geo/Angles.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"
#include "src/framework/Sprite.h"
#include "src/framework/SpriteOwner.h"
#include "src/framework/Track.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

class ScreenStack : public TSpriteStack {
public:
    ~ScreenStack() override { ReleaseCanvasDC(); }
    HDC CreateDC() override { return ::GetDC(nullptr); }
    void ReleaseDC(HDC dc) override { ::ReleaseDC(nullptr, dc); }
};

// A target's symbol: a 24 x 24 box inverted in.
class Symbol : public TSprite {
public:
    explicit Symbol(POINT at) : m_drawn(at), m_new(at) {}
    void MoveTo(POINT at) {
        m_new = at;
        Flags |= kChanged;
    }
    void Draw() override {
        if (HDC dc = BeginDraw())
            PatBlt(dc, m_drawn.x - 12, m_drawn.y - 12, 24, 24, DSTINVERT);
    }
    void Erase() override { EraseByDrawingAgain(); }
    void Update() override {
        m_drawn = m_new;
        Flags &= ~kChanged;
    }

private:
    POINT m_drawn;
    POINT m_new;
};

struct PixelOwner : TSpriteOwner {
    bool HasChartMap() const override { return true; }
    bool MapContains(const GeoPoint& p) const override {
        return p.lon >= 0 && p.lon < kWidth && p.lat >= 0 && p.lat < kHeight;
    }
    POINT GeoToWindow(const GeoPoint& p) const override { return {p.lon, p.lat}; }
    void ProjectLine(const GeoPoint&, const GeoPoint&, std::vector<POINT>& points,
                     std::vector<int>& parts) const override {
        points.clear();
        parts.clear();
    }
};

POINT Spread(int i) {
    return {40 + (i * 211) % (kWidth - 80), 40 + (i * 137) % (kHeight - 80)};
}

struct Scene {
    ScreenStack stack;
    std::vector<std::unique_ptr<TSprite>> sprites;
    Scene() { Screen::Reset(kWidth, kHeight); }
    ~Scene() {
        for (auto& sprite : sprites)
            stack.Remove(sprite.get());
    }
    Symbol* AddSymbol(int i) {
        sprites.push_back(std::make_unique<Symbol>(Spread(i)));
        stack.Add(sprites.back().get());
        return static_cast<Symbol*>(sprites.back().get());
    }
};

void FrameRepaint(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 20; ++i)
        scene.AddSymbol(i);
    HDC screen = ::GetDC(nullptr);
    HDC front = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(front, bitmap);
    PatBlt(front, 0, 0, kWidth, kHeight, WHITENESS);
    for (auto _ : state) {
        scene.stack.EraseAll();
        BitBlt(screen, 0, 0, kWidth, kHeight, front, 0, 0, SRCCOPY);
        scene.stack.DrawAll();
    }
    state.SetLabel("EraseAll, 1280 x 1024 blit, DrawAll of 20 sprites");
    SelectObject(front, old);
    DeleteObject(bitmap);
    DeleteDC(front);
    ::ReleaseDC(nullptr, screen);
}
BENCHMARK(FrameRepaint);

// A full-screen map window's paint with a finished frame waiting: the frame's view and map taken
// from the painter under its lock (CopyFrom), the buffers swapped, the 1280 x 1024 client area
// blitted from the new front buffer and 20 sprites erased and drawn again.
void FrameAdoption(benchmark::State& state) {
    TestWindowSystem system(kWidth, kHeight);
    TInstalledZevResources resources; // the map window's caption menu
    HeldChartDb db;
    const GeoPoint centre{deg2nrm(-76.4), deg2nrm(38.9)};
    TMapWindow window(nullptr, 50000ul, &centre, &db);
    window.Attr.Style = WS_POPUP | WS_VISIBLE;
    window.Attr.W = kWidth;
    window.Attr.H = kHeight;
    window.Create();
    while (window.FrontIndex != 1) {
        system.PumpUntilIdle();
        std::this_thread::yield();
    }
    std::vector<std::unique_ptr<Symbol>> symbols;
    for (int i = 0; i < 20; ++i) {
        const POINT p = Spread(i);
        symbols.push_back(std::make_unique<Symbol>(POINT{p.x - kWidth / 2, p.y - kHeight / 2}));
        window.SpriteStack->Add(symbols.back().get());
    }
    int adopted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TCriticalSection::Lock lock(*window.Painter);
            window.Painter->Map =
                Geo::newMap(TMapWindow::Projection(), 50000, centre, 120, 100, 3780, 3780, window.Painter.get());
            window.Painter->Flags.fetch_or(MapFrameFlags::FrameReady);
        }
        const int front = window.FrontIndex;
        window.Invalidate(false);
        state.ResumeTiming();
        window.UpdateWindow();
        adopted += window.FrontIndex != front;
    }
    if (adopted != static_cast<int>(state.iterations()))
        state.SkipWithError("a paint did not adopt its frame");
    for (auto& symbol : symbols)
        window.SpriteStack->Remove(symbol.get());
    state.SetLabel("CopyFrom, swap, 1280 x 1024 blit, 20 sprites");
}
BENCHMARK(FrameAdoption)->Unit(benchmark::kMicrosecond);

void MoveOneSpriteAmongFifty(benchmark::State& state) {
    Scene scene;
    Symbol* moving = scene.AddSymbol(0);
    for (int i = 1; i < 50; ++i)
        scene.AddSymbol(i);
    int step = 0;
    for (auto _ : state) {
        ++step;
        moving->MoveTo({100 + step % 800, 100 + step % 600});
        scene.stack.UpdateSprite(moving);
    }
}
BENCHMARK(MoveOneSpriteAmongFifty);

void EraseAndDrawFiftyTargets(benchmark::State& state) {
    Scene scene;
    PixelOwner owner;
    for (int i = 0; i < 50; ++i) {
        scene.AddSymbol(i);
        auto track = std::make_unique<TTrack>(owner, 200, 5);
        for (int k = 0; k < 200; ++k) {
            const POINT p = Spread(i);
            track->AddPoint({p.x - k, p.y - k / 2});
        }
        scene.stack.Add(track.get());
        scene.sprites.push_back(std::move(track));
    }
    for (auto _ : state) {
        scene.stack.EraseAll();
        scene.stack.DrawAll();
    }
    state.SetLabel("50 symbols and 50 tracks of 200 points");
}
BENCHMARK(EraseAndDrawFiftyTargets);

} // namespace
