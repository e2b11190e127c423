// Non-client frames: how wide the border, caption and scroll bars of a style are, the default
// WM_NCCALCSIZE and WM_NCHITTEST, and painting the frame in the system colours.
//
// Frame widths: WS_THICKFRAME SM_CXFRAME (4); WS_DLGFRAME (and so WS_CAPTION) or
// WS_EX_DLGMODALFRAME SM_CXDLGFRAME (3); WS_BORDER alone SM_CXBORDER (1); then
// WS_EX_CLIENTEDGE adds SM_CXEDGE (2) and WS_EX_STATICEDGE SM_CXBORDER (1). A full WS_CAPTION
// adds SM_CYCAPTION (19) at the top; WS_VSCROLL and WS_HSCROLL add the scroll bars.
#pragma once

#include "platform/win32/WinTypes.h"

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// The frame of a style: distances from the window's edges to the client area's.
struct FrameInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    int border = 0;  // outer frame width (thick, dialog or thin border)
    int caption = 0; // caption height, 0 without
    int edge = 0;    // client or static edge width
};
FrameInsets FrameInsetsOf(DWORD style, DWORD exStyle, bool withScrollBars);

// Default handlers of DefWindowProc.
LRESULT DefaultNcCalcSize(HWND hwnd, BOOL calcValidRects, LPARAM lParam);
LRESULT DefaultNcHitTest(HWND hwnd, POINT screenPt);
void DefaultNcPaint(HWND hwnd);
void SetFrameActive(HWND hwnd, bool active);
