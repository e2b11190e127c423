// Drawing on the palette screen: polygon fill, lines, chart outlines of short segments, text,
// full-screen blits against the memcpy of the same bytes, and palette animation with the
// conversion a presenter makes.
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Each benchmark draws on a freshly reset screen of this size through a ScreenDc, except the plain
// memcpy, which needs no screen and serves as the yardstick for the blits. Pens, brushes, fonts,
// bitmaps and the palette are made before the timed loop and freed after it. Rates are given in
// the unit that suits the drawing: pixels, segments, characters, bytes or frames.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// The reset comes before GetDC, so the device context belongs to the new screen; the destructor
// gives it back.
struct ScreenDc {
    HDC dc;
    ScreenDc() {
        Screen::Reset(kWidth, kHeight);
        dc = GetDC(nullptr);
    }
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
};

void PolygonFill(benchmark::State& state) {
    ScreenDc screen;
    // Without a pen no outline is drawn, and only the fill is timed.
    SelectObject(screen.dc, GetStockObject(NULL_PEN));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(screen.dc, brush);
    // A 64-sided polygon of radius 400 (about 500,000 pixels).
    std::vector<POINT> points;
    for (int i = 0; i < 64; ++i) {
        double a = i * 2 * 3.14159265358979 / 64;
        // The casts cut towards zero: i = 8 is 45 degrees, 400 * 0.7071 = 282.8, which gives the
        // point (922, 794).
        points.push_back({640 + static_cast<LONG>(400 * std::cos(a)), 512 + static_cast<LONG>(400 * std::sin(a))});
    }
    for (auto _ : state)
        Polygon(screen.dc, points.data(), static_cast<int>(points.size()));
    // The circle's area, 502,654 pixels, stands in for that of the slightly smaller polygon.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(3.14159 * 400 * 400));
    state.SetLabel("items = pixels");
    // A brush must not be deleted while it is selected, so a stock brush takes its place first.
    SelectObject(screen.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}
BENCHMARK(PolygonFill);

// 100 thin lines of 990 pixels each, mostly steep, with the raster operation rop2.
void ThinLines(benchmark::State& state, int rop2) {
    ScreenDc screen;
    SetROP2(screen.dc, rop2);
    long long pixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            MoveToEx(screen.dc, 10 + i * 7, 10, nullptr);
            // Line i goes 1260 - 12i pixels across and 990 down. From i = 23 the way down is the
            // longer, and the line has 990 pixels, as LineTo leaves out the end point.
            LineTo(screen.dc, 1270 - i * 5, 1000);
            pixels += 990;
        }
    }
    state.SetItemsProcessed(pixels);
    state.SetLabel("items = pixels");
}
// XOR must read each screen pixel before writing it; the copy pen below only writes.
void LinesXor(benchmark::State& state) { ThinLines(state, R2_XORPEN); }
void LinesCopyPen(benchmark::State& state) { ThinLines(state, R2_COPYPEN); }
BENCHMARK(LinesXor);
BENCHMARK(LinesCopyPen);

// Chart outlines at a small scale: 400 polylines of 250 segments of zero to three pixels each
// way, as depth contours and coastlines come out at 1:80,000, with a pen of the given style.
void ChartOutlines(benchmark::State& state, int style) {
    ScreenDc screen;
    HPEN pen = CreatePen(style, 1, RGB(0, 0, 255));
    SelectObject(screen.dc, pen);
    std::vector<std::vector<POINT>> lines;
    // The fixed seed gives the same outlines in every run, so results can be compared.
    unsigned seed = 38;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods. next(7) - 3 gives steps from -3 to 3.
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 400; ++i) {
        std::vector<POINT> line{{100 + next(kWidth - 200), 100 + next(kHeight - 200)}};
        for (int k = 0; k < 250; ++k)
            line.push_back({std::clamp<LONG>(line.back().x + next(7) - 3, 0, kWidth - 1),
                            std::clamp<LONG>(line.back().y + next(7) - 3, 0, kHeight - 1)});
        lines.push_back(std::move(line));
    }
    long long segments = 0;
    for (auto _ : state) {
        for (const std::vector<POINT>& line : lines)
            Polyline(screen.dc, line.data(), static_cast<int>(line.size()));
        // Each line has its start and 250 further points, so 250 segments; those of zero length
        // count too.
        segments += 400 * 250;
    }
    state.SetItemsProcessed(segments);
    state.SetLabel("items = segments");
    SelectObject(screen.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}
void ChartOutlinesSolid(benchmark::State& state) { ChartOutlines(state, PS_SOLID); }
void ChartOutlinesDashed(benchmark::State& state) { ChartOutlines(state, PS_DASH); }
BENCHMARK(ChartOutlinesSolid);
BENCHMARK(ChartOutlinesDashed);

void TextOutLine(benchmark::State& state) {
    ScreenDc screen;
    LOGFONTA lf{};
    // A negative height asks for the character height, here 12 pixels, rather than the cell
    // height.
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(screen.dc, font);
    // The text's background is not filled, so only the glyphs are drawn.
    SetBkMode(screen.dc, TRANSPARENT);
    const char text[] = "N 59\xB0 20.512' E 010\xB0 43.208' COG 123.4\xB0 SOG 12.3 kn";
    const int n = static_cast<int>(std::strlen(text));
    for (auto _ : state)
        TextOut(screen.dc, 20, 100, text, n);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("items = characters");
    SelectObject(screen.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
BENCHMARK(TextOutLine);

void FullScreenBitBlt(benchmark::State& state) {
    ScreenDc screen;
    HDC memory = CreateCompatibleDC(screen.dc);
    HBITMAP frame = CreateCompatibleBitmap(screen.dc, kWidth, kHeight);
    SelectObject(memory, frame);
    PatBlt(memory, 0, 0, kWidth, kHeight, WHITENESS);
    for (auto _ : state)
        BitBlt(screen.dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    // The palette screen takes one byte per pixel, so a frame is 1280 * 1024 = 1,310,720 bytes.
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
    // The device context goes first, so the bitmap is no longer selected when it is deleted.
    DeleteDC(memory);
    DeleteObject(frame);
}
BENCHMARK(FullScreenBitBlt);

void FullScreenMemcpy(benchmark::State& state) {
    std::vector<std::uint8_t> from(kWidth * kHeight, 1), to(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        // Together with DoNotOptimize this makes the compiler treat the copied bytes as read, so
        // it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(FullScreenMemcpy);

void FullScreenSrcInvert(benchmark::State& state) {
    ScreenDc screen;
    HDC memory = CreateCompatibleDC(screen.dc);
    HBITMAP frame = CreateCompatibleBitmap(screen.dc, kWidth, kHeight);
    SelectObject(memory, frame);
    // SRCINVERT combines source and destination, so the screen is read as well as written.
    for (auto _ : state)
        BitBlt(screen.dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCINVERT);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
    DeleteDC(memory);
    DeleteObject(frame);
}
BENCHMARK(FullScreenSrcInvert);

void AnimatePaletteAndPresent(benchmark::State& state) {
    ScreenDc screen;
    // LOGPALETTE already contains one entry, so there is room for the 254 that palNumEntries
    // announces.
    std::vector<std::uint8_t> logStorage(sizeof(LOGPALETTE) + 254 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(logStorage.data());
    log->palVersion = 0x300;
    log->palNumEntries = 254;
    for (int i = 0; i < 254; ++i)
        log->palPalEntry[i] = {static_cast<BYTE>(i), 0, 0, PC_RESERVED};
    // This must come before RealizePalette: it leaves only black and white static, which frees 254
    // system entries for the palette.
    SetSystemPaletteUse(screen.dc, SYSPAL_NOSTATIC);
    HPALETTE palette = CreatePalette(log);
    SelectPalette(screen.dc, palette, FALSE);
    RealizePalette(screen.dc);
    std::vector<PALETTEENTRY> scheme(256);
    std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
    int round = 0;
    for (auto _ : state) {
        // The red values shift by one each round and wrap at 256, so the colours change for every
        // frame. PC_RESERVED marks entries open to animation.
        for (int i = 0; i < 256; ++i)
            scheme[i] = {static_cast<BYTE>(i + round), static_cast<BYTE>(round), 0, PC_RESERVED};
        AnimatePalette(palette, 0, 256, scheme.data());
        Screen::Instance().ToRgb(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        ++round;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = animated frames presented");
    // The palette is taken out of the device context before it is deleted, and the static system
    // colours are restored.
    SelectPalette(screen.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SetSystemPaletteUse(screen.dc, SYSPAL_STATIC);
    DeleteObject(palette);
}
BENCHMARK(AnimatePaletteAndPresent);

} // namespace
