/*
 * Brings icons from several sources into one form, an IconPicture of RGB colours and mask bytes
 * owned by a handle table object, and turns that back into bitmaps for drawing and for
 * GetIconInfo. CreateIcon goes through CreateIconIndirect, which reads bitmaps, while
 * CreateIconFromResource decodes raw bytes. LoadIconA draws a stock picture or gets the bytes from
 * the installed resolver, and caches the resulting handle. A picture does not change once its
 * object exists, so drawing takes no lock here; the mutex guards the two caches.
 */
#include "platform/win32/window/Icons.h"

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Blits.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DibSections.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Palettes.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/StockIcons.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UserConstants.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr int kMaxIconSide = 256;

// What an HICON stands for. All but the stock flag is constant, and the functions below hold a
// shared reference while they work, so a DestroyIcon on another thread does not pull the picture
// from under them.
class IconObject final : public HandleObject {
public:
    IconObject(IconPicture p, bool icon, int hotX, int hotY)
        : HandleObject(HandleKind::Icon), picture(std::move(p)), isIcon(icon), hotX(hotX), hotY(hotY) {}
    const IconPicture picture;
    const bool isIcon;
    const int hotX, hotY;
    bool stock = false; // shared: DestroyIcon leaves it
};

// Guards both caches. It stays held while a missing icon is made, so two threads asking for the
// same one get the same handle.
std::mutex s_stockLock;
// The map is allocated and never deleted, so it remains usable while static objects are destroyed
// at exit.
std::map<int, HICON>& StockIcons() {
    static auto* icons = new std::map<int, HICON>;
    return *icons;
}

// The key is the module with the upper-case name, or with "#" and the number for an integer name.
std::map<std::pair<HINSTANCE, std::string>, HICON>& ModuleIcons() {
    static auto* icons = new std::map<std::pair<HINSTANCE, std::string>, HICON>;
    return *icons;
}

// Atomic, because a resolver can be exchanged while another thread loads an icon.
std::atomic<IconResourceResolver> s_resolver{nullptr};

HICON Insert(IconPicture picture, bool icon, int hotX, int hotY) {
    return static_cast<HICON>(HandleTable::Insert(std::make_shared<IconObject>(std::move(picture), icon, hotX, hotY)));
}

// The limit also keeps the pixel arithmetic far inside an int: at most 256 x 256 = 65536 pixels.
bool SizeOk(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxIconSide && height <= kMaxIconSide;
}

// A bitmap's pixels as RGB colours (1-bit: white for 1) and as a mask (1 for white).
bool ReadBitmap(HBITMAP bitmap, int rowsFrom, int width, int height, std::vector<COLORREF>* colors,
                std::vector<std::uint8_t>* mask) {
    // The bitmap may be larger than the part asked for but not smaller; rowsFrom selects the lower
    // half of a double-height mask.
    BITMAP info{};
    if (!GetObject(bitmap, sizeof info, &info) || info.bmWidth < width || info.bmHeight < rowsFrom + height)
        return false;
    // Through a 24-bit top-down DIB: the blitter turns indices into colours on the way.
    BITMAPINFO bmi{};
    // The negative height asks for top-down rows, so row y starts at y * rowBytes.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Rows are padded to 4 bytes: 17 pixels need 51 bytes and take 52.
    std::size_t rowBytes = BitmapRowBytes(info.bmWidth, 24, 4);
    std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(info.bmHeight));
    HDC dc = GetDC(nullptr);
    int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), bits.data(), &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows <= 0)
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = bits.data() + rowBytes * static_cast<std::size_t>(rowsFrom + y) + 3 * x;
            // The DIB stores blue, green, red, the reverse of RGB's arguments.
            COLORREF color = RGB(p[2], p[1], p[0]);
            if (colors)
                colors->push_back(color);
            if (mask)
                mask->push_back(color == RGB(255, 255, 255) ? 1 : 0);
        }
    return true;
}

// The picture as an 8-bit DIB section with a colour table of its own colours, so that each
// blit finds the nearest colour of the destination's palette.
HBITMAP ColorBitmapOf(const IconPicture& picture) {
    std::vector<COLORREF> table;
    std::vector<std::uint8_t> indices(picture.colors.size());
    for (std::size_t i = 0; i < picture.colors.size(); ++i) {
        auto at = std::find(table.begin(), table.end(), picture.colors[i]);
        if (at == table.end()) {
            // An index is one byte, so the table must stop at 256 entries.
            if (table.size() == 256)
                at = table.begin(); // more colours than a palette holds: the first stands in
            else
                at = table.insert(table.end(), picture.colors[i]);
        }
        indices[i] = static_cast<std::uint8_t>(at - table.begin());
    }
    // Room for a full table is reserved whatever the number of colours; the header's colour count
    // says how many entries are used.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    bmi->bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 8, BI_RGB, 0, 0, 0,
                      static_cast<DWORD>(table.size()), 0};
    auto* quads = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (std::size_t i = 0; i < table.size(); ++i)
        quads[i] = {GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return bitmap;
    std::size_t rowBytes = BitmapRowBytes(picture.width, 8, 4);
    // Copied row by row because the indices are packed while the DIB's rows are padded: at width
    // 17 the source advances 17 bytes and the destination 20.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(bits) + rowBytes * static_cast<std::size_t>(y),
                    indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                    static_cast<std::size_t>(picture.width));
    return bitmap;
}

// Packs the mask bytes into bits, the leftmost pixel in the highest bit, with rows padded to 16
// bits as CreateBitmap expects. Column 10 becomes 0x80 >> 2 = 0x20 in the row's second byte.
HBITMAP MaskBitmapOf(const IconPicture& picture) {
    std::size_t rowBytes = BitmapRowBytes(picture.width, 1, 2);
    std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(picture.height), 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.mask[static_cast<std::size_t>(y * picture.width + x)])
                bits[rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    return CreateBitmap(picture.width, picture.height, 1, 1, bits.data());
}

// The bit of row y, column x of 1-bit rows `rowBytes` long.
bool BitAt(const BYTE* bits, std::size_t rowBytes, int x, int y) {
    // The same bit order as in MaskBitmapOf: column 10 is read from the second byte, shifted right
    // by 5.
    return (bits[rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

} // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!instance) {
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
        std::lock_guard guard(s_stockLock);
        // The lookup itself creates an empty entry, which the failure path erases again so that
        // unknown ids do not pile up in the map.
        HICON& icon = StockIcons()[id];
        if (!icon) {
            IconPicture picture;
            if (!DrawStockIcon(id, picture)) {
                StockIcons().erase(id);
                SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
            auto object = std::make_shared<IconObject>(std::move(picture), true, 16, 16);
            // Set before the handle is inserted, so no DestroyIcon can find the flag still clear.
            object->stock = true;
            icon = static_cast<HICON>(HandleTable::Insert(object));
        }
        return icon;
    }
    // A module's icon is loaded once and shared, as the module's resources are.
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
    // Names that differ only in case share an entry. The cast to unsigned char is needed because
    // toupper is undefined for negative values.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::lock_guard guard(s_stockLock);
    auto& cached = ModuleIcons()[{instance, key}];
    // A cached handle is handed out only while it still names an icon; otherwise the resource is
    // loaded again.
    if (cached && HandleTable::Lookup(cached, HandleKind::Icon))
        return cached;
    IconResourceResolver resolver = s_resolver.load();
    std::vector<std::uint8_t> image;
    // The resolver runs with the lock held, and std::mutex is not recursive, so it must not call
    // LoadIconA.
    if (!resolver ||
        !resolver(instance, name, false, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), image)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HICON icon = CreateIconFromResource(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000);
    // The icon is shared by all who load it, so DestroyIcon must leave it alone. If decoding
    // failed the handle is null, and the null kept in the cache makes the next call try again.
    if (auto object = HandleTable::LookupAs<IconObject>(icon, HandleKind::Icon))
        object->stock = true;
    cached = icon;
    return icon;
}

HICON CreateIconIndirect(PICONINFO info) {
    if (!info || !info->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    BITMAP mask{};
    if (!GetObject(info->hbmMask, sizeof mask, &mask)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    IconPicture picture;
    picture.width = mask.bmWidth;
    // Without a colour bitmap the mask holds both halves: a 32 x 64 mask makes a 32 x 32 icon.
    picture.height = info->hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    if (!SizeOk(picture.width, picture.height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool read = ReadBitmap(info->hbmMask, 0, picture.width, picture.height, nullptr, &picture.mask);
    if (info->hbmColor) {
        read = read && ReadBitmap(info->hbmColor, 0, picture.width, picture.height, &picture.colors, nullptr);
    } else {
        // A monochrome icon: the XOR half below the AND half.
        std::vector<std::uint8_t> xorBits;
        read = read && ReadBitmap(info->hbmMask, picture.height, picture.width, picture.height, nullptr, &xorBits);
        for (std::uint8_t bit : xorBits)
            picture.colors.push_back(bit ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
    if (!read) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An icon's hot spot is its centre whatever the caller filled in; only a cursor keeps the
    // given one.
    int hotX = info->fIcon ? picture.width / 2 : static_cast<int>(info->xHotspot);
    int hotY = info->fIcon ? picture.height / 2 : static_cast<int>(info->yHotspot);
    return Insert(std::move(picture), info->fIcon != FALSE, hotX, hotY);
}

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel, const BYTE* andBits,
                 const BYTE* xorBits) {
    if (!SizeOk(width, height) || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 8) || !andBits || !xorBits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP mask = CreateBitmap(width, height, 1, 1, andBits);
    HBITMAP color = CreateBitmap(width, height, 1, bitsPerPixel, xorBits);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // The pixels have been copied into the icon's picture, so both bitmaps can go whether or not
    // the icon was made.
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

HICON CreateIconFromResource(const BYTE* bytes, DWORD size, BOOL icon, DWORD) {
    std::size_t at = 0;
    int hotX = 0, hotY = 0;
    if (!bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!icon) {
        if (size < 4) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        // The hot spot is two little-endian 16-bit numbers: the bytes 5 and 1 give 5 + 256 = 261.
        hotX = bytes[0] | (bytes[1] << 8);
        hotY = bytes[2] | (bytes[3] << 8);
        at = 4;
    }
    BITMAPINFOHEADER header{};
    if (size < at + sizeof header) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Copied out rather than read in place, since the bytes need not be aligned for the structure.
    std::memcpy(&header, bytes + at, sizeof header);
    // The header's height counts the XOR image and the AND mask together, so 64 means an icon 32
    // high. A negative height fails SizeOk.
    int width = header.biWidth, height = header.biHeight / 2;
    int bpp = header.biBitCount;
    if (header.biSize < sizeof header || !SizeOk(width, height) || header.biCompression != BI_RGB ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A colour count of 0 stands for the full table, 16 entries at 4 bits per pixel; above 8 bits
    // no table is expected.
    std::size_t colorCount = bpp <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << bpp)) : 0;
    if (colorCount > 256) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The header's own size is used, so a longer header than BITMAPINFOHEADER is stepped over
    // correctly.
    std::size_t tableAt = at + header.biSize;
    std::size_t xorRow = BitmapRowBytes(width, bpp, 4), andRow = BitmapRowBytes(width, 1, 4);
    std::size_t xorAt = tableAt + colorCount * 4;
    std::size_t andAt = xorAt + xorRow * static_cast<std::size_t>(height);
    // The whole layout is checked before a pixel is read. A 32 x 32 icon at 4 bits with a 40-byte
    // header has its table at 40, the XOR image at 40 + 64 = 104, the mask at 104 + 512 = 616 and
    // its end at 616 + 128 = 744.
    if (andAt + andRow * static_cast<std::size_t>(height) > size) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A pixel may name an entry beyond a shortened table; with 16 colours, index 200 gives black
    // instead of a read outside the table.
    auto tableColor = [&](std::size_t index) {
        if (index >= colorCount)
            return RGB(0, 0, 0);
        const BYTE* q = bytes + tableAt + index * 4;
        return RGB(q[2], q[1], q[0]);
    };
    IconPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        int row = height - 1 - y; // bottom-up
        const BYTE* xorBits = bytes + xorAt + xorRow * static_cast<std::size_t>(row);
        for (int x = 0; x < width; ++x) {
            COLORREF color;
            switch (bpp) {
            // The pointer is already at the row, so BitAt gets row 0 and needs no row length.
            case 1: color = tableColor(BitAt(xorBits, 0, x, 0)); break;
            // The left pixel of a pair is in the high four bits: 0x3A is colour 3, then colour 10.
            case 4: color = tableColor((xorBits[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
            case 8: color = tableColor(xorBits[x]); break;
            default: {
                // The fourth byte of a 32-bit pixel is ignored; transparency comes from the AND
                // mask alone.
                const BYTE* p = xorBits + x * (bpp / 8);
                color = RGB(p[2], p[1], p[0]);
                break;
            }
            }
            picture.colors.push_back(color);
            picture.mask.push_back(BitAt(bytes + andAt, andRow, x, row) ? 1 : 0);
        }
    }
    if (icon) {
        hotX = width / 2;
        hotY = height / 2;
    }
    return Insert(std::move(picture), icon != FALSE, hotX, hotY);
}

HICON CopyIcon(HICON icon) {
    auto object = HandleTable::LookupAs<IconObject>(icon, HandleKind::Icon);
    if (!object) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    // The new object starts with the stock flag clear, so even the copy of a shared icon is really
    // removed by DestroyIcon.
    return Insert(object->picture, object->isIcon, object->hotX, object->hotY);
}

BOOL DestroyIcon(HICON icon) {
    auto object = HandleTable::LookupAs<IconObject>(icon, HandleKind::Icon);
    if (!object) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (!object->stock) // stock icons are shared and live on
        HandleTable::Remove(icon);
    return TRUE;
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
    auto object = HandleTable::LookupAs<IconObject>(icon, HandleKind::Icon);
    if (!object || !info) {
        // A bad handle is reported ahead of a null info when both are wrong.
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    info->fIcon = object->isIcon;
    info->xHotspot = static_cast<DWORD>(object->hotX);
    info->yHotspot = static_cast<DWORD>(object->hotY);
    // The mask has the icon's single height, because a colour bitmap is made for monochrome icons
    // too.
    info->hbmMask = MaskBitmapOf(object->picture);
    // A device bitmap of the colours, as the caller would have made it.
    HBITMAP dib = ColorBitmapOf(object->picture);
    HDC screen = GetDC(nullptr);
    info->hbmColor = CreateCompatibleBitmap(screen, object->picture.width, object->picture.height);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    HGDIOBJ oldFrom = SelectObject(from, dib), oldTo = SelectObject(to, info->hbmColor);
    BitBlt(to, 0, 0, object->picture.width, object->picture.height, from, 0, 0, SRCCOPY);
    // Both bitmaps must leave their DCs: a selected bitmap cannot be deleted, and the caller must
    // be able to select the colour bitmap elsewhere.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    DeleteObject(dib);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    auto object = HandleTable::LookupAs<IconObject>(icon, HandleKind::Icon);
    if (!object) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    const IconPicture& picture = object->picture;
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : picture.width;
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : picture.height;
    // Flags that name neither part draw both.
    if (!(flags & DI_NORMAL))
        flags |= DI_NORMAL;
    HDC source = CreateCompatibleDC(hdc);
    if (!source)
        return FALSE;
    // The mask's 1 bits must come out as all ones and its 0 bits as zeros in the destination.
    COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(hdc, RGB(255, 255, 255));
    BOOL done = TRUE;
    HGDIOBJ old = nullptr;
    if (flags & DI_MASK) {
        HBITMAP mask = MaskBitmapOf(picture);
        old = SelectObject(source, mask);
        // With both parts, an opaque pixel is ANDed with zeros and turns black, ready to take the
        // icon's colour, while a transparent one is ANDed with ones and keeps the background. The
        // mask alone is simply copied.
        done &= StretchBlt(hdc, x, y, cx, cy, source, 0, 0, picture.width, picture.height,
                           (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
        SelectObject(source, old);
        DeleteObject(mask);
    }
    if (flags & DI_IMAGE) {
        HBITMAP color = ColorBitmapOf(picture);
        old = SelectObject(source, color);
        // XOR over black gives the icon's colour, and a black transparent pixel leaves the
        // background alone; a white transparent pixel inverts it. This works only after the mask
        // has been drawn.
        done &= StretchBlt(hdc, x, y, cx, cy, source, 0, 0, picture.width, picture.height,
                           (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
        SelectObject(source, old);
        DeleteObject(color);
    }
    // The DC belongs to the caller, so its colours are put back even when a blit failed.
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBack);
    DeleteDC(source);
    return done;
}

bool GetIconPicture(HICON icon, IconPicture& picture) {
    auto object = HandleTable::LookupAs<IconObject>(icon, HandleKind::Icon);
    if (!object)
        return false;
    // A copy, which stays valid after the icon is destroyed; on failure the caller's picture is
    // left untouched.
    picture = object->picture;
    return true;
}

// Returns the previous resolver so that it can be put back. With null installed, module icons
// already cached still load, and others fail with ERROR_RESOURCE_NAME_NOT_FOUND.
IconResourceResolver SetIconResourceResolver(IconResourceResolver resolver) { return s_resolver.exchange(resolver); }

IconResourceResolver CurrentIconResourceResolver() { return s_resolver.load(); }
