/*
 * Runs six painters at once to show that drawing with separate DCs does not disturb other threads.
 * The main thread prepares a shared bitmap and font, the painters use both on surfaces of their
 * own, and an atomic counter collects those whose result was right.
 */
#include "GdiFixture.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Painter threads draw into their own bitmaps with their own DCs, all at once, while every one
// of them also blits from one shared bitmap selected into a DC per thread.
TEST(Threads, PaintersDrawInParallelAndShareASourceBitmap) {
    HBITMAP shared = CreateBitmap(16, 16, 1, 8, nullptr);
    {
        HDC setup = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(setup, shared);
        RECT all{0, 0, 16, 16};
        FillRect(setup, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        // The bitmap leaves the setup DC before the painters select it.
        SelectObject(setup, old);
        DeleteDC(setup);
    }
    LOGFONTA lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    constexpr int kThreads = 6;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            MemorySurface frame(64, 64);
            HDC source = CreateCompatibleDC(nullptr);
            HGDIOBJ oldSource = SelectObject(source, shared);
            SelectObject(frame.dc(), font);
            HBRUSH brush = CreateSolidBrush(PALETTEINDEX(static_cast<WORD>(t + 1)));
            SelectObject(frame.dc(), brush);
            bool ok = true;
            for (int i = 0; i < 50; ++i) {
                Rectangle(frame.dc(), i % 20, 0, 40, 40);
                Ellipse(frame.dc(), 0, i % 30, 50, 60);
                TextOut(frame.dc(), 2, 40, "N 59\xB0 20'", 9);
                ok = ok && BitBlt(frame.dc(), 48, 48, 16, 16, source, 0, 0, SRCCOPY);
            }
            // The blit comes last in a round and covers columns and rows 48 to 63, so (50, 50)
            // must show the shared grey over the figures.
            ok = ok && frame.At(50, 50) == 248; // the grey of the shared bitmap
            if (ok)
                ++good;
            // Stock objects replace the brush and the shared font, so that both can be deleted.
            SelectObject(frame.dc(), GetStockObject(SYSTEM_FONT));
            SelectObject(frame.dc(), GetStockObject(WHITE_BRUSH));
            DeleteObject(brush);
            SelectObject(source, oldSource);
            DeleteDC(source);
        });
    }
    // Joining comes before the count is read and the shared objects are deleted, because the
    // threads use them by reference.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(good.load(), kThreads);
    DeleteObject(font);
    DeleteObject(shared);
}

} // namespace
