// Message boxes of the navigation start-up ("File dosn't opened", "NMEA port dosn't opened",
// "Init NMEA fail", refused settings), shown before any window exists: by default as message
// boxes without an owner; tests install a recorder.
#pragma once

#include "platform/win32/WinTypes.h"

namespace NVS {

using TNaviMessageBox = int (*)(const char* text, const char* caption, UINT flags);

constexpr UINT NAVI_MB_OKCANCEL = 0x0001;
constexpr UINT NAVI_MB_ICONERROR = 0x0010;

int NaviMessageBox(const char* text, const char* caption, UINT flags);
// Null reinstalls the default.
void SetNaviMessageBox(TNaviMessageBox box);

} // namespace NVS
