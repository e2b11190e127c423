// The up-down control "msctls_updown32": two arrows stepping a position through a range,
// optionally keeping a buddy window's text in step, reporting to its parent with UDN_DELTAPOS
// (WM_NOTIFY, which may refuse the step) and WM_VSCROLL (or WM_HSCROLL with UDS_HORZ).
#pragma once

#include "platform/win32/controls/ControlNotify.h"
#include "platform/win32/WinTypes.h"

// Styles.
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
constexpr DWORD UDS_HOTTRACK = 0x0100;

// Messages (WM_USER based).
constexpr UINT UDM_SETRANGE = 0x0400 + 101;
constexpr UINT UDM_GETRANGE = 0x0400 + 102;
constexpr UINT UDM_SETPOS = 0x0400 + 103;
constexpr UINT UDM_GETPOS = 0x0400 + 104;
constexpr UINT UDM_SETBUDDY = 0x0400 + 105;
constexpr UINT UDM_GETBUDDY = 0x0400 + 106;
constexpr UINT UDM_SETACCEL = 0x0400 + 107;
constexpr UINT UDM_GETACCEL = 0x0400 + 108;
constexpr UINT UDM_SETBASE = 0x0400 + 109;
constexpr UINT UDM_GETBASE = 0x0400 + 110;
constexpr UINT UDM_SETRANGE32 = 0x0400 + 111;
constexpr UINT UDM_GETRANGE32 = 0x0400 + 112;
constexpr UINT UDM_SETPOS32 = 0x0400 + 113;
constexpr UINT UDM_GETPOS32 = 0x0400 + 114;

constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;

constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

// One step of the acceleration table: after nSec seconds held, steps of nInc.
struct UDACCEL {
    UINT nSec;
    UINT nInc;
};
using LPUDACCEL = UDACCEL*;

// UDN_DELTAPOS: the position before the step and the step proposed; a non-zero answer
// refuses it.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using NM_UPDOWN = NMUPDOWN;
using LPNMUPDOWN = NMUPDOWN*;

// Registers "msctls_updown32"; called by RegisterSystemClasses.
void RegisterUpDownClass();
