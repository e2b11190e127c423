/*
 * Text comparison for sorting, and the reading of a parent's answer to a text request, where the
 * callback marker is told from real text by its address.
 */
#include "platform/win32/controls/ControlText.h"

#include "platform/win32/controls/ListView.h"

#include <algorithm>
#include <cctype>
#include <cstring>

int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With equal beginnings the shorter text comes first: "Port" sorts before "Port 2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsTextCallback(LPCSTR text) {
    return text == LPSTR_TEXTCALLBACK;
}

std::string DispInfoText(LPCSTR answer, const char (&buffer)[kDispInfoChars]) {
    if (!answer || IsTextCallback(answer))
        return {};
    // The parent may fill the buffer to its last character without a terminator, so the length is
    // bounded here.
    if (answer == buffer)
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    return answer;
}
