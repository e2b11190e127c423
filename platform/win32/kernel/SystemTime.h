// System and local time in the window system's records: SYSTEMTIME (calendar fields) and
// FILETIME (100-nanosecond intervals since 1601-01-01 UTC). Now comes from the installed Clock,
// so tests fix it with a ManualClock; local time is UTC plus the clock's offset.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>

using LPSYSTEMTIME = SYSTEMTIME*;
using LPFILETIME = FILETIME*;

void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);
// FALSE for fields out of range (month 1..12, day within the month, hour < 24...); the day of
// the week is ignored on input and computed on output.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc);
// -1, 0 or 1.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// Conversions used inside the window system.
FILETIME FileTimeFromUnixMicroseconds(std::int64_t microseconds);
std::int64_t UnixMicrosecondsFromFileTime(const FILETIME& time);
