// Installing fonts while the program runs and listing the families it can ask for.
// AddFontResource takes TrueType files and our vector symbol fonts (SymbolFont.h); the
// caller broadcasts WM_FONTCHANGE. Paths may use '\' (turned into '/').
#pragma once

#include "platform/win32/gdi/Fonts.h"
#include "platform/win32/WinTypes.h"

constexpr DWORD FR_PRIVATE = 0x10;
constexpr DWORD FR_NOT_ENUM = 0x20;

constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct ENUMLOGFONTA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
};
using ENUMLOGFONT = ENUMLOGFONTA;

struct NEWTEXTMETRICA {
    TEXTMETRICA tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
using NEWTEXTMETRIC = NEWTEXTMETRICA;

// The callback gets an ENUMLOGFONTA and a NEWTEXTMETRICA through their first members;
// returning 0 stops the enumeration.
using FONTENUMPROCA = int(CALLBACK*)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);
using FONTENUMPROC = FONTENUMPROCA;

int AddFontResource(LPCSTR file);
int AddFontResourceEx(LPCSTR file, DWORD flags, void* reserved);
BOOL RemoveFontResource(LPCSTR file);
BOOL RemoveFontResourceEx(LPCSTR file, DWORD flags, void* reserved);
// All families (family null) or the styles of one family (exact name, case ignored).
int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam);
int EnumFontFamiliesEx(HDC hdc, LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM lParam, DWORD flags);
int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROCA proc, LPARAM lParam);
