/*
 * Turns pictures into icon and cursor resource bytes and finds them again by size. BuildIconImage
 * encodes the pixels, and BuildIconGroup makes the directory that names that image by id and
 * records its byte size, so the image has to be built first. In the other direction Resolve looks
 * up the group, lets ChooseIconImage pick an id and copies out the image with that id. Icons and
 * cursors share the code but differ in directory fields, pixel depth and the hot spot.
 */
#include "platform/win32/resources/IconResource.h"

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DibSections.h"
#include "platform/win32/resources/ResourceBytes.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/window/Icons.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr WORD kGroupIcon = 1;
constexpr WORD kGroupCursor = 2;
constexpr std::size_t kGroupHeaderBytes = 6;
constexpr std::size_t kGroupEntryBytes = 14;

// The height is doubled because the XOR image and the AND mask count as one bitmap stacked in two
// halves. The colour count is written out since an icon's table holds just the colours used, and a
// reader needs its length to find where the pixels start.
void Header(ResourceWriter& out, const IconPicture& picture, WORD bitsPerPixel, DWORD colors, DWORD imageBytes) {
    out.Dword(sizeof(BITMAPINFOHEADER));
    out.Dword(static_cast<DWORD>(picture.width));
    out.Dword(static_cast<DWORD>(picture.height * 2));
    out.Word(1);
    out.Word(bitsPerPixel);
    out.Dword(BI_RGB);
    out.Dword(imageBytes);
    out.Dword(0);
    out.Dword(0);
    out.Dword(colors);
    out.Dword(0);
}

// Works in two lookups, the directory by name and then the image by the id chosen from it. It goes
// through FindResource, which takes the module lock, so the caller must not hold that lock. On
// failure the output vector is left as it was.
bool Resolve(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height, std::vector<std::uint8_t>& image) {
    IconKind kind = cursor ? IconKind::Cursor : IconKind::Icon;
    HRSRC group = FindResource(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (!group)
        return false;
    auto* groupBytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, group)));
    if (!groupBytes)
        return false;
    auto id = ChooseIconImage({groupBytes, SizeofResource(instance, group)}, kind, width, height);
    if (id.IsError())
        return false;
    HRSRC resource = FindResource(instance, MAKEINTRESOURCE(id.Value()), cursor ? RT_CURSOR : RT_ICON);
    if (!resource)
        return false;
    auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
    if (!bytes)
        return false;
    // The copy keeps a cursor's two leading hot spot words, so whoever reads the image has to
    // allow for them.
    image.assign(bytes, bytes + SizeofResource(instance, resource));
    return true;
}

} // namespace

// The picture's colours and mask are indexed without checks, so both must hold width x height
// elements. ResourceTable::Icon and ResourceTable::Cursor refuse other pictures before calling
// this.
std::vector<std::uint8_t> BuildIconImage(const IconPicture& picture, IconKind kind, int hotX, int hotY) {
    ResourceWriter out;
    if (kind == IconKind::Cursor) {
        out.Word(static_cast<WORD>(hotX));
        out.Word(static_cast<WORD>(hotY));
    }
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::vector<COLORREF> table;
    std::vector<std::uint8_t> indices(pixels, 0);
    WORD bitsPerPixel = kind == IconKind::Cursor ? 1 : 8;
    if (kind == IconKind::Cursor) {
        table = {RGB(0, 0, 0), RGB(255, 255, 255)};
        for (std::size_t i = 0; i < pixels; ++i)
            indices[i] = picture.colors[i] != RGB(0, 0, 0) ? 1 : 0;
    } else {
        for (std::size_t i = 0; i < pixels; ++i) {
            auto at = std::find(table.begin(), table.end(), picture.colors[i]);
            // A new colour gets the next free index. Once 256 are held, further colours take index
            // 0, which keeps each index within a byte.
            if (at == table.end())
                at = table.size() < 256 ? table.insert(table.end(), picture.colors[i]) : table.begin();
            indices[i] = static_cast<std::uint8_t>(at - table.begin());
        }
    }
    // Both row sizes are padded to 4 bytes. A 32 x 32 icon has XOR rows of 32 bytes and AND rows
    // of 4, giving (32 + 4) * 32 = 1152 image bytes.
    std::size_t xorRow = BitmapRowBytes(picture.width, bitsPerPixel, 4);
    std::size_t andRow = BitmapRowBytes(picture.width, 1, 4);
    auto imageBytes = static_cast<DWORD>((xorRow + andRow) * static_cast<std::size_t>(picture.height));
    Header(out, picture, bitsPerPixel, static_cast<DWORD>(table.size()), imageBytes);
    // Table entries are stored blue, green, red and a zero byte, the reverse of COLORREF's order.
    for (COLORREF color : table) {
        out.Byte(GetBValue(color));
        out.Byte(GetGValue(color));
        out.Byte(GetRValue(color));
        out.Byte(0);
    }
    // The bottom row is written first because the positive height in the header marks a bottom-up
    // bitmap.
    for (int row = picture.height - 1; row >= 0; --row) {
        std::vector<std::uint8_t> line(xorRow, 0);
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t index = indices[static_cast<std::size_t>(row * picture.width + x)];
            // At 1 bit per pixel the leftmost pixel is the top bit of its byte: x = 10 sets 0x80
            // >> 2 = 0x20 in byte 1.
            if (bitsPerPixel == 8)
                line[static_cast<std::size_t>(x)] = index;
            else if (index)
                line[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        for (std::uint8_t b : line)
            out.Byte(b);
    }
    for (int row = picture.height - 1; row >= 0; --row) {
        std::vector<std::uint8_t> line(andRow, 0);
        for (int x = 0; x < picture.width; ++x)
            if (picture.mask[static_cast<std::size_t>(row * picture.width + x)])
                line[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        for (std::uint8_t b : line)
            out.Byte(b);
    }
    return out.Release();
}

std::vector<std::uint8_t> BuildIconGroup(const IconPicture& picture, IconKind kind, WORD imageId,
                                         std::size_t imageBytes) {
    ResourceWriter out;
    out.Word(0);
    out.Word(kind == IconKind::Cursor ? kGroupCursor : kGroupIcon);
    out.Word(1);
    // Cursor entries have 16-bit sides and carry the doubled height, which ChooseIconImage halves
    // again. Icon entries have byte sides and the plain height.
    if (kind == IconKind::Cursor) {
        out.Word(static_cast<WORD>(picture.width));
        out.Word(static_cast<WORD>(picture.height * 2));
        out.Word(1);
        out.Word(1);
    } else {
        // 256 pixels is written as 0, as the layout has a byte for each side.
        out.Byte(static_cast<std::uint8_t>(picture.width & 0xFF));
        out.Byte(static_cast<std::uint8_t>(picture.height & 0xFF));
        out.Byte(0);
        out.Byte(0);
        out.Word(1);
        out.Word(8);
    }
    // This is the size of the whole image resource, so a cursor's includes its hot spot.
    out.Dword(static_cast<DWORD>(imageBytes));
    out.Word(imageId);
    return out.Release();
}

// Entries are read strictly in sequence, so each branch must consume exactly 8 bytes before the
// size and id, or later entries would be read out of step.
ErrorOr<WORD> ChooseIconImage(std::span<const std::uint8_t> group, IconKind kind, int width, int height) {
    ResourceReader in(group);
    WORD reserved = 0, type = 0, count = 0;
    if (!in.Word(reserved) || !in.Word(type) || !in.Word(count))
        return Error("icon directory cut short in its header");
    if (type != (kind == IconKind::Cursor ? kGroupCursor : kGroupIcon))
        return Error("icon directory of type " + std::to_string(type) + " where another was asked for");
    if (count == 0)
        return Error("icon directory without images");
    WORD best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (WORD i = 0; i < count; ++i) {
        // Used just for the error text: the third entry starts at 6 + 2 * 14 = 34.
        std::size_t at = kGroupHeaderBytes + i * kGroupEntryBytes;
        int w = 0, h = 0;
        if (kind == IconKind::Cursor) {
            WORD cw = 0, ch = 0;
            in.Word(cw);
            in.Word(ch);
            w = cw;
            h = ch / 2;
            in.Skip(4);
        } else {
            std::uint8_t bw = 0, bh = 0;
            in.Byte(bw);
            in.Byte(bh);
            w = bw ? bw : 256;
            h = bh ? bh : 256;
            in.Skip(6);
        }
        DWORD bytes = 0;
        WORD id = 0;
        in.Dword(bytes);
        in.Word(id);
        // A failed read leaves the reader failed, so one check after the last field covers the
        // whole entry.
        if (in.Failed())
            return Error("icon directory cut short at byte " + std::to_string(at));
        // Distance is the sum of both side differences. For a wanted 32 x 32, images of 16 x 16
        // and 48 x 48 both score 32, and the strict comparison keeps the earlier one.
        int distance = std::abs(w - width) + std::abs(h - height);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = id;
        }
    }
    return best;
}

// InstallResources calls this under the module lock, so it should do no more than register the
// function.
void InstallIconResourceResolver() { SetIconResourceResolver(Resolve); }
