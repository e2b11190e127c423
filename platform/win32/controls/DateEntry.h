// The date entry "TDateTime32": a day, a month and a year shown as "dd/MM/yyyy". Left and Right
// (and '/', '.', blank) move between the fields, Up and Down change the focused one, digits
// typed replace it; a date that is not in the calendar (31 February) is refused with a beep and
// never held. Dialogs read and set the date with two messages in two forms told by wParam.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr const char* DATEENTRY_CLASS = "TDateTime32";

// wParam DTE_SYSTEMTIME: lParam points to a SYSTEMTIME of which wYear, wMonth and wDay count
// (read: the other fields are 0 but wDayOfWeek). wParam DTE_FILETIME: lParam points to a 64-bit
// count of 100 ns since 1601-01-01 (the date's midnight when read; the time of day is dropped when
// set). Both answer non-zero on success; a date out of the calendar or of the years 1901..2099 is
// refused with 0 and the entry keeps its date.
constexpr UINT DTE_GETDATE = 0x0800;
constexpr UINT DTE_SETDATE = 0x0801;
constexpr WPARAM DTE_FILETIME = 0;
constexpr WPARAM DTE_SYSTEMTIME = 1;

// Registers "TDateTime32"; called from RegisterSystemClasses.
void RegisterDateEntryClass();
