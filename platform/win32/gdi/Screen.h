// The virtual screen: W x H pixels of 8-bit indices into the 256-entry system palette, like a
// palette display without composition. Windows draw straight into it; presenters show it.
//
// Size: ZEV_SCREEN=WxH, default 1280 x 1024. ZEV_PALETTE_DEVICE=0 makes it report a device
// without a palette, so that the refusal to run on such displays can be exercised.
//
// Threads: pixels are written by whoever holds a DC on the screen; presenters read them at any
// time (a torn frame is repaired by the next present). The palette is guarded by its own lock.
// Every change bumps a counter, so that presenters show only changed frames.
#pragma once

#include "platform/win32/gdi/Surface.h"
#include "platform/win32/WinTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 1024;
    static constexpr int kMaxSide = 16384;

    // The process's screen, created from the environment on first use.
    static Screen& Instance();
    // Recreates the screen at a new size (tests); pixels become 0, the palette the default.
    static void Reset(int width, int height, bool paletteDevice = true);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsPaletteDevice() const { return m_paletteDevice; }
    Surface GetSurface() { return {m_pixels.data(), m_width, m_height, m_width, 8}; }
    // Physical size reported to GetDeviceCaps(HORZSIZE/VERTSIZE), in millimetres (96 dpi).
    int WidthMm() const { return m_width * 254 / 960; }
    int HeightMm() const { return m_height * 254 / 960; }

    // The system palette. Entries 0-9 and 246-255 hold the 20 static colours by default.
    std::array<PALETTEENTRY, 256> Palette() const;
    void SetPaletteEntries(unsigned first, const PALETTEENTRY* entries, unsigned count);
    static const std::array<PALETTEENTRY, 256>& DefaultPalette();
    // The 20 static colours in the order of the default logical palette, and where they sit.
    static bool IsStaticEntry(unsigned index) { return index < 10 || index >= 246; }

    // Palette realisation state, changed only under the palette lock: which logical palette
    // (by its serial number, 0 for none) holds each system entry, and the static use.
    struct PaletteState {
        std::array<PALETTEENTRY, 256>& entries;
        std::array<std::uint64_t, 256>& owner;
        bool& noStatic;
    };
    // Runs f(PaletteState&) under the palette lock; marks the screen changed afterwards.
    template <typename F> auto EditPalette(F&& f) {
        struct Marker {
            Screen* screen;
            ~Marker() { screen->MarkChanged(); }
        } marker{this};
        std::lock_guard guard(m_paletteLock);
        PaletteState state{m_palette, m_owner, m_noStatic};
        return f(state);
    }
    bool IsNoStatic() const {
        std::lock_guard guard(m_paletteLock);
        return m_noStatic;
    }

    // Change tracking for presenters: any pixel or palette change bumps the counter.
    void MarkChanged() { m_changes.fetch_add(1, std::memory_order_release); }
    std::uint64_t ChangeCount() const { return m_changes.load(std::memory_order_acquire); }

    // Copies the screen out as RGB triples (for screenshots and the headless presenter).
    std::vector<std::uint8_t> ToRgb() const;
    // As ToRgb, into a caller-owned buffer of Width() x Height() x 3 bytes (no allocation).
    void ToRgb(std::uint8_t* rgb) const;

private:
    Screen(int width, int height, bool paletteDevice);

    int m_width;
    int m_height;
    bool m_paletteDevice;
    std::vector<std::uint8_t> m_pixels;
    mutable std::mutex m_paletteLock;
    std::array<PALETTEENTRY, 256> m_palette;
    std::array<std::uint64_t, 256> m_owner{};
    bool m_noStatic = false;
    std::atomic<std::uint64_t> m_changes{1};
};
