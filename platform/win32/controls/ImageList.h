// Image lists: rows of equally sized images (with an optional mask) that the list and tree
// views draw their item icons from. An image list is a handle of the handle table.
#pragma once

#include "platform/win32/WinTypes.h"

DECLARE_HANDLE(HIMAGELIST);

constexpr UINT ILC_MASK = 0x00000001;
constexpr UINT ILC_COLOR = 0x00000000;
constexpr UINT ILC_COLORDDB = 0x000000FE;
constexpr UINT ILC_COLOR4 = 0x00000004;
constexpr UINT ILC_COLOR8 = 0x00000008;
constexpr UINT ILC_COLOR16 = 0x00000010;
constexpr UINT ILC_COLOR24 = 0x00000018;
constexpr UINT ILC_COLOR32 = 0x00000020;
constexpr UINT ILC_PALETTE = 0x00000800;

constexpr UINT ILD_NORMAL = 0x00000000;
constexpr UINT ILD_TRANSPARENT = 0x00000001;
constexpr UINT ILD_BLEND25 = 0x00000002;
constexpr UINT ILD_FOCUS = 0x00000002;
constexpr UINT ILD_BLEND50 = 0x00000004;
constexpr UINT ILD_SELECTED = 0x00000004;
constexpr UINT ILD_BLEND = 0x00000004;
constexpr UINT ILD_MASK = 0x00000010;
constexpr UINT ILD_IMAGE = 0x00000020;
constexpr UINT ILD_ROP = 0x00000040;

// cx x cy pixels per image; flags ILC_*; initial capacity and growth in images (hints only).
// Null (ERROR_INVALID_PARAMETER) for a side below 1 or too large.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count);
// Appends as many images as the bitmap holds side by side (its width / cx, at least one);
// answers the index of the first, or -1. The mask (1 bpp, 1 = transparent) may be null.
int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);
// As ImageList_Add, the mask made of the pixels of colour `maskColor`, which become
// transparent (and 0) in the stored image.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor);
BOOL ImageList_Replace(HIMAGELIST himl, int index, HBITMAP image, HBITMAP mask);
// Puts an icon's picture (scaled to the list's size) at `index`, or appends it for index -1;
// answers its index, or -1. Without ILC_MASK the icon's transparent pixels take colour 0.
int ImageList_ReplaceIcon(HIMAGELIST himl, int index, HICON icon);
// index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST himl, int index);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style);
// dx, dy of 0 draw the whole image; background CLR_NONE draws transparently, CLR_DEFAULT
// with the list's background colour; foreground is the selection blend colour.
BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);

#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
#define ImageList_AddIcon(himl, icon) ImageList_ReplaceIcon(himl, -1, icon)
