/*
 * Moves pixels between packed DIB data and bitmaps or DCs. Incoming data is checked by CheckDib,
 * decoded by Decode into one byte per pixel in the target's own values, and written by
 * StorePixels; SetDIBits and StretchDIBits share that path, and CreateDIBitmap and
 * SetDIBitsToDevice build on them. GetDIBits runs the other way, from pixel values back to
 * colours. The colour table functions work on the DIB section selected into a DC. An 8-bit bitmap
 * with an empty colour table holds system palette indices, so its colours come from the screen
 * palette.
 */
#include "platform/win32/gdi/DibSections.h"

#include "platform/win32/gdi/BlitEngine.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DibConversion.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/gdi/Palettes.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// How a DC turns DIB colours into pixel values of a target depth.
struct Resolver {
    std::shared_ptr<DeviceContextObject> dc; // may be a stand-in with the default palette
    int targetBitsPerPixel = 8;
    // Maps a packed RGB colour to its resolved pixel value. It lives for one Decode call, so a
    // palette change between calls cannot leave stale entries.
    std::unordered_map<std::uint32_t, std::uint8_t> cache;

    std::uint8_t Color(BYTE r, BYTE g, BYTE b) {
        // The weights add up to 1000, so the weighted brightness is compared with 128 on a 0 to
        // 255 scale. Pure green gives 255 * 587 = 149685 and becomes 1; pure red gives 76245 and
        // becomes 0.
        if (targetBitsPerPixel == 1)
            return (r * 299 + g * 587 + b * 114) >= 128 * 1000 ? 1 : 0;
        // Red goes in the low byte: r 0x10, g 0x20, b 0x30 gives the key 0x302010. Distinct
        // colours therefore never share an entry.
        std::uint32_t key = r | (g << 8) | (static_cast<std::uint32_t>(b) << 16);
        auto it = cache.find(key);
        if (it != cache.end())
            return it->second;
        std::uint8_t v = dc->ResolveColor(RGB(r, g, b));
        cache.emplace(key, v);
        return v;
    }
    std::uint8_t PaletteIndex(WORD index) {
        std::uint8_t system = dc->ResolveColor(PALETTEINDEX(index));
        // A system index means nothing on a 1-bit target, so it is turned back into its screen
        // colour and then put through the brightness test in Color.
        if (targetBitsPerPixel == 1) {
            COLORREF c = PixelToColorOnScreen(system);
            return Color(GetRValue(c), GetGValue(c), GetBValue(c));
        }
        return system;
    }
};

// Never returns null. A null or unknown handle gets a temporary screen DC with the initial
// attributes, which is not entered in any handle table here and goes away with its last
// shared_ptr.
std::shared_ptr<DeviceContextObject> DcOrDefault(HDC hdc) {
    if (hdc) {
        if (auto dc = LookupDc(hdc))
            return dc;
    }
    auto dc = std::make_shared<DeviceContextObject>(DeviceContextObject::Target::Screen);
    dc->attr = InitialDcAttributes();
    return dc;
}

// Decodes DIB data to pixel values for a target depth.
bool Decode(HDC hdc, const BITMAPINFO* info, UINT usage, const void* bits, int targetBitsPerPixel, DibLayout& layout,
            std::vector<std::uint8_t>& pixels) {
    // No buffer lengths are known here, so the caller must make sure that info and bits are as
    // long as the header implies.
    auto checked = CheckDib(info, SIZE_MAX, usage, SIZE_MAX);
    if (!checked || !bits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    layout = checked.Value();
    // One resolver serves the whole decode. Both callbacks refer to it, which lets repeated
    // colours share its cache.
    Resolver resolver{DcOrDefault(hdc), targetBitsPerPixel, {}};
    DecodeDib(layout, info, usage, static_cast<const std::uint8_t*>(bits),
              [&](BYTE r, BYTE g, BYTE b) { return resolver.Color(r, g, b); },
              [&](WORD i) { return resolver.PaletteIndex(i); }, pixels);
    return true;
}

// Copies decoded rows into the bitmap from row firstRow on, dropping rows and columns that fall
// outside it. The source index steps by the full DIB width even when the bitmap is narrower: with
// a width of 10 and a surface of 8, row 2 still starts at index 20.
void StorePixels(BitmapObject& bitmap, const std::vector<std::uint8_t>& pixels, int width, int firstRow, int rows) {
    Surface s = bitmap.GetSurface();
    for (int y = 0; y < rows; ++y) {
        int target = firstRow + y;
        if (target < 0 || target >= s.height)
            continue;
        for (int x = 0; x < std::min(width, s.width); ++x)
            WritePixel(s, x, target, pixels[static_cast<std::size_t>(y) * width + x]);
    }
}

} // namespace

// Clears *bits before any check, so a failed call leaves the caller with a null pointer. Only 1
// and 8 bits per pixel are accepted; other depths set ERROR_INVALID_PARAMETER.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    if (bits)
        *bits = nullptr;
    auto checked = CheckDib(info, SIZE_MAX, usage, SIZE_MAX);
    if (!checked || (checked.Value().bitsPerPixel != 8 && checked.Value().bitsPerPixel != 1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DibLayout& l = checked.Value();
    // Stays empty for a 1-bit section and for an identity palette table. For 8 bits, empty means
    // that pixel values are system indices.
    std::vector<RGBQUAD> table;
    if (l.bitsPerPixel == 8) {
        const std::uint8_t* raw = reinterpret_cast<const std::uint8_t*>(info) + l.headerBytes;
        if (usage == DIB_PAL_COLORS) {
            // Indices into the DC's palette: system indices when that is the identity.
            auto dc = DcOrDefault(hdc);
            // Identity needs all 256 entries, each resolving to its own position; a shorter table
            // gets real colours even if its entries match.
            bool identity = l.colorCount == 256;
            std::vector<std::uint8_t> system(l.colorCount);
            for (std::size_t i = 0; i < l.colorCount; ++i) {
                // Table entries are 16-bit words with the low byte first: bytes 0x05, 0x01 give
                // index 0x0105.
                WORD index = static_cast<WORD>(raw[2 * i] | (raw[2 * i + 1] << 8));
                system[i] = dc->ResolveColor(PALETTEINDEX(index));
                identity = identity && system[i] == i;
            }
            if (!identity) {
                // The indices are fixed as colours at creation, so the section's table does not
                // follow later changes of the DC's palette.
                for (std::uint8_t s : system) {
                    COLORREF c = PixelToColorOnScreen(s);
                    table.push_back({GetBValue(c), GetGValue(c), GetRValue(c), 0});
                }
            }
        } else {
            // Entries are four bytes in blue, green, red order; the fourth byte is replaced by 0.
            for (std::size_t i = 0; i < l.colorCount; ++i)
                table.push_back({raw[4 * i], raw[4 * i + 1], raw[4 * i + 2], 0});
        }
        // Padding with black lets any pixel byte index the table, which GetDIBits does without a
        // bounds check. An empty table must stay empty, since that selects the screen palette.
        if (!table.empty())
            table.resize(256, RGBQUAD{0, 0, 0, 0});
    }
    auto bitmap = BitmapObject::CreateDib(l.width, l.height, l.bitsPerPixel, l.topDown, std::move(table));
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The memory belongs to the bitmap, so the caller must not free it or use it after the bitmap
    // is gone.
    if (bits)
        *bits = bitmap->Storage();
    return InsertGdiObject<HBITMAP>(bitmap);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    if (!header) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A negative height only marks top-down rows; the bitmap itself needs the positive size.
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Like the original, the bitmap is compatible with the DC: 8 bits on the screen.
    HBITMAP bitmap = CreateBitmap(header->biWidth, height, 1, header->biBitCount == 1 && !hdc ? 1 : 8, nullptr);
    // The size comes from header but the layout of the data from info, and the two may differ:
    // SetDIBits clips whatever falls outside the bitmap.
    if (bitmap && (init & CBM_INIT) && bits && info)
        SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), bits, info, usage);
    return bitmap;
}

int SetDIBits(HDC hdc, HBITMAP hbitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    auto bitmap = HandleTable::LookupAs<BitmapObject>(hbitmap, HandleKind::Bitmap);
    if (!bitmap || !info)
        return 0;
    // The data holds `lines` scan lines from scan `start` (counted from the bottom of a
    // bottom-up DIB): decode them as a DIB of that height.
    BITMAPINFOHEADER partHeader = info->bmiHeader;
    const bool topDown = partHeader.biHeight < 0;
    const int fullHeight = topDown ? -partHeader.biHeight : partHeader.biHeight;
    // Also turns away a height of zero, and guarantees that the subtraction below cannot wrap.
    if (start >= static_cast<UINT>(std::max(fullHeight, 0)))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(fullHeight) - start);
    std::vector<std::uint8_t> copy(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto checkedFull = CheckDib(info, SIZE_MAX, usage, SIZE_MAX);
    if (!checkedFull)
        return 0;
    // The caller's info is const, so the header and colour table are copied before the height is
    // changed to that of the part.
    copy.resize(checkedFull.Value().headerBytes + checkedFull.Value().tableBytes);
    std::memcpy(copy.data(), info, copy.size());
    auto* part = reinterpret_cast<BITMAPINFO*>(copy.data());
    // The sign is kept so that the part decodes in the same row direction as the whole DIB.
    part->bmiHeader.biHeight = topDown ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
    DibLayout layout;
    std::vector<std::uint8_t> pixels;
    if (!Decode(hdc, part, usage, bits, bitmap->BitsPerPixel(), layout, pixels))
        return 0;
    // Top row of the decoded part in the bitmap.
    int firstRow = topDown ? static_cast<int>(start) : fullHeight - static_cast<int>(start) - static_cast<int>(lines);
    StorePixels(*bitmap, pixels, layout.width, firstRow, layout.height);
    return static_cast<int>(lines);
}

// With null bits this only fills in the header; otherwise it writes the scan lines and, for
// DIB_RGB_COLORS at 1 or 8 bits, the colour table. A valid DC is required in both modes.
int GetDIBits(HDC hdc, HBITMAP hbitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    auto bitmap = HandleTable::LookupAs<BitmapObject>(hbitmap, HandleKind::Bitmap);
    if (!bitmap || !info || !LookupDc(hdc))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (!bits) {
        // Describe the bitmap.
        h.biWidth = bitmap->Width();
        h.biHeight = bitmap->Height();
        h.biPlanes = 1;
        // A depth already set by the caller is kept, so the size can be asked for in another
        // format. A 10 pixel wide bitmap at 24 bits needs 30 bytes a row, rounded up to 32.
        if (h.biBitCount == 0)
            h.biBitCount = static_cast<WORD>(bitmap->BitsPerPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(BitmapRowBytes(h.biWidth, h.biBitCount, 4) * bitmap->Height());
        return bitmap->Height();
    }
    if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 1)
        return 0;
    // Only the sign of biHeight is used here. Row length and row count come from the bitmap, so
    // the output buffer must be sized for the bitmap's width rather than biWidth.
    const bool topDown = h.biHeight < 0;
    const int height = bitmap->Height();
    if (start >= static_cast<UINT>(height))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(height) - start);
    const std::size_t rowBytes = BitmapRowBytes(bitmap->Width(), h.biBitCount, 4);
    auto system = Screen::Instance().Palette();
    Surface s = bitmap->GetSurface();
    // Picks the colour source in order: fixed black and white for 1 bit, then the bitmap's own
    // table, then the screen palette.
    auto colorOf = [&](std::uint8_t v) -> RGBQUAD {
        if (bitmap->BitsPerPixel() == 1)
            return v ? RGBQUAD{255, 255, 255, 0} : RGBQUAD{0, 0, 0, 0};
        if (!bitmap->ColorTable().empty())
            return bitmap->ColorTable()[v];
        return {system[v].peBlue, system[v].peGreen, system[v].peRed, 0};
    };
    auto* out = static_cast<std::uint8_t*>(bits);
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);
        // Bottom-up output starts with the last row: for height 100, scan 0 reads y 99.
        const int y = topDown ? scan : height - 1 - scan;
        std::uint8_t* row = out + rowBytes * i;
        // The 1-bit case only ever sets bits, so the row must start at zero; this also clears the
        // padding bytes.
        std::memset(row, 0, rowBytes);
        for (int x = 0; x < bitmap->Width(); ++x) {
            std::uint8_t v = ReadPixel(s, x, y);
            // Values are copied unconverted; the colour table written at the end gives them their
            // meaning.
            if (h.biBitCount == 8) {
                row[x] = v;
            } else if (h.biBitCount == 1) {
                RGBQUAD c = colorOf(v);
                // The threshold is an average of 128 per channel, unweighted: grey 128 sums to 384
                // and sets the bit, grey 127 sums to 381 and does not. The leftmost pixel takes
                // the highest bit.
                if (c.rgbRed + c.rgbGreen + c.rgbBlue >= 384)
                    row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            } else {
                RGBQUAD c = colorOf(v);
                row[3 * x] = c.rgbBlue;
                row[3 * x + 1] = c.rgbGreen;
                row[3 * x + 2] = c.rgbRed;
            }
        }
    }
    // The caller must leave room for 2 or 256 entries after the header, although bmiColors is
    // declared with one.
    if (h.biBitCount <= 8 && usage == DIB_RGB_COLORS) {
        const int entries = 1 << h.biBitCount;
        for (int i = 0; i < entries; ++i)
            info->bmiColors[i] = colorOf(static_cast<std::uint8_t>(h.biBitCount == 1 ? i : i));
        // Black and white match the bits packed above, whatever colours the bitmap itself has.
        if (h.biBitCount == 1) {
            info->bmiColors[0] = {0, 0, 0, 0};
            info->bmiColors[1] = {255, 255, 255, 0};
        }
    }
    return static_cast<int>(lines);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0;
    DibLayout layout;
    std::vector<std::uint8_t> pixels;
    const int depth = dc->GetSurface().bitsPerPixel;
    if (!Decode(hdc, info, usage, bits, depth, layout, pixels))
        return 0;
    // The decoded picture as a top-down surface of destination values.
    auto picture = BitmapObject::Create(layout.width, layout.height, depth);
    if (!picture)
        return 0;
    StorePixels(*picture, pixels, layout.width, 0, layout.height);
    // Source rows of a bottom-up DIB count from its bottom.
    int top = layout.topDown ? sourceY : layout.height - sourceY - sourceHeight;
    BlitRequest request;
    Mapping m(dc->attr);
    // Both corners are mapped, because the mapping or a negative size can swap them. The rectangle
    // is then put in order, and the swap survives only in the mirror flags.
    POINT a = m.ToDevice({x, y}), b = m.ToDevice({x + width, y + height});
    request.destinationRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    request.rop = Rop3Index(rop);
    request.hasSource = true;
    // The surface refers to the picture's memory, so picture must stay alive until RunBlit
    // returns.
    request.source.surface = picture->GetSurface();
    // The values are the destination's already: no translation between colour tables.
    if (dc->bitmap && dc->target == DeviceContextObject::Target::Memory)
        request.source.colorTable = &dc->bitmap->ColorTable();
    // A negative source size extends backwards: sourceX 50 with sourceWidth -20 covers 30 to 50.
    request.sourceRect = {std::min(sourceX, sourceX + sourceWidth), std::min(top, top + sourceHeight),
                          std::max(sourceX, sourceX + sourceWidth), std::max(top, top + sourceHeight)};
    // Mirrors only when exactly one side is flipped; two flips cancel out.
    request.mirrorX = (b.x < a.x) != (sourceWidth < 0);
    request.mirrorY = (b.y < a.y) != (sourceHeight < 0);
    // Values are already the destination's: a 1-bit picture must not be recoloured.
    if (depth == 1)
        request.source.backgroundValue = 1;
    RunBlit(*dc, request);
    // The result is the height of the whole DIB, not the number of rows drawn.
    return layout.height;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    // Source and destination sizes are equal, but the destination still passes through the DC's
    // mapping.
    if (StretchDIBits(hdc, x, y, static_cast<int>(width), static_cast<int>(height), sourceX, sourceY,
                      static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY) == 0)
        return 0;
    return static_cast<int>(scanLines);
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    auto dc = LookupDc(hdc);
    if (!dc || !colors || !dc->bitmap || !dc->bitmap->IsDibSection())
        return 0;
    const auto& table = dc->bitmap->ColorTable();
    // An empty table, as in a section that uses system indices, ends here with 0.
    if (start >= table.size())
        return 0;
    count = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy(table.begin() + start, table.begin() + start + count, colors);
    return count;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    auto dc = LookupDc(hdc);
    if (!dc || !colors || !dc->bitmap || !dc->bitmap->IsDibSection() || dc->bitmap->BitsPerPixel() != 8)
        return 0;
    // Works on a copy, which replaces the old table as a whole once the new entries are in.
    std::vector<RGBQUAD> table = dc->bitmap->ColorTable();
    // Starting from the screen palette keeps the colours of the entries outside the given range.
    if (table.empty()) {
        auto system = Screen::Instance().Palette();
        for (const PALETTEENTRY& e : system)
            table.push_back({e.peBlue, e.peGreen, e.peRed, 0});
    }
    if (start >= table.size())
        return 0;
    // With 256 entries, start 250 and count 10, only 6 are set and 6 is returned.
    count = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy(colors, colors + count, table.begin() + start);
    dc->bitmap->SetColorTable(std::move(table));
    return count;
}
