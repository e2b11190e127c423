// Shows the exception being handled in a message box (OK button) titled `title`: its text when it
// carries one (a thrown constant text or a std::exception, the framework's xmsg among them),
// otherwise `unknownText`. Call it only from inside a catch block.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>

void ShowCaughtException(HWND owner, const char* title, const char* unknownText);
// The text of the exception being handled, as ShowCaughtException shows it; `unknownText` for
// one without a text (and for a null or empty thrown text).
std::string CaughtExceptionText(const char* unknownText);
