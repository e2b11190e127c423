/*
 * Reaches a dialog's controls by id: the functions here resolve the id to a window first, then
 * read or change it with window-text calls or button messages. The integer pair is layered on
 * text, as SetDlgItemInt formats a string for SetDlgItemTextA and GetDlgItemInt reads the text
 * back and parses it strictly. Nothing is kept between calls, so each one looks its control up
 * afresh.
 */
#include "platform/win32/dialogs/DialogItems.h"

#include "platform/win32/controls/Button.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowTree.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Sets the last error itself, so a caller has only to return its own failure value.
HWND ItemOf(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return item;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads "[blanks][-]digits[blanks]"; false for anything else or a value out of range.
bool ParseInteger(const std::string& text, bool isSigned, UINT& value) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    // A sign is consumed only for signed reading; an unsigned "-5" stays at '-' and fails below
    // for want of digits.
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::size_t digitsAt = i;
    std::uint64_t magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Tested after each digit, so the 64-bit magnitude cannot wrap however long the text is.
        if (magnitude > std::numeric_limits<UINT>::max())
            return false;
        ++i;
    }
    if (i == digitsAt)
        return false;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i != text.size())
        return false;
    if (isSigned) {
        // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
        std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
        if (magnitude > limit)
            return false;
        auto signedValue = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        value = static_cast<UINT>(static_cast<std::int32_t>(signedValue));
        return true;
    }
    value = static_cast<UINT>(magnitude);
    return true;
}

} // namespace

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = ItemOf(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferSize) {
    // Emptied before the lookup, so a missing control leaves an empty string rather than stale
    // text.
    if (buffer && bufferSize > 0)
        buffer[0] = '\0';
    HWND item = ItemOf(dialog, id);
    return item ? static_cast<UINT>(GetWindowTextA(item, buffer, bufferSize)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first so that each early return below reports failure; a returned 0 alone cannot be
    // told from a real zero.
    if (translated)
        *translated = FALSE;
    HWND item = ItemOf(dialog, id);
    if (!item)
        return 0;
    int length = GetWindowTextLengthA(item);
    // One more than the length, for the terminator that GetWindowTextA writes; the resize below
    // cuts the string to what was really copied.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    int got = GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    UINT value = 0;
    if (!ParseInteger(text, isSigned != FALSE, value))
        return 0;
    if (translated)
        *translated = TRUE;
    return value;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = ItemOf(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = ItemOf(dialog, id);
    if (!item)
        return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = ItemOf(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!IsWindow(dialog) || firstId > lastId)
        return FALSE;
    // Ids without a control are skipped, so a range may have gaps. A checkId outside the range
    // clears every button in it.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
