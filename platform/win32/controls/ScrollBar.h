// The "SCROLLBAR" class: its messages and its registration. The bars' styles, codes and API
// are the window manager's (window/ScrollBarsApi.h), shared with the bars of WS_HSCROLL and
// WS_VSCROLL windows.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/ScrollBarsApi.h"

// Scroll-bar control messages.
constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// Registers "SCROLLBAR" (CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC).
void RegisterScrollBarClass();
