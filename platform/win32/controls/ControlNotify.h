// The WM_NOTIFY header the common controls send their parent, the generic notification
// codes, each control family's code range, and the colour values their messages share.
#pragma once

#include "platform/win32/WinTypes.h"

// The header every WM_NOTIFY lParam starts with.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// Notification code ranges: each control family counts down from its first code.
constexpr UINT NM_FIRST = 0U - 0U;
constexpr UINT LVN_FIRST = 0U - 100U;
constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT TBN_FIRST = 0U - 700U;

constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;

// Colours of the common controls' colour messages and image lists.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

