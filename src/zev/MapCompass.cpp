#include "src/zev/MapCompass.h"

#include "platform/owl/DC.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapWindowCore.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// The sixteen colours of a 4-bit picture: the standard VGA set, all of them static colours of
// the palette device, so that the loaded picture keeps them exactly.
constexpr RGBQUAD kVgaColours[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};
constexpr int kBlack = 0, kSilver = 7, kGrey = 8, kWhite = 15;

// What a pixel of the card shows, by its distance from the card's centre and its bearing
// (radians clockwise from the top).
int CardColour(double radius, double bearingRad) {
    constexpr double kOuter = kCompassSide / 2.0;
    if (radius > kOuter)
        return -1; // off the card
    if (radius > kOuter - 2)
        return kGrey; // rim
    // A tick every 45 degrees on the face, the one at the top (the ship's head) white and longer.
    const double eighths = bearingRad / (3.14159265358979323846 / 4);
    const bool onTick = std::fabs(eighths - std::round(eighths)) * radius * 3.14159265358979323846 / 4 < 0.9;
    const bool head = std::lround(eighths) % 8 == 0;
    if (onTick && radius > (head ? kOuter - 8 : kOuter - 6))
        return head ? kWhite : kBlack;
    return kSilver;
}

// A bottom-up packed DIB of the card, one palette index per pixel from pick (-1 off the card).
template <typename Pick>
std::vector<std::uint8_t> CardBits(int bitsPerPixel, const RGBQUAD* colours, int colourCount, Pick pick) {
    const int rowBytes = ((kCompassSide * bitsPerPixel + 31) / 32) * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = kCompassSide;
    header.biHeight = kCompassSide;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biClrUsed = static_cast<DWORD>(colourCount);
    const std::size_t tableBytes = sizeof(RGBQUAD) * static_cast<std::size_t>(colourCount);
    std::vector<std::uint8_t> bytes(sizeof header + tableBytes + static_cast<std::size_t>(rowBytes) * kCompassSide);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, colours, tableBytes);
    std::uint8_t* bits = bytes.data() + sizeof header + tableBytes;
    const double centre = (kCompassSide - 1) / 2.0;
    for (int y = 0; y < kCompassSide; ++y) {
        std::uint8_t* row = bits + static_cast<std::size_t>(kCompassSide - 1 - y) * rowBytes;
        for (int x = 0; x < kCompassSide; ++x) {
            const double dx = x - centre, dy = centre - y;
            const int value = pick(CardColour(std::hypot(dx, dy) + 0.5, std::atan2(dx, dy)));
            const int bit = x * bitsPerPixel;
            row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bitsPerPixel - bit % 8));
        }
    }
    return bytes;
}

struct TCompassPictures {
    HBITMAP mask = nullptr;
    HBITMAP picture = nullptr;
};

// The mask as an 8-bit bitmap of indices 0 on the card and 0xFF off it. A 1-bit source takes
// the DC's text and background colours through the DC's palette, and in the chart's palette
// white is not index 0xFF: the AND would change the chart round the card. The default
// palette's white and black are 0xFF and 0.
HBITMAP ExpandedMask(HBITMAP mask) {
    const TBitmap source(mask);
    HBITMAP expanded = CreateBitmap(source.Width(), source.Height(), 1, 8, nullptr);
    if (!expanded)
        return nullptr;
    ::TMemoryDC from(mask), to(expanded);
    ::SetTextColor(to, RGB(255, 255, 255));
    ::SetBkColor(to, RGB(0, 0, 0));
    ::BitBlt(to, 0, 0, source.Width(), source.Height(), from, 0, 0, SRCCOPY);
    return expanded;
}

// Loaded from the program's module at the first use that finds them, then kept.
TCompassPictures CompassPictures() {
    static std::mutex s_mutex;
    static TCompassPictures s_pictures;
    std::lock_guard lock(s_mutex);
    if (!s_pictures.mask || !s_pictures.picture) {
        HINSTANCE program = GetModuleHandle(nullptr);
        if (!s_pictures.mask) {
            if (HBITMAP mask = LoadBitmap(program, kCompassMaskName)) {
                s_pictures.mask = ExpandedMask(mask);
                DeleteObject(mask);
            }
        }
        if (!s_pictures.picture)
            s_pictures.picture = LoadBitmap(program, kCompassPictureName);
    }
    return s_pictures;
}

} // namespace

std::vector<std::uint8_t> CompassMaskBits() {
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    return CardBits(1, colours, 2, [](int colour) { return colour < 0 ? 0 : 1; });
}

std::vector<std::uint8_t> CompassPictureBits() {
    return CardBits(4, kVgaColours, 16, [](int colour) { return colour < 0 ? kBlack : colour; });
}

void DrawCompass(TMapWindowCore& core, std::uint32_t mode, TDC& dc, const TRect& view) {
    if (!(mode & MapMode::CourseUp))
        return;
    const TCompassPictures pictures = CompassPictures();
    if (!pictures.mask || !pictures.picture)
        return;
    const TBitmap mask(pictures.mask);
    const int w = mask.Width(), h = mask.Height();
    TMapWindow::TMemoryDC card(dc, pictures.mask);
    if (HPALETTE palette = GetApplicationPalette())
        ::SelectPalette(card, palette, TRUE);
    const int x0 = -(w / 2), y0 = -(h / 2);

    ::BitBlt(dc, view.left, view.top, w, h, card, x0, y0, SRCAND);
    card.SelectObject(pictures.picture);
    ::BitBlt(dc, view.left, view.top, w, h, card, x0, y0, SRCINVERT);

    POINT needles[2][3] = {{{-5, 0}, {0, 15}, {5, 0}}, {{5, 0}, {0, -15}, {-5, 0}}};
    const COLORREF fills[2] = {RGB(0, 0, 255), RGB(255, 0, 0)}; // light blue north, light red south
    const TPen outline(RGB(0, 0, 0), 1, PS_SOLID);
    const HGDIOBJ oldPen = ::SelectObject(dc, outline);
    const HGDIOBJ oldBrush = ::GetCurrentObject(dc, OBJ_BRUSH);
    for (int n = 0; n < 2; ++n) {
        core.MapToDevice(needles[n], needles[n], 3);
        for (POINT& p : needles[n]) {
            p.x += view.left - x0;
            p.y += view.top - y0;
        }
        const TBrush fill(fills[n]);
        ::SelectObject(dc, fill);
        ::Polygon(dc, needles[n], 3);
        ::SelectObject(dc, oldBrush);
    }
    ::SelectObject(dc, oldPen);
}
