// Update regions: what of each window must be painted again. Invalidation is callable from
// any thread; the owner's loop then retrieves one WM_PAINT per window however many
// invalidations came first, until BeginPaint (or ValidateRect) empties the region.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Region.h"

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// Copies the update region (client coordinates) into `region`; NULLREGION... as GetRgnBox.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);

// RedrawWindow with a region of ours (client coordinates) in place of a region handle.
BOOL RedrawWindowRegion(HWND hwnd, const RECT* rect, const Region* region, UINT flags);
// Invalidates, with erase, what of a window's area lies in a screen region (the frame too).
void InvalidateScreenArea(HWND hwnd, const Region& screenRegion);
// Marks the whole frame for WM_NCPAINT.
void InvalidateFrame(HWND hwnd);
// Drops the update state of a window and its descendants (hidden windows owe no paint).
void ClearUpdateTree(HWND hwnd);

// The first window of a thread owing WM_PAINT (parents before children, transparent windows
// after the others), matching a window filter (the window or its descendants); null if none.
HWND FindWindowToPaint(DWORD threadId, HWND filter);

// What BeginPaint takes over: the update region (client coordinates) and what it owes.
struct UpdateState {
    Region region;
    bool erase = false;
    bool frame = false;
};
UpdateState TakeUpdateState(HWND hwnd);
// Takes a frame-only update (no client region, no internal paint): true when one was taken.
bool TakeFrameOnlyUpdate(HWND hwnd);

class Window;
// WindowLock held: drops the window's update state and its place in the paint count.
void LockedDropPaint(Window& window);
