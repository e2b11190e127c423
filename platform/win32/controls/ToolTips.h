// The notifications a tooltip control sends about one of its tools, and the record with which
// the owner answers TTN_NEEDTEXT: a text in szText, a pointer in lpszText, or a string resource
// of hinst named by lpszText.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/controls/ControlNotify.h"

constexpr UINT TTN_FIRST = 0U - 520U;
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
constexpr UINT TTN_GETDISPINFO = TTN_GETDISPINFOA;
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;

// uFlags: idFrom is the tool window's handle rather than its id.
constexpr UINT TTF_IDISHWND = 0x0001;

struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFO = NMTTDISPINFOA;
using TOOLTIPTEXTA = NMTTDISPINFOA;
using TOOLTIPTEXT = NMTTDISPINFOA;
using LPNMTTDISPINFO = NMTTDISPINFO*;
