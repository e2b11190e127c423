/*
 * Keeps lists of equally sized small images behind handles and draws them pixel by pixel. Bitmaps
 * come in through ReadImages, which converts them to screen palette indices and has CutStrip slice
 * them into images; icons are scaled and converted in ImageList_ReplaceIcon. ImageList_DrawEx
 * later writes those stored indices to the target within its clip rectangles, consulting the
 * transparency flags, background colour and blend style. The exported functions find their list
 * through Lookup, and the stored pixel arrays must match the list's current cx and cy, since they
 * are indexed without further checks.
 */
#include "platform/win32/controls/ImageList.h"

#include "platform/win32/controls/ControlNotify.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Blits.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawTarget.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Icons.h"

#include <algorithm>
#include <map>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Largest image side: an image list holds small icons; this keeps cx x cy x count in range.
constexpr int kMaxSide = 1024;
constexpr int kMaxImages = 65536;

// One image: palette indices, row by row, and (with ILC_MASK) 1 where the pixel is transparent.
struct Image {
    std::vector<std::uint8_t> pixels;
    // Stays empty in a list without ILC_MASK, so Masked() has to be tested before this is indexed.
    std::vector<std::uint8_t> transparent;
};

// Threads: an image list is used by the thread of the controls it serves, as on the original.
class ImageListObject final : public HandleObject {
public:
    ImageListObject(int cx, int cy, UINT flags) : HandleObject(HandleKind::ImageList), cx(cx), cy(cy), flags(flags) {}
    bool Masked() const { return (flags & ILC_MASK) != 0; }

    int cx;
    int cy;
    UINT flags;
    // With CLR_NONE, a draw that asks for the default background leaves transparent pixels
    // untouched.
    COLORREF background = CLR_NONE;
    std::vector<Image> images;
};

// The returned shared_ptr keeps the list alive while the caller works on it. For an unknown handle
// the last error is already set, so callers can simply return their failure value.
std::shared_ptr<ImageListObject> Lookup(HIMAGELIST himl) {
    auto list = HandleTable::LookupAs<ImageListObject>(himl, HandleKind::ImageList);
    if (!list)
        SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

// The pixels of a bitmap (any depth, DIB sections included) as the screen's palette indices
// (8 bpp) or its 0/1 values (1 bpp), width x height, top row first: blitted through a memory
// DC so that every conversion the blitter knows applies.
bool ReadBitmap(HBITMAP source, int bitsPerPixel, int& width, int& height, std::vector<std::uint8_t>& out) {
    BITMAP info{};
    if (!source || !GetObjectA(source, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    width = info.bmWidth;
    height = info.bmHeight;
    // The copy's depth decides what is read back: 8 gives palette indices, 1 gives mask bits. The
    // source bitmap itself is only read.
    HBITMAP copy = CreateBitmap(width, height, 1, static_cast<UINT>(bitsPerPixel), nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    bool ok = copy && from && to;
    if (ok) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, copy);
        ok = BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY) != FALSE;
        // Both bitmaps are selected out again before the clean-up, because GDI does not delete a
        // bitmap that is still selected into a DC.
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (ok) {
        auto bitmap = HandleTable::LookupAs<BitmapObject>(copy, HandleKind::Bitmap);
        Surface s = bitmap->GetSurface();
        out.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out[static_cast<std::size_t>(y) * width + x] = ReadPixel(s, x, y);
    }
    // The clean-up runs on success and failure alike, so each handle is tested: any of the three
    // creations may have failed.
    if (to)
        DeleteDC(to);
    if (from)
        DeleteDC(from);
    if (copy)
        DeleteObject(copy);
    return ok;
}

// Cuts a strip of width x height pixels into images of cx x cy (as many as fit across, at
// least one; pixels beyond the strip are transparent, or 0 without a mask).
std::vector<Image> CutStrip(const ImageListObject& list, int width, int height, const std::vector<std::uint8_t>& pixels,
                            const std::vector<std::uint8_t>* mask) {
    // With cx 16, a strip 40 wide gives 2 images and its last 8 columns are dropped. A strip 10
    // wide still gives 1 image, whose columns 10 to 15 keep the blank values assigned below.
    // Callers may therefore rely on a first image.
    int count = std::max(1, width / list.cx);
    std::vector<Image> images(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Image& image = images[static_cast<std::size_t>(i)];
        image.pixels.assign(static_cast<std::size_t>(list.cx) * list.cy, 0);
        // Everything starts transparent; the copy loop then overwrites the flag for each pixel the
        // strip really covers.
        if (list.Masked())
            image.transparent.assign(image.pixels.size(), 1);
        for (int y = 0; y < std::min(list.cy, height); ++y) {
            for (int x = 0; x < list.cx && i * list.cx + x < width; ++x) {
                // The source is strided by the whole strip's width and the destination by one
                // image's. For image 1 of a 32 wide strip with cx 16, pixel (3, 2) is read from 2
                // * 32 + 16 + 3 = 83 and stored at 2 * 16 + 3 = 35.
                std::size_t from = static_cast<std::size_t>(y) * width + i * list.cx + x;
                std::size_t to = static_cast<std::size_t>(y) * list.cx + x;
                image.pixels[to] = pixels[from];
                // Without a mask a covered pixel is opaque. The mask is indexed like the pixels,
                // so it must have the same row width.
                if (list.Masked())
                    image.transparent[to] = mask ? (*mask)[from] : 0;
            }
        }
    }
    return images;
}

int Append(ImageListObject& list, std::vector<Image> images) {
    // The check comes before anything is moved, so a strip is added whole or not at all, and the
    // count stays small enough for the int index returned.
    if (list.images.size() + images.size() > static_cast<std::size_t>(kMaxImages)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    int first = static_cast<int>(list.images.size());
    for (Image& image : images)
        list.images.push_back(std::move(image));
    return first;
}

// Reads the image and optional mask bitmaps into images of the list.
bool ReadImages(const ImageListObject& list, HBITMAP image, HBITMAP mask, std::vector<Image>& out) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    if (!ReadBitmap(image, 8, width, height, pixels)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<std::uint8_t> maskBits;
    int maskWidth = 0;
    int maskHeight = 0;
    // Only the image bitmap is required. A mask that is absent, unreadable or smaller than the
    // image in either direction does not fail the call; the covered pixels are then opaque.
    bool haveMask = list.Masked() && mask && ReadBitmap(mask, 1, maskWidth, maskHeight, maskBits);
    if (haveMask && (maskWidth < width || maskHeight < height))
        haveMask = false;
    if (haveMask) {
        // The mask bitmap's rows may be wider than the image's; keep the image's columns.
        std::vector<std::uint8_t> cropped(static_cast<std::size_t>(width) * height);
        // Rows are repacked to the image's width, which CutStrip uses for both arrays. With a mask
        // 40 wide and an image 32 wide, row 1 moves from offset 40 to offset 32.
        for (int y = 0; y < height; ++y)
            std::copy_n(&maskBits[static_cast<std::size_t>(y) * maskWidth], width, &cropped[static_cast<std::size_t>(y) * width]);
        maskBits.swap(cropped);
    }
    out = CutStrip(list, width, height, pixels, haveMask ? &maskBits : nullptr);
    return true;
}

// The system palette index a colour shows as on the screen.
std::uint8_t ScreenIndexOf(COLORREF color) {
    HDC screen = GetDC(nullptr);
    auto dc = LookupDc(screen);
    // Falls back to index 0 when the screen DC cannot be looked up.
    std::uint8_t index = dc ? dc->ResolveColor(color) : 0;
    ReleaseDC(nullptr, screen);
    return index;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int /*grow*/) {
    if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageListObject>(cx, cy, flags);
    // `initial` only reserves capacity; the new list has no images. The clamp keeps a negative
    // value from turning into a huge size and bounds what a large one can reserve.
    list->images.reserve(static_cast<std::size_t>(std::clamp(initial, 0, 256)));
    return static_cast<HIMAGELIST>(HandleTable::Insert(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
    if (!Lookup(himl))
        return FALSE;
    HandleTable::Remove(himl);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
    auto list = Lookup(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count) {
    auto list = Lookup(himl);
    if (!list || count > static_cast<UINT>(kMaxImages))
        return FALSE;
    // Used only when the list grows: new images are fully transparent with a mask, or all index 0
    // without one. Shrinking drops images from the end.
    Image blank;
    blank.pixels.assign(static_cast<std::size_t>(list->cx) * list->cy, 0);
    if (list->Masked())
        blank.transparent.assign(blank.pixels.size(), 1);
    list->images.resize(count, blank);
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
    auto list = Lookup(himl);
    std::vector<Image> images;
    if (!list || !ReadImages(*list, image, mask, images))
        return -1;
    return Append(*list, std::move(images));
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor) {
    auto list = Lookup(himl);
    std::vector<Image> images;
    // Passing no mask makes every covered pixel opaque, so the loop below only has to mark those
    // that match the key colour.
    if (!list || !ReadImages(*list, image, nullptr, images))
        return -1;
    if (list->Masked()) {
        // The comparison is between palette indices, not colours, so every source colour that
        // converts to the same index as maskColor becomes transparent. A list without a mask
        // ignores maskColor.
        std::uint8_t key = ScreenIndexOf(maskColor);
        for (Image& each : images)
            for (std::size_t i = 0; i < each.pixels.size(); ++i)
                if (each.pixels[i] == key) {
                    each.transparent[i] = 1;
                    each.pixels[i] = 0;
                }
    }
    return Append(*list, std::move(images));
}

BOOL ImageList_Replace(HIMAGELIST himl, int index, HBITMAP image, HBITMAP mask) {
    auto list = Lookup(himl);
    std::vector<Image> images;
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ReadImages(*list, image, mask, images))
        return FALSE;
    // Only the first image of the strip is used, and CutStrip returns at least one, so front() is
    // valid here.
    list->images[static_cast<std::size_t>(index)] = std::move(images.front());
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int index, HICON icon) {
    auto list = Lookup(himl);
    if (!list)
        return -1;
    IconPicture picture;
    // An index of -1 is allowed and means append; other values must name an existing image.
    if (index < -1 || index >= static_cast<int>(list->images.size()) || !GetIconPicture(icon, picture) || picture.width <= 0 ||
        picture.height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // Nearest-pixel scaling to the list's size; each colour resolved once.
    Image image;
    image.pixels.assign(static_cast<std::size_t>(list->cx) * list->cy, 0);
    // Starts opaque, unlike the blank images elsewhere, because the scaled icon covers the whole
    // image and the loop marks the transparent pixels.
    if (list->Masked())
        image.transparent.assign(image.pixels.size(), 0);
    std::map<COLORREF, std::uint8_t> indexOf;
    for (int y = 0; y < list->cy; ++y) {
        int sy = y * picture.height / list->cy;
        for (int x = 0; x < list->cx; ++x) {
            // Integer division keeps sx below picture.width, since x is below cx. An icon 32 wide
            // in a list 16 wide takes column 10 for x 5; one 16 wide in a list 32 wide takes
            // column 2 for both 4 and 5.
            int sx = x * picture.width / list->cx;
            std::size_t from = static_cast<std::size_t>(sy) * picture.width + sx;
            std::size_t to = static_cast<std::size_t>(y) * list->cx + x;
            // A transparent icon pixel keeps index 0, which is also what a list without a mask
            // will draw there.
            if (picture.mask[from]) {
                if (list->Masked())
                    image.transparent[to] = 1;
                continue;
            }
            auto [it, fresh] = indexOf.try_emplace(picture.colors[from], 0);
            // ScreenIndexOf gets and releases a screen DC on each call, so it runs only when the
            // colour was newly inserted; the 0 placed by try_emplace is replaced at once.
            if (fresh)
                it->second = ScreenIndexOf(picture.colors[from]);
            image.pixels[to] = it->second;
        }
    }
    if (index >= 0) {
        list->images[static_cast<std::size_t>(index)] = std::move(image);
        return index;
    }
    std::vector<Image> one;
    one.push_back(std::move(image));
    return Append(*list, std::move(one));
}

BOOL ImageList_Remove(HIMAGELIST himl, int index) {
    auto list = Lookup(himl);
    if (!list)
        return FALSE;
    // An index of -1 empties the list, and succeeds even when it is already empty.
    if (index == -1) {
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Later images move down by one, so indices above the removed one now name different images.
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    auto list = Lookup(himl);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
    auto list = Lookup(himl);
    if (!list || cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide)
        return FALSE;
    // As on the original, a new size empties the list.
    list->cx = cx;
    list->cy = cy;
    // Stored images were sized for the old cx and cy, while ImageList_DrawEx strides them by the
    // current cx; one that stayed could be read out of bounds.
    list->images.clear();
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color) {
    auto list = Lookup(himl);
    // CLR_NONE is returned for a bad handle as well as for a list without a background; the last
    // error set by Lookup tells them apart.
    if (!list)
        return CLR_NONE;
    COLORREF previous = list->background;
    list->background = color;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
    auto list = Lookup(himl);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style) {
    // Zero for dx and dy selects the full image size, and CLR_DEFAULT selects the list's own
    // background and the highlight colour for blending.
    return ImageList_DrawEx(himl, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
    auto list = Lookup(himl);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DrawTarget target;
    // A DC that offers nothing to draw on counts as success, so the caller sees TRUE although no
    // pixel is written.
    if (!target.Open(hdc))
        return TRUE;
    const Image& image = list->images[static_cast<std::size_t>(index)];
    // A positive dx or dy crops the image from its top left corner and does not scale it; values
    // beyond the image size are cut to it.
    int width = dx > 0 ? std::min(dx, list->cx) : list->cx;
    int height = dy > 0 ? std::min(dy, list->cy) : list->cy;

    // Transparent pixels: left alone when drawn transparently (or the background is none),
    // else filled with the background colour.
    COLORREF fill = background == CLR_DEFAULT ? list->background : background;
    bool transparentDraw = (style & ILD_TRANSPARENT) != 0 || fill == CLR_NONE;
    // Selected and focused images are blended with the highlight colour: on a palette device
    // as a dither, every second pixel (50 %) or every fourth (25 %).
    bool blend50 = (style & ILD_BLEND50) != 0;
    // When both blend bits are set, the 50 % pattern wins.
    bool blend25 = !blend50 && (style & ILD_BLEND25) != 0;
    COLORREF blendColor = (foreground == CLR_DEFAULT || foreground == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
    bool maskOnly = (style & ILD_MASK) != 0;

    Surface& s = target.surface;
    bool mono = s.bitsPerPixel == 1;
    auto toSurface = [&](std::uint8_t screenIndex) {
        // Stored values are already screen palette indices and are written unchanged, except on a
        // 1 bpp surface, where each is turned back into a colour and resolved for that DC.
        return mono ? target.dc->ResolveColor(PixelToColorOnScreen(screenIndex)) : screenIndex;
    };
    // The 0 for CLR_NONE is never written, because transparentDraw is then true.
    std::uint8_t fillValue = fill == CLR_NONE ? 0 : target.dc->ResolveColor(fill);
    std::uint8_t blendValue = target.dc->ResolveColor(blendColor);
    std::uint8_t black = target.dc->ResolveColor(RGB(0, 0, 0));
    std::uint8_t white = target.dc->ResolveColor(RGB(255, 255, 255));

    POINT origin = target.ToSurface(target.Map().ToDevice(POINT{x, y}));
    RECT area{origin.x, origin.y, origin.x + width, origin.y + height};
    for (const RECT& clip : target.clip->Rects()) {
        // The intersection keeps px and py inside the area, so the offsets taken from origin stay
        // within the image, even when the origin lies off the surface.
        RECT r = IntersectRects(area, clip);
        for (int py = r.top; py < r.bottom; ++py) {
            std::size_t row = static_cast<std::size_t>(py - origin.y) * list->cx;
            for (int px = r.left; px < r.right; ++px) {
                std::size_t at = row + (px - origin.x);
                bool clear = list->Masked() && image.transparent[at];
                // ILD_MASK draws the transparency itself and overrides background and blending:
                // white where transparent, black elsewhere. A list without a mask comes out all
                // black.
                if (maskOnly) {
                    WritePixel(s, px, py, clear ? white : black);
                    continue;
                }
                if (clear) {
                    if (!transparentDraw)
                        WritePixel(s, px, py, fillValue);
                    continue;
                }
                // The pattern follows surface coordinates, not image ones. At 50 %, (10, 4) is
                // blended and (11, 4) is not; at 25 %, only pixels with both coordinates even are,
                // one in each 2 x 2 block.
                bool blended = (blend50 && ((px + py) & 1) == 0) || (blend25 && (px & 1) == 0 && (py & 1) == 0);
                WritePixel(s, px, py, blended ? blendValue : toSurface(image.pixels[at]));
            }
        }
    }
    return TRUE;
}
