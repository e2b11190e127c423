// The rich edit control "RICHEDIT" of the library "RICHED32.DLL": a read-only viewer of the rich
// text the system writes. Text comes in through EM_STREAMIN (SF_RTF or SF_TEXT) or WM_SETTEXT;
// the viewer lays it out with word wrap (none when the window has WS_HSCROLL), scrolls with its
// scroll bars, the wheel and the keys, and paints on the background EM_SETBKGNDCOLOR chose.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserConstants.h"

constexpr const char* RICHEDIT_CLASS = "RICHEDIT";
constexpr const char* RICHEDIT_LIBRARY = "RICHED32.DLL";

constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr UINT EM_STREAMIN = WM_USER + 73;
constexpr UINT EM_STREAMOUT = WM_USER + 74;

constexpr UINT SF_TEXT = 0x0001;
constexpr UINT SF_RTF = 0x0002;
constexpr UINT SFF_SELECTION = 0x8000;

constexpr DWORD ENM_NONE = 0x00000000;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_KEYEVENTS = 0x00010000;
constexpr DWORD ENM_MOUSEEVENTS = 0x00020000;

struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;
};

// Gives the control up to `size` bytes at `buffer` and the count in `*done`; a nonzero answer
// is an error that ends the stream.
using EDITSTREAMCALLBACK = DWORD(CALLBACK*)(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done);

struct EDITSTREAM {
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
};

// Registers "RICHEDIT" and makes "RICHED32.DLL" a module LoadLibrary finds.
void RegisterRichEditClass();
