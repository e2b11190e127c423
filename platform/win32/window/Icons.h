// Icons: HICON handles of a colour image and a transparency mask, drawn as on a palette
// display (the mask ANDed into the destination, then the image XORed over it, so the image
// is black where the mask lets the background through). The stock icons (LoadIcon with no
// module) are small vector pictures in the static colours: hand/stop, question, exclamation,
// asterisk/information, application. Icons of a module come from its resource table through
// the resolver the resources install (RT_GROUP_ICON and RT_ICON in the standard layout).
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <vector>

struct ICONINFO {
    BOOL fIcon;      // FALSE: a cursor with its hot spot
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask; // 1 bit per pixel, 1 = transparent; twice the height when hbmColor is null
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_COMPAT = 0x0004;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HICON CreateIconIndirect(PICONINFO info);
// A monochrome-masked icon from its AND and XOR bits (rows padded to 16 bits), as CreateIcon
// takes them: 1 bit per pixel, or 8 bits of system palette indices for the XOR image.
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel, const BYTE* andBits,
                 const BYTE* xorBits);
// An icon or cursor from the bytes of one RT_ICON / RT_CURSOR image (a cursor's starts with
// its hot spot): a BITMAPINFOHEADER of twice the height, the colour table, the XOR image and
// the AND mask, rows bottom-up and padded to 32 bits.
HICON CreateIconFromResource(const BYTE* bytes, DWORD size, BOOL icon, DWORD version);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL GetIconInfo(HICON icon, PICONINFO info); // the bitmaps are copies the caller deletes
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// cx, cy 0: the icon's own size (DI_DEFAULTSIZE: the system's); the brush and step are for
// flicker-free drawing, which a screen without composition does not need: they are ignored.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush, UINT flags);

#define LoadIcon LoadIconA

// The pixels of an icon: its size, the colour of each pixel as RGB (0 where transparent) and
// its mask (1 = transparent), rows top-down. For the resource writer and tests.
struct IconPicture {
    int width = 0, height = 0;
    std::vector<COLORREF> colors;
    std::vector<std::uint8_t> mask;
};
bool GetIconPicture(HICON icon, IconPicture& picture);

// The resources' hook: the bytes of the RT_ICON (or RT_CURSOR) image a module's group
// resource names, the one closest to width x height; false when the module has none.
using IconResourceResolver = bool (*)(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height,
                                      std::vector<std::uint8_t>& image);
IconResourceResolver SetIconResourceResolver(IconResourceResolver resolver);
// For window/Cursors.cpp: the resolver, or null when no resources are installed.
IconResourceResolver CurrentIconResourceResolver();
