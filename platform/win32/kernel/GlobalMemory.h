// Global memory blocks: the movable memory the clipboard hands between windows. Every block
// is a handle; GlobalLock gives its bytes. Locks are counted, and a locked block can still be
// freed (as on the original, the caller keeps the pieces).
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstddef>

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null (ERROR_NOT_ENOUGH_MEMORY) when the block cannot be had. Every block starts zeroed.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's bytes, or null (ERROR_INVALID_HANDLE) for a stale handle.
LPVOID GlobalLock(HGLOBAL memory);
// TRUE while the block is still locked after this unlock.
BOOL GlobalUnlock(HGLOBAL memory);
// Null when freed, the handle itself when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL memory);
// Bytes in the block, 0 for a stale handle.
std::size_t GlobalSize(HGLOBAL memory);
