// The trackbar "msctls_trackbar32": a thumb moved along a channel over a range of integers,
// reporting to its parent with WM_HSCROLL (horizontal) or WM_VSCROLL (TBS_VERT).
#pragma once

#include "platform/win32/WinTypes.h"

// Styles.
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
// Zero, like TBS_BOTTOM and TBS_RIGHT, so it cannot be tested with &; it holds when TBS_VERT is
// absent.
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
// The same bit as TBS_TOP, read as "left" when the control is vertical: the side with the smaller
// coordinate.
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
// Takes precedence over TBS_TOP when both are set.
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_ENABLESELRANGE = 0x0020;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;
constexpr DWORD TBS_TOOLTIPS = 0x0100;
constexpr DWORD TBS_REVERSED = 0x0200;

// Messages (WM_USER based).
constexpr UINT TBM_GETPOS = 0x0400;
constexpr UINT TBM_GETRANGEMIN = 0x0400 + 1;
constexpr UINT TBM_GETRANGEMAX = 0x0400 + 2;
constexpr UINT TBM_GETTIC = 0x0400 + 3;
constexpr UINT TBM_SETTIC = 0x0400 + 4;
constexpr UINT TBM_SETPOS = 0x0400 + 5;
// Carries both ends as 16-bit words in lParam, while the next two messages take one full int each.
constexpr UINT TBM_SETRANGE = 0x0400 + 6;
constexpr UINT TBM_SETRANGEMIN = 0x0400 + 7;
constexpr UINT TBM_SETRANGEMAX = 0x0400 + 8;
constexpr UINT TBM_CLEARTICS = 0x0400 + 9;
constexpr UINT TBM_SETSEL = 0x0400 + 10;
constexpr UINT TBM_SETSELSTART = 0x0400 + 11;
constexpr UINT TBM_SETSELEND = 0x0400 + 12;
constexpr UINT TBM_GETPTICS = 0x0400 + 14;
constexpr UINT TBM_GETTICPOS = 0x0400 + 15;
// The count includes the ticks at both ends, which TBM_GETTIC leaves out of its index.
constexpr UINT TBM_GETNUMTICS = 0x0400 + 16;
constexpr UINT TBM_GETSELSTART = 0x0400 + 17;
constexpr UINT TBM_GETSELEND = 0x0400 + 18;
constexpr UINT TBM_CLEARSEL = 0x0400 + 19;
// The frequency shows only with TBS_AUTOTICKS.
constexpr UINT TBM_SETTICFREQ = 0x0400 + 20;
constexpr UINT TBM_SETPAGESIZE = 0x0400 + 21;
constexpr UINT TBM_GETPAGESIZE = 0x0400 + 22;
constexpr UINT TBM_SETLINESIZE = 0x0400 + 23;
constexpr UINT TBM_GETLINESIZE = 0x0400 + 24;
constexpr UINT TBM_GETTHUMBRECT = 0x0400 + 25;
constexpr UINT TBM_GETCHANNELRECT = 0x0400 + 26;
constexpr UINT TBM_SETTHUMBLENGTH = 0x0400 + 27;
constexpr UINT TBM_GETTHUMBLENGTH = 0x0400 + 28;

// The scroll codes in the low word of WM_HSCROLL/WM_VSCROLL's wParam.
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
// This and TB_THUMBTRACK carry the position in the high word; with the other codes that word is 0.
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
// Means the minimum and TB_BOTTOM the maximum, in a horizontal control as well.
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// Registers "msctls_trackbar32"; called by RegisterSystemClasses.
void RegisterTrackbarClass();
