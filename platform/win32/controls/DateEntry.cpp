// The date entry keeps its state in an object whose pointer sits in the window's extra bytes,
// made at WM_NCCREATE and deleted at WM_NCDESTROY. Digits typed into a field wait in `pending`
// until the field is full or left; only then is the date they give checked and taken.
#include "platform/win32/controls/DateEntry.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/DateFields.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/kernel/SystemTime.h"
#include "platform/win32/sound/Sound.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int kMarginPx = 2;
// The order on screen. m_field and the index of FieldText both count through this array, so Text,
// FieldEdges and the arrow keys depend on it too.
constexpr DateField kFields[3] = {DateField::Day, DateField::Month, DateField::Year};

class DateEntry {
public:
    // Starts at today's date in UTC, as GetSystemTime gives it, or at 1 January of the first entry
    // year when the clock is outside the accepted range. The control thus holds a date from the
    // start and has no empty state.
    explicit DateEntry(HWND hwnd) : m_hwnd(hwnd) {
        SYSTEMTIME now{};
        GetSystemTime(&now);
        m_date = IsValidEntryDate(now.wYear, now.wMonth, now.wDay)
                     ? CalendarDate{now.wYear, now.wMonth, now.wDay}
                     : CalendarDate{kFirstEntryYear, 1, 1};
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DateField Field() const { return kFields[m_field]; }
    // The texts of the three fields as shown, the focused one with its pending digits.
    std::string FieldText(int index) const;
    std::string Text() const { return FieldText(0) + "/" + FieldText(1) + "/" + FieldText(2); }
    // Client x of the start of each field and of the end of the text.
    void FieldEdges(HDC hdc, int edges[4]) const;
    void Paint();
    void Redraw() { InvalidateRect(m_hwnd, nullptr, TRUE); }

    // Takes the pending digits into the date; a date they make invalid is refused with a beep.
    void Commit();
    void MoveTo(int field);
    void Step(int delta);
    void Type(char c);
    void Click(int x);

    LRESULT GetDate(WPARAM form, LPARAM lParam);
    LRESULT SetDate(WPARAM form, LPARAM lParam);

    HWND m_hwnd;
    // The last accepted date. Typed digits do not touch it before Commit.
    CalendarDate m_date{};
    // Index into kFields, kept from 0 to 2 by MoveTo, which is the one place that changes it.
    int m_field = 0;
    // Digits typed into the field m_field and not yet taken. They belong to that field alone, so
    // they must be committed or cleared before m_field changes.
    std::string m_pending;
    // Set when a full field moved the focus on by itself: a separator typed next is swallowed,
    // so that "01/03/2027" and "01032027" give the same date.
    bool m_advanced = false;
    bool m_focused = false;
    // Lent by whoever sent WM_SETFONT and not deleted here; null means the system font.
    HFONT m_font = nullptr;
};

// Pending digits are shown as typed, without padding: after typing 1 the day reads "1", and "01"
// once it is committed. The text can therefore change width while a field is being edited.
std::string DateEntry::FieldText(int index) const {
    if (index == m_field && !m_pending.empty())
        return m_pending;
    char text[8];
    switch (kFields[index]) {
    case DateField::Day:
        std::snprintf(text, sizeof text, "%02d", m_date.day);
        break;
    case DateField::Month:
        std::snprintf(text, sizeof text, "%02d", m_date.month);
        break;
    case DateField::Year:
        std::snprintf(text, sizeof text, "%04d", m_date.year);
        break;
    }
    return text;
}

void DateEntry::FieldEdges(HDC hdc, int edges[4]) const {
    const std::string text = Text();
    // Character offsets into the text, counting the slashes: "01/03/2027" gives 0, 3, 6 and 10.
    // With a pending day "1" they become 0, 2, 5 and 9. Measuring the text up to each offset gives
    // the pixel edge.
    const std::size_t starts[4] = {0, FieldText(0).size() + 1, FieldText(0).size() + FieldText(1).size() + 2,
                                   text.size()};
    for (int i = 0; i < 4; ++i) {
        SIZE size{};
        GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(starts[i]), &size);
        edges[i] = kMarginPx + size.cx;
    }
}

void DateEntry::Paint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc)
        return;
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    // Asked for before any drawing, because the colour message also lets the text colour be set on
    // hdc; GetTextColor below picks that up.
    HBRUSH brush = ControlBrush(m_hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    FillRect(hdc, &client, brush);
    const COLORREF textColor = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    HGDIOBJ oldFont = SelectObject(hdc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
    // Keeps the text from painting its own background over the brush, or over the highlight band.
    SetBkMode(hdc, TRANSPARENT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    const int top = (client.bottom - metrics.tmHeight) / 2;
    int edges[4];
    FieldEdges(hdc, edges);
    const std::string text = Text();
    SetTextColor(hdc, textColor);
    TextOutA(hdc, edges[0], top, text.c_str(), static_cast<int>(text.size()));
    // The focused field is drawn a second time over the plain text. The band is measured from the
    // field's text alone, so the slash after it stays unhighlighted.
    if (m_focused) {
        const int start = edges[m_field];
        const std::string field = FieldText(m_field);
        SIZE size{};
        GetTextExtentPoint32A(hdc, field.c_str(), static_cast<int>(field.size()), &size);
        RECT band{start, top, start + size.cx, top + metrics.tmHeight};
        FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(hdc, start, top, field.c_str(), static_cast<int>(field.size()));
    }
    SelectObject(hdc, oldFont);
    EndPaint(m_hwnd, &ps);
}

void DateEntry::Commit() {
    if (m_pending.empty())
        return;
    // Type lets nothing but digits into m_pending and the empty case has returned, so stoi has a
    // number to read.
    const int value = std::stoi(m_pending);
    // Cleared before the check, so that a refused entry disappears and the field shows the last
    // accepted date again.
    m_pending.clear();
    if (std::optional<CalendarDate> date = DateWithField(m_date, Field(), value))
        m_date = *date;
    else
        MessageBeep(MB_OK);
    Redraw();
}

void DateEntry::MoveTo(int field) {
    // Must come before m_field changes, since Commit applies the digits to the current field. It
    // also runs when the target is out of range: Left on the day or Right on the year takes the
    // digits and stays.
    Commit();
    if (field < 0 || field > 2)
        return;
    m_field = field;
    Redraw();
}

void DateEntry::Step(int delta) {
    // The step starts from what was just typed: with 12 pending and accepted as the day, Up steps
    // from 12. If the digits are refused, it starts from the old date.
    Commit();
    m_date = SteppedDate(m_date, Field(), delta);
    Redraw();
}

void DateEntry::Type(char c) {
    // Cleared by whatever character comes next, so only a separator typed directly after the
    // automatic move is swallowed.
    const bool advanced = std::exchange(m_advanced, false);
    if (c >= '0' && c <= '9') {
        m_pending += c;
        Redraw();
        if (static_cast<int>(m_pending.size()) >= FieldDigits(Field())) {
            Commit();
            // After the year this asks for field 3, which MoveTo ignores: the year stays current,
            // and the next digit starts a new one.
            MoveTo(m_field + 1);
            m_advanced = true;
        }
    } else if (c == '/' || c == '.' || c == ' ') {
        // In "1/3/2027" the day is not full when the slash arrives, so the slash does the moving.
        // In "01/03/2027" the second digit has already moved on, and a slash acted on here would
        // skip the month.
        if (!advanced)
            MoveTo(m_field + 1);
    } else if (c == '\b') {
        // Only pending digits can be erased; a committed field is replaced by typing over it.
        if (!m_pending.empty())
            m_pending.pop_back();
        Redraw();
    } else {
        MessageBeep(MB_OK);
    }
}

void DateEntry::Click(int x) {
    HDC hdc = GetDC(m_hwnd);
    // The same font choice as in Paint, or the edges would not match what is on screen.
    HGDIOBJ oldFont = SelectObject(hdc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
    int edges[4];
    FieldEdges(hdc, edges);
    SelectObject(hdc, oldFont);
    ReleaseDC(m_hwnd, hdc);
    int field = 0;
    // With characters 8 pixels wide, "01/03/2027" has edges 2, 26, 50 and 82, so a click at x = 30
    // picks the month. A slash belongs to the field before it; clicks left of the text pick the
    // day, those to the right the year.
    while (field < 2 && x >= edges[field + 1])
        ++field;
    MoveTo(field);
}

LRESULT DateEntry::GetDate(WPARAM form, LPARAM lParam) {
    if (!lParam || (form != DTE_SYSTEMTIME && form != DTE_FILETIME))
        return 0;
    // Lets a caller read the date while a field is half typed. Digits that give no valid date are
    // dropped with a beep, and the previous date is returned.
    Commit();
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(m_date.year);
    time.wMonth = static_cast<WORD>(m_date.month);
    time.wDay = static_cast<WORD>(m_date.day);
    FILETIME file{};
    // The trip through FILETIME and back fills in wDayOfWeek, which the date kept here lacks. The
    // time of day is midnight.
    if (!SystemTimeToFileTime(&time, &file) || !FileTimeToSystemTime(&file, &time))
        return 0;
    if (form == DTE_SYSTEMTIME) {
        *reinterpret_cast<SYSTEMTIME*>(lParam) = time;
    } else {
        // The FILETIME form is written as one 64-bit count, high part shifted up by 32 bits. The
        // copy makes no demand on the alignment of the caller's buffer.
        const std::uint64_t count = (std::uint64_t{file.dwHighDateTime} << 32) | file.dwLowDateTime;
        std::memcpy(reinterpret_cast<void*>(lParam), &count, sizeof count);
    }
    return 1;
}

LRESULT DateEntry::SetDate(WPARAM form, LPARAM lParam) {
    if (!lParam)
        return 0;
    SYSTEMTIME time{};
    if (form == DTE_SYSTEMTIME) {
        time = *reinterpret_cast<const SYSTEMTIME*>(lParam);
    } else if (form == DTE_FILETIME) {
        std::uint64_t count = 0;
        std::memcpy(&count, reinterpret_cast<const void*>(lParam), sizeof count);
        FILETIME file{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
        if (!FileTimeToSystemTime(&file, &time))
            return 0;
    } else {
        return 0;
    }
    // Every refusal comes before the state is touched, so a failed call leaves the date and any
    // pending digits as they were. The time of day passed in is ignored.
    if (!IsValidEntryDate(time.wYear, time.wMonth, time.wDay))
        return 0;
    // Digits left pending would still be shown in place of the new date, and would be applied to
    // it at the next Commit.
    m_pending.clear();
    m_date = {time.wYear, time.wMonth, time.wDay};
    Redraw();
    return 1;
}

LRESULT DateEntry::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased: Paint fills the whole client area itself, and a
        // separate erase would flicker.
        return 1;
    case WM_GETDLGCODE:
        // Without these a dialog would use the arrow keys to move between controls. Tab is not
        // asked for, so it still leaves the control.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        m_focused = true;
        Redraw();
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        // Leaving the control counts as leaving the field. Commit does nothing when no digits
        // wait, so the redraw after it is what removes the highlight then.
        Commit();
        Redraw();
        return 0;
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_LBUTTONDOWN:
        SetFocus(m_hwnd);
        Click(GET_X_LPARAM(lParam));
        return 0;
    case WM_KEYDOWN:
        // Only the keys handled here: the key of a typed separator comes before its WM_CHAR.
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_HOME || wParam == VK_END ||
            wParam == VK_UP || wParam == VK_DOWN)
            m_advanced = false;
        switch (wParam) {
        case VK_LEFT:
            MoveTo(m_field - 1);
            return 0;
        case VK_RIGHT:
            MoveTo(m_field + 1);
            return 0;
        case VK_HOME:
            MoveTo(0);
            return 0;
        case VK_END:
            MoveTo(2);
            return 0;
        case VK_UP:
            Step(1);
            return 0;
        case VK_DOWN:
            Step(-1);
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR:
        Type(static_cast<char>(wParam));
        return 0;
    case DTE_GETDATE:
        return GetDate(wParam, lParam);
    case DTE_SETDATE:
        return SetDate(wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

DateEntry* EntryOf(HWND hwnd) {
    return reinterpret_cast<DateEntry*>(GetWindowLongPtrA(hwnd, 0));
}

// The same life cycle as ControlObjectProc, without the OnDestroy step.
LRESULT CALLBACK DateEntryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new DateEntry(hwnd)));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    DateEntry* entry = EntryOf(hwnd);
    if (message == WM_NCDESTROY) {
        // Cleared before the delete, so that a later message finds null and goes to
        // DefWindowProcA, as do those sent before WM_NCCREATE.
        SetWindowLongPtrA(hwnd, 0, 0);
        delete entry;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (!entry)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return entry->Handle(message, wParam, lParam);
}

} // namespace

void RegisterDateEntryClass() {
    // Room for exactly the one pointer that EntryOf reads at offset 0.
    RegisterControlClass(DATEENTRY_CLASS, DateEntryProc, CS_PARENTDC, sizeof(DateEntry*));
}
