// The texts controls sort and look up, and the texts a list view or tree view asks its parent
// for: the case-insensitive order of the sorted styles, and the LPSTR_TEXTCALLBACK texts given
// on LVN_GETDISPINFO and TVN_GETDISPINFO.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <string_view>

// The buffer offered to the parent with a GETDISPINFO notice, in characters.
constexpr int kDispInfoChars = 260;

// Case-insensitive order of Windows-1252 texts, as the sorted styles use: below, at or above 0.
int CompareNoCase(std::string_view a, std::string_view b);

// True for the LPSTR_TEXTCALLBACK text: the parent gives it when it is shown.
bool IsTextCallback(LPCSTR text);

// The text a parent answered a GETDISPINFO notice with: written into `buffer` (cut at its
// end) or a text of its own; empty when it answered none, or the callback text again.
std::string DispInfoText(LPCSTR answer, const char (&buffer)[kDispInfoChars]);
