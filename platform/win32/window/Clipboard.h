// The clipboard within the program: one store for the process, opened by one thread at a
// time. Data are global memory blocks (GlobalAlloc); SetClipboardData hands the block to the
// clipboard, which frees it when the clipboard is emptied. Text is CF_TEXT: Windows-1252
// bytes with lines ended by "\r\n" and a terminating NUL.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;

// Fails while another thread has the clipboard open; the same thread may open it again.
BOOL OpenClipboard(HWND newOwner);
BOOL CloseClipboard();
// Frees every block held and makes the opener's window the owner; the clipboard must be open.
BOOL EmptyClipboard();
// The clipboard must be open by the calling thread. Returns the block now held (the previous
// block of that format is freed), or null.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The block of that format, still the clipboard's; null when there is none or the clipboard
// is not open by the calling thread.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
