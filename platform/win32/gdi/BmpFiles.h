// Bitmaps from BMP files (1, 4, 8 and 24 bits per pixel, uncompressed): LoadImage with
// LR_LOADFROMFILE, LoadBitmap by resource name, and the same from bytes in memory.
//
// A 1-bit file becomes a monochrome bitmap (bits set where the file's colour is light), any
// other an 8-bit bitmap whose colours are matched to the default palette, the 20 static
// colours, as on the original: the palette a bitmap loaded by a start-up initialiser meets is
// always the default one. LR_CREATEDIBSECTION keeps an 8-bit file's pixels and colour table
// in a DIB section instead.
//
// LoadBitmap finds resources through a resolver the resource module installs (name or
// MAKEINTRESOURCE id to BMP bytes); without one it fails.
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/DibConversion.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_SHARED = 0x8000;

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// The bytes of a bitmap resource (a BMP file's bytes, with or without its file header), or
// false when the module has no such bitmap.
using BitmapResourceResolver = bool (*)(HINSTANCE instance, LPCSTR name, std::vector<std::uint8_t>& bytes);
BitmapResourceResolver SetBitmapResourceResolver(BitmapResourceResolver resolver);

// A bitmap from the bytes of a BMP file (or a packed DIB when it lacks the "BM" header). The
// file's colours become the nearest colours of the palette selected into `colours` (null: the
// default palette); the palette itself is left as it is.
ErrorOr<HBITMAP> BitmapFromBmp(std::span<const std::uint8_t> bytes, UINT flags, const std::string& name,
                               HDC colours = nullptr);
// The checked layout of the bitmap in a BMP file's bytes (its size, depth and colour table).
ErrorOr<DibLayout> BmpLayout(std::span<const std::uint8_t> bytes, const std::string& name);
