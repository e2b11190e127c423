/*
 * Creates, finds, saves and ends device contexts, and reads or swaps their drawing attributes
 * through a handle. Each DC is a shared object in the handle table, so a call first turns the HDC
 * into that object and then works on its fields. ClipInSurface brings a window DC's origin and
 * visible region up to date, then rebuilds the cached clip if something changed. ResolveColor
 * turns a colour into a pixel value and PixelToColor goes the other way. A memory DC's bitmap
 * field mirrors attr.bitmapObject, so both must change together, and a change to attr.clip must be
 * followed by InvalidateClip.
 */
#include "platform/win32/gdi/DeviceContext.h"

#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Palettes.h"
#include "platform/win32/gdi/RegionsApi.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/WindowDrawing.h"
#include "platform/win32/kernel/LastError.h"

#include <cctype>
#include <cstring>
#include <utility>

// The returned shared pointer keeps the DC alive for the caller even if its handle is removed in
// the meantime.
std::shared_ptr<DeviceContextObject> LookupDc(HDC hdc) {
    auto dc = HandleTable::LookupAs<DeviceContextObject>(hdc, HandleKind::DC);
    if (!dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// A memory DC with no bitmap, or an Information DC, yields a default Surface.
Surface DeviceContextObject::GetSurface() const {
    if (target == Target::Screen)
        return Screen::Instance().GetSurface();
    if (target == Target::Memory && bitmap)
        return bitmap->GetSurface();
    return {};
}

// Does nothing for memory and whole-screen DCs, whose origin stays (0, 0).
void DeviceContextObject::RefreshWindowArea() {
    if (!windowDc)
        return;
    // The generation is read before the area, so a layout change that arrives between the two is
    // picked up by the next call instead of being missed.
    const std::uint64_t generation = WindowLayoutGeneration();
    if (generation == layoutGeneration)
        return;
    layoutGeneration = generation;
    if (!GetWindowDrawingArea(hwnd, wholeWindow ? DrawingArea::Window : DrawingArea::Client, origin, visible))
        visible.Clear();
    // extraClip stays in device coordinates and only a copy is moved, so it can be applied again
    // wherever the window goes. With the origin at (100, 50), a region from (0, 0) to (10, 10)
    // becomes (100, 50) to (110, 60).
    if (extraClip) {
        Region onScreen = *extraClip;
        onScreen.Offset(origin.x, origin.y);
        visible.Combine(onScreen, extraClipIntersects ? Region::Op::And : Region::Op::Diff);
    }
    // The cached clip was built from the old origin and visible region.
    m_clipValid = false;
}

// The reference points at the cached member, so a later call may change what it shows.
const Region& DeviceContextObject::ClipInSurface() {
    RefreshWindowArea();
    Surface s = GetSurface();
    // The surface size is part of the cache key, because selecting another bitmap or changing the
    // screen size alters the bounds without a call to InvalidateClip.
    if (!m_clipValid || s.width != m_clipWidth || s.height != m_clipHeight) {
        RECT bounds{0, 0, s.IsEmpty() ? 0 : s.width, s.IsEmpty() ? 0 : s.height};
        if (windowDc) {
            m_clip = visible;
            m_clip.Intersect(bounds);
        } else {
            m_clip.SetRect(bounds);
        }
        // The application's clip is in device coordinates and must be moved to the origin before
        // it is combined; it can only shrink the result.
        if (attr.clip) {
            Region app = *attr.clip;
            app.Offset(origin.x, origin.y);
            m_clip.Combine(app, Region::Op::And);
        }
        m_clipWidth = s.width;
        m_clipHeight = s.height;
        m_clipValid = true;
    }
    return m_clip;
}

// Drawing on a memory bitmap changes nothing on the screen, so only screen DCs report.
void DeviceContextObject::Touched() const {
    if (target == Target::Screen)
        Screen::Instance().MarkChanged();
}

namespace {

// The weights add up to 1000, which keeps the sum in integers and explains the scaled threshold.
// Pure green gives 255 * 587 = 149685 and is white; pure red gives 76245 and is black.
bool IsMonochromeWhite(COLORREF rgb) {
    // Luminance by the television weights; mid grey and brighter count as white.
    int luminance = GetRValue(rgb) * 299 + GetGValue(rgb) * 587 + GetBValue(rgb) * 114;
    return luminance >= 128 * 1000;
}

std::vector<PALETTEENTRY> ToEntries(const std::vector<RGBQUAD>& table) {
    std::vector<PALETTEENTRY> entries(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        entries[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return entries;
}

} // namespace

// The 1-bit test comes before the colour table, so a monochrome bitmap goes by luminance even if
// it has a table.
std::uint8_t DeviceContextObject::ResolveColor(COLORREF color) const {
    const PaletteObject& palette = attr.paletteObject ? *attr.paletteObject : *DefaultPaletteObject();
    const bool mono = target == Target::Memory && bitmap && bitmap->BitsPerPixel() == 1;
    const bool hasTable = target == Target::Memory && bitmap && !bitmap->ColorTable().empty();
    if (!mono && !hasTable) {
        // A high byte of 1 marks a palette index, as made by PALETTEINDEX: 0x01000005 means entry
        // 5 of the DC's palette. Other high bytes are masked off and the rest is matched as RGB.
        if ((color >> 24) == 1)
            return palette.SystemIndex(color & 0xFFFF);
        return palette.NearestSystemIndex(color & 0xFFFFFF);
    }
    COLORREF rgb = color & 0xFFFFFF;
    // The bitmap has its own colours, so a palette index is first turned into the RGB the screen
    // shows for it and then matched like any other colour.
    if ((color >> 24) == 1)
        rgb = PixelToColorOnScreen(palette.SystemIndex(color & 0xFFFF));
    if (mono)
        return IsMonochromeWhite(rgb) ? 1 : 0;
    auto entries = ToEntries(bitmap->ColorTable());
    return static_cast<std::uint8_t>(NearestEntry(entries.data(), static_cast<unsigned>(entries.size()), rgb));
}

COLORREF PixelToColorOnScreen(std::uint8_t index) {
    auto palette = Screen::Instance().Palette();
    return RGB(palette[index].peRed, palette[index].peGreen, palette[index].peBlue);
}

COLORREF DeviceContextObject::PixelToColor(std::uint8_t value) const {
    if (target == Target::Memory && bitmap) {
        if (bitmap->BitsPerPixel() == 1)
            return value ? RGB(255, 255, 255) : RGB(0, 0, 0);
        const auto& table = bitmap->ColorTable();
        if (!table.empty()) {
            // A pixel value past the end of a short colour table reads as black.
            if (value >= table.size())
                return 0;
            return RGB(table[value].rgbRed, table[value].rgbGreen, table[value].rgbBlue);
        }
    }
    return PixelToColorOnScreen(value);
}

namespace {

HDC InsertDc(std::shared_ptr<DeviceContextObject> dc) {
    HDC h = static_cast<HDC>(HandleTable::Insert(std::move(dc)));
    if (!h)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

std::shared_ptr<DeviceContextObject> NewScreenDc() {
    auto dc = std::make_shared<DeviceContextObject>(DeviceContextObject::Target::Screen);
    dc->attr = InitialDcAttributes();
    return dc;
}

} // namespace

// A null window gives a DC on the whole screen; flags and clip are then ignored and the region is
// not taken over. An invalid window fails before the region changes owner, so the caller still has
// it.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    auto dc = NewScreenDc();
    if (hwnd) {
        if (!HandleTable::Lookup(hwnd, HandleKind::Window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        dc->hwnd = hwnd;
        dc->windowDc = true;
        dc->wholeWindow = (flags & DCX_WINDOW) != 0;
        if (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) {
            // The region is in the DC's device coordinates; the DC owns it from now on.
            dc->extraClipIntersects = (flags & DCX_INTERSECTRGN) != 0;
            // Without a usable region, DCX_INTERSECTRGN clips against a default Region, while
            // DCX_EXCLUDERGN alone leaves the visible region as it is. If both flags are set,
            // intersection wins.
            if (auto r = LookupRegion(clip)) {
                dc->extraClip = r->region;
                dc->ownedRegion = clip;
            } else if (flags & DCX_INTERSECTRGN) {
                dc->extraClip = Region();
            }
        }
        // A hidden window gets a DC that draws nothing.
        dc->layoutGeneration = WindowLayoutGeneration() + 1;
        // The generation stored just above differs from the current one on purpose. If they were
        // equal, RefreshWindowArea would return early and the new DC would have neither origin nor
        // visible region.
        dc->RefreshWindowArea();
    }
    return InsertDc(std::move(dc));
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS); }

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS); }

// Accepts whole-screen DCs as well as window DCs and ignores the window argument. Memory DCs are
// refused and must go to DeleteDC.
int ReleaseDC(HWND, HDC hdc) {
    auto dc = HandleTable::LookupAs<DeviceContextObject>(hdc, HandleKind::DC);
    if (!dc || dc->target != DeviceContextObject::Target::Screen)
        return 0;
    // The local shared pointer keeps the object alive after its handle is gone, so ownedRegion can
    // still be read.
    HandleTable::Remove(hdc);
    if (dc->ownedRegion)
        DeleteObject(dc->ownedRegion);
    return 1;
}

// Null for memory and whole-screen DCs too, since only GetDCEx sets the window.
HWND WindowFromDC(HDC hdc) {
    auto dc = LookupDc(hdc);
    return dc ? dc->hwnd : nullptr;
}

namespace {

// The device name counts only when the driver is null. A name starting with a backslash needs
// DISPLAY in capitals somewhere in it; otherwise the whole name must match in any case.
bool IsDisplayDriver(LPCSTR driver, LPCSTR device) {
    auto is = [](LPCSTR s) {
        if (!s)
            return false;
        const char* name = "DISPLAY";
        if (s[0] == '\\') // "\\.\DISPLAY1"
            return std::strstr(s, "DISPLAY") != nullptr;
        // A shorter string stops the loop at its terminator, so s[7] is read only after seven
        // characters have matched.
        for (int i = 0; name[i]; ++i)
            if (std::toupper(static_cast<unsigned char>(s[i])) != name[i])
                return false;
        return s[7] == '\0';
    };
    return is(driver) || (!driver && is(device));
}

} // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODEA*) {
    if (!IsDisplayDriver(driver, device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertDc(NewScreenDc());
}

// The result is an ordinary screen DC, not one with the Information target.
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init) {
    return CreateDC(driver, device, output, init);
}

// The given DC is only checked for validity; none of its attributes are copied. The new DC starts
// with the default bitmap, stored in both attr and the bitmap field.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !LookupDc(hdc))
        return nullptr;
    auto dc = std::make_shared<DeviceContextObject>(DeviceContextObject::Target::Memory);
    dc->attr = InitialDcAttributes();
    dc->attr.bitmapHandle = static_cast<HBITMAP>(DefaultBitmapHandle());
    dc->attr.bitmapObject = DefaultBitmapObject();
    dc->bitmap = dc->attr.bitmapObject;
    return InsertDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    auto dc = LookupDc(hdc);
    // Window DCs must end through ReleaseDC, which also deletes the region they may own.
    if (!dc || dc->windowDc)
        return FALSE;
    HandleTable::Remove(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0;
    // The copy holds shared pointers, so the saved pen, brush and other objects stay alive while
    // they are on the stack.
    dc->saved.push_back(dc->attr);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDc) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // Positive numbers are levels as returned by SaveDC; negative ones count back from the newest.
    // With three saved states, -1 gives 3 + 1 - 1 = 3 and -3 gives 1. Zero fails the range check.
    int level = savedDc < 0 ? count + 1 + savedDc : savedDc;
    if (level < 1 || level > count)
        return FALSE;
    dc->attr = std::move(dc->saved[level - 1]);
    // Drops the restored state and all states saved after it, so restoring level 1 empties the
    // stack.
    dc->saved.resize(level - 1);
    // GetSurface reads the bitmap field, so without this the DC would go on drawing on the bitmap
    // selected before the restore.
    if (dc->target == DeviceContextObject::Target::Memory)
        dc->bitmap = dc->attr.bitmapObject;
    dc->InvalidateClip();
    return TRUE;
}

// The DC is only checked for validity. The answers describe the screen, so a memory DC with a
// 1-bit bitmap also reports 8 or 24 bits per pixel. Unknown indices give 0, as a bad handle does.
int GetDeviceCaps(HDC hdc, int index) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0;
    Screen& screen = Screen::Instance();
    const bool palette = screen.IsPaletteDevice();
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return screen.WidthMm();
    case VERTSIZE: return screen.HeightMm();
    case HORZRES:
    case DESKTOPHORZRES: return screen.Width();
    case VERTRES:
    case DESKTOPVERTRES: return screen.Height();
    case BITSPIXEL: return palette ? 8 : 24;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return palette ? 20 : -1;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E00;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_FLOODFILL | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the two values above: the square root of 36 * 36 + 36 * 36 is about 50.9,
    // rounded to 51.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    case VREFRESH: return 60;
    default: return 0;
    }
}

BOOL GetDCOrgEx(HDC hdc, LPPOINT origin) {
    auto dc = LookupDc(hdc);
    if (!dc || !origin)
        return FALSE;
    // Without this, a window moved since the last drawing call would report its old origin.
    dc->RefreshWindowArea();
    *origin = dc->origin;
    return TRUE;
}

namespace {

// Shared by the getters and setters below: looks up the DC, runs the callable on its attributes
// and passes on its result. Setters use std::exchange to return the previous value; a bad handle
// returns `failure`.
template <typename T, typename Set> T SwapAttribute(HDC hdc, T failure, Set set) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return failure;
    return set(dc->attr);
}

} // namespace

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return SwapAttribute(hdc, CLR_INVALID, [&](DcAttributes& a) { return std::exchange(a.bkColor, color); });
}
COLORREF GetBkColor(HDC hdc) {
    return SwapAttribute(hdc, CLR_INVALID, [](DcAttributes& a) { return a.bkColor; });
}
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return SwapAttribute(hdc, CLR_INVALID, [&](DcAttributes& a) { return std::exchange(a.textColor, color); });
}
COLORREF GetTextColor(HDC hdc) {
    return SwapAttribute(hdc, CLR_INVALID, [](DcAttributes& a) { return a.textColor; });
}
int SetBkMode(HDC hdc, int mode) {
    // Invalid modes are refused before the lookup, so the attribute keeps its value and no last
    // error is set. The other setters with a range check work the same way.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return SwapAttribute(hdc, 0, [&](DcAttributes& a) { return std::exchange(a.bkMode, mode); });
}
int GetBkMode(HDC hdc) {
    return SwapAttribute(hdc, 0, [](DcAttributes& a) { return a.bkMode; });
}
int SetROP2(HDC hdc, int rop2) {
    if (rop2 < 1 || rop2 > 16)
        return 0;
    return SwapAttribute(hdc, 0, [&](DcAttributes& a) { return std::exchange(a.rop2, rop2); });
}
int GetROP2(HDC hdc) {
    return SwapAttribute(hdc, 0, [](DcAttributes& a) { return a.rop2; });
}
int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return SwapAttribute(hdc, 0, [&](DcAttributes& a) { return std::exchange(a.polyFillMode, mode); });
}
int GetPolyFillMode(HDC hdc) {
    return SwapAttribute(hdc, 0, [](DcAttributes& a) { return a.polyFillMode; });
}
int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return SwapAttribute(hdc, 0, [&](DcAttributes& a) { return std::exchange(a.stretchMode, mode); });
}
int GetStretchBltMode(HDC hdc) {
    return SwapAttribute(hdc, 0, [](DcAttributes& a) { return a.stretchMode; });
}
int SetArcDirection(HDC hdc, int direction) {
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    return SwapAttribute(hdc, 0, [&](DcAttributes& a) { return std::exchange(a.arcDirection, direction); });
}
int GetArcDirection(HDC hdc) {
    return SwapAttribute(hdc, 0, [](DcAttributes& a) { return a.arcDirection; });
}
int SetTextCharacterExtra(HDC hdc, int extra) {
    // Zero is an ordinary spacing, so failure needs a value that is not a plausible one.
    return SwapAttribute(hdc, static_cast<int>(0x80000000),
                         [&](DcAttributes& a) { return std::exchange(a.textCharacterExtra, extra); });
}
int GetTextCharacterExtra(HDC hdc) {
    return SwapAttribute(hdc, static_cast<int>(0x80000000), [](DcAttributes& a) { return a.textCharacterExtra; });
}

BOOL GdiFlush() { return TRUE; }
