// Date and time texts of the one locale the system runs in: day before month, 24-hour time.
//   short date  "dd/MM/yyyy"      17/12/2026
//   long date   "d MMMM yyyy"     17 December 2026
//   time        "HH:mm:ss"        10:05:03
// Pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy (yyy counts as yyyy), gg (no era: empty);
// h hh (12-hour) H HH, m mm, s ss, t tt ("A"/"AM", "P"/"PM"); text in single quotes is copied
// ('' is a quote), other characters are copied as they are.
#pragma once

#include "platform/win32/WinTypes.h"

using LCID = DWORD;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000;

constexpr DWORD DATE_SHORTDATE = 0x1;
constexpr DWORD DATE_LONGDATE = 0x2;
constexpr DWORD TIME_NOMINUTESORSECONDS = 0x1;
constexpr DWORD TIME_NOSECONDS = 0x2;
constexpr DWORD TIME_NOTIMEMARKER = 0x4;
constexpr DWORD TIME_FORCE24HOURFORMAT = 0x8;

// A null time means now (local). Returns the characters written with the terminator; a size of
// 0 asks for that count without writing. 0 with ERROR_INSUFFICIENT_BUFFER when the text does not
// fit, ERROR_INVALID_PARAMETER for an impossible date or time or flags beside a picture.
int GetDateFormat(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR buffer, int size);
// The flags drop seconds or minutes and seconds (with the separator before them), the time
// marker (with the blank before it), and force 24 hours; they apply to pictures too.
int GetTimeFormat(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR buffer, int size);

// The system's texts are Windows-1252 already: both copy (source and target may be the same).
BOOL OemToChar(LPCSTR source, LPSTR target);
BOOL CharToOem(LPCSTR source, LPSTR target);
BOOL OemToCharBuff(LPCSTR source, LPSTR target, DWORD length);
BOOL CharToOemBuff(LPCSTR source, LPSTR target, DWORD length);

#define GetDateFormatA GetDateFormat
#define GetTimeFormatA GetTimeFormat
#define OemToCharA OemToChar
#define CharToOemA CharToOem
