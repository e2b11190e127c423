/*
 * Holds the process's single screen of palette indices and converts it to RGB. The first
 * Instance() call builds it from two environment variables, while Reset swaps in a new one; both
 * do so under the holder lock. Pixels are read here without a lock, whereas palette reads and
 * writes take m_paletteLock. SetPaletteEntries recolours the screen without touching a pixel, then
 * bumps the change counter so that presenters redraw.
 */
#include "platform/win32/gdi/Screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<Screen>& Holder() {
    static std::unique_ptr<Screen> screen;
    return screen;
}

std::mutex& HolderLock() {
    static std::mutex lock;
    return lock;
}

void SizeFromEnvironment(int& width, int& height, bool& paletteDevice) {
    width = Screen::kDefaultWidth;
    height = Screen::kDefaultHeight;
    if (const char* size = std::getenv("ZEV_SCREEN")) {
        int w = 0, h = 0;
        // Both numbers must parse and lie in range: "800" alone or "32x600" is refused as a whole,
        // and both sides keep their defaults.
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= Screen::kMaxSide &&
            h <= Screen::kMaxSide) {
            width = w;
            height = h;
        } else {
            std::fprintf(stderr, "zev: ZEV_SCREEN=%s is not WxH between 64 and %d; using %dx%d\n", size,
                         Screen::kMaxSide, width, height);
        }
    }
    const char* palette = std::getenv("ZEV_PALETTE_DEVICE");
    // Only a value starting with '0' turns the palette device off; an unset variable leaves it on.
    paletteDevice = !(palette && palette[0] == '0');
}

} // namespace

const std::array<PALETTEENTRY, 256>& Screen::DefaultPalette() {
    static const std::array<PALETTEENTRY, 256> palette = [] {
        std::array<PALETTEENTRY, 256> p{};
        // The 20 static colours of a palette display: 10 at the bottom, 10 at the top.
        const PALETTEENTRY low[10] = {{0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},
                                      {128, 128, 0, 0},   {0, 0, 128, 0},     {128, 0, 128, 0},
                                      {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0},
                                      {166, 202, 240, 0}};
        const PALETTEENTRY high[10] = {{255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0},
                                       {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
                                       {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},
                                       {255, 255, 255, 0}};
        for (int i = 0; i < 10; ++i) {
            p[i] = low[i];
            p[246 + i] = high[i];
        }
        // The free entries start as a colour cube so that an unrealised screen still shows
        // something sensible.
        for (int i = 10; i < 246; ++i) {
            // Red varies fastest, then green, then blue, in steps of 51. Entry 52 gives k = 42, so
            // red 0, green 51, blue 51. The cube has 216 colours for 236 free entries, so from k =
            // 216 on it starts again at black.
            int k = i - 10;
            p[i] = {static_cast<BYTE>((k % 6) * 51), static_cast<BYTE>(((k / 6) % 6) * 51),
                    static_cast<BYTE>(((k / 36) % 6) * 51), 0};
        }
        return p;
    }();
    return palette;
}

Screen::Screen(int width, int height, bool paletteDevice)
    : m_width(width), m_height(height), m_paletteDevice(paletteDevice),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0),
      m_palette(DefaultPalette()) {}

Screen& Screen::Instance() {
    std::lock_guard guard(HolderLock());
    auto& screen = Holder();
    if (!screen) {
        int width, height;
        bool paletteDevice;
        SizeFromEnvironment(width, height, paletteDevice);
        screen.reset(new Screen(width, height, paletteDevice));
    }
    return *screen;
}

// The old screen is deleted here, so references and surfaces obtained from it must not be used
// afterwards. A size out of range leaves the current screen in place.
void Screen::Reset(int width, int height, bool paletteDevice) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return;
    std::lock_guard guard(HolderLock());
    Holder().reset(new Screen(width, height, paletteDevice));
}

std::array<PALETTEENTRY, 256> Screen::Palette() const {
    std::lock_guard guard(m_paletteLock);
    return m_palette;
}

void Screen::SetPaletteEntries(unsigned first, const PALETTEENTRY* entries, unsigned count) {
    if (!entries || first >= 256)
        return;
    // Written as a subtraction because first + count could wrap. With first = 250 and count = 10,
    // six entries are written.
    if (count > 256 - first)
        count = 256 - first;
    {
        std::lock_guard guard(m_paletteLock);
        for (unsigned i = 0; i < count; ++i)
            m_palette[first + i] = entries[i];
    }
    // The counter is bumped after the new entries are in, so a presenter that sees the new count
    // finds the new colours.
    MarkChanged();
}

std::vector<std::uint8_t> Screen::ToRgb() const {
    std::vector<std::uint8_t> rgb(m_pixels.size() * 3);
    ToRgb(rgb.data());
    return rgb;
}

void Screen::ToRgb(std::uint8_t* rgb) const {
    // One copy serves the whole frame, so a palette change during the conversion cannot mix old
    // and new colours.
    auto palette = Palette();
    // One 32-bit word per index so that each pixel is a single load and a 3-byte store.
    std::uint32_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = palette[i].peRed | (palette[i].peGreen << 8) | (static_cast<std::uint32_t>(palette[i].peBlue) << 16);
    const std::uint8_t* src = m_pixels.data();
    const std::size_t n = m_pixels.size();
    std::size_t i = 0;
    // Stops one pixel early: a 4-byte store for the last pixel would run one byte past the 3 * n
    // buffer. The loop below writes that pixel with 3 bytes.
    for (; i + 1 < n; ++i) {
        std::uint32_t c = lut[src[i]];
        std::memcpy(rgb + 3 * i, &c, 4); // the fourth byte is overwritten by the next pixel
    }
    for (; i < n; ++i) {
        std::uint32_t c = lut[src[i]];
        std::memcpy(rgb + 3 * i, &c, 3);
    }
}
