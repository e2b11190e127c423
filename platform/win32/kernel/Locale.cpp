/*
 * Turns a date or time into text: the picture is cut into pieces, each piece is written from the
 * given or current local time, and a shared last step counts or copies the result. Values are
 * checked before any field is written, because day and month select names. The date side refuses
 * its style flags beside a picture, while the time side uses flags to drop fields from one. The
 * OEM conversions are plain byte copies, separate from the formatting.
 */
#include "platform/win32/kernel/Locale.h"

#include "platform/base/Calendar.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/SystemTime.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// One piece of a picture: a run of one field letter, or copied text.
struct Piece {
    char letter; // 0 for text
    int count;
    std::string text;
};

// Letters of both date and time fields become runs here, whichever formatter asks; each formatter
// copies back the runs that it has no field for. "d MMMM" gives d×1, a blank, M×4.
std::vector<Piece> Split(const char* picture) {
    std::vector<Piece> pieces;
    for (const char* p = picture; *p;) {
        if (*p == '\'') {
            std::string text;
            ++p;
            // Inside quotes a doubled quote stands for one, so 'o''clock' gives o'clock. A quote
            // left open takes the rest of the picture as text.
            while (*p) {
                if (*p == '\'' && p[1] == '\'') {
                    text += '\'';
                    p += 2;
                } else if (*p == '\'') {
                    ++p;
                    break;
                } else {
                    text += *p++;
                }
            }
            pieces.push_back({0, 0, text});
        } else if (std::strchr("dMygHhmst", *p)) {
            char letter = *p;
            int count = 0;
            while (*p == letter) {
                ++p;
                ++count;
            }
            pieces.push_back({letter, count, {}});
        } else {
            pieces.push_back({0, 0, std::string(1, *p++)});
        }
    }
    return pieces;
}

// The width is a minimum, never a cut: 5 at width 2 gives "05", 17 at width 1 gives "17".
std::string Number(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// The month is checked before DaysInMonth is asked about it. The day of week in the structure is
// not looked at, since the formatter works it out from the date.
bool ValidDate(const SYSTEMTIME& t) {
    return t.wYear >= 1601 && t.wYear <= 9999 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth);
}

bool ValidTime(const SYSTEMTIME& t) { return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000; }

// The count includes the terminator, so "17/12/2026" needs 11. Even empty text returns 1, which
// keeps 0 free to mean failure; a buffer that is too small is left untouched.
int Deliver(const std::string& text, LPSTR buffer, int size) {
    int needed = static_cast<int>(text.size()) + 1;
    // Comes before the buffer check so that a caller may pass null when only asking for the size.
    if (size == 0)
        return needed;
    if (!buffer || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return needed;
}

SYSTEMTIME Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

} // namespace

int GetDateFormat(LCID, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR buffer, int size) {
    if (size < 0 || (picture && (flags & (DATE_SHORTDATE | DATE_LONGDATE)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME t = date ? *date : Now();
    if (!ValidDate(t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!picture)
        picture = (flags & DATE_LONGDATE) ? "d MMMM yyyy" : "dd/MM/yyyy";
    std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    // Day 0 gives 11 % 7 = 4, Thursday. The remainder is negative for earlier days, and 11 rather
    // than 4 keeps the sum positive: day -1 gives 10 % 7 = 3, Wednesday.
    int weekDay = static_cast<int>(((days % 7) + 11) % 7); // 0 Sunday
    std::string text;
    for (const Piece& piece : Split(picture)) {
        switch (piece.letter) {
        case 'd':
            if (piece.count <= 2)
                text += Number(t.wDay, piece.count);
            else
                text += piece.count == 3 ? std::string(kDayNames[weekDay], 3) : kDayNames[weekDay];
            break;
        case 'M':
            if (piece.count <= 2)
                text += Number(t.wMonth, piece.count);
            else
                text += piece.count == 3 ? std::string(MonthName(t.wMonth), 3) : MonthName(t.wMonth);
            break;
        case 'y':
            // The year 2005 gives "5" for y, "05" for yy and "2005" for anything longer.
            if (piece.count == 1)
                text += Number(t.wYear % 100, 1);
            else if (piece.count == 2)
                text += Number(t.wYear % 100, 2);
            else
                text += Number(t.wYear, 4);
            break;
        case 'g': break;
        case 0: text += piece.text; break;
        // Time letters mean nothing in a date, so the run is written back at its full length.
        default: text += std::string(static_cast<std::size_t>(piece.count), piece.letter); break;
        }
    }
    return Deliver(text, buffer, size);
}

int GetTimeFormat(LCID, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR buffer, int size) {
    if (size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME t = time ? *time : Now();
    if (!ValidTime(t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::vector<Piece> pieces = Split(picture ? picture : "HH:mm:ss");
    auto dropped = [flags](const Piece& piece) {
        return (piece.letter == 's' && (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS))) ||
               (piece.letter == 'm' && (flags & TIME_NOMINUTESORSECONDS)) ||
               (piece.letter == 't' && (flags & TIME_NOTIMEMARKER));
    };
    std::string text;
    // With TIME_NOSECONDS, "HH:mm:ss" writes "10", then ":05"; the second colon is still waiting
    // when ss is dropped and is discarded, leaving "10:05".
    std::string pendingText; // text between fields, written only when a field follows
    bool anyField = false;
    for (const Piece& piece : pieces) {
        if (piece.letter == 0) {
            pendingText += piece.text;
            continue;
        }
        if (dropped(piece)) {
            pendingText.clear(); // the separator before a dropped field goes with it
            continue;
        }
        if (anyField || !pendingText.empty())
            text += pendingText;
        pendingText.clear();
        anyField = true;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
        bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
        switch (piece.letter) {
        case 'h': text += Number(force24 ? t.wHour : hour12, piece.count >= 2 ? 2 : 1); break;
        case 'H': text += Number(t.wHour, piece.count >= 2 ? 2 : 1); break;
        case 'm': text += Number(t.wMinute, piece.count >= 2 ? 2 : 1); break;
        case 's': text += Number(t.wSecond, piece.count >= 2 ? 2 : 1); break;
        case 't':
            if (!force24)
                text += piece.count == 1 ? (t.wHour < 12 ? "A" : "P") : (t.wHour < 12 ? "AM" : "PM");
            break;
        default: text += std::string(static_cast<std::size_t>(piece.count), piece.letter); break;
        }
    }
    // Text after the last field has no later field to release it, so it is added here: "HH'h'"
    // gives "10h".
    text += pendingText;
    return Deliver(text, buffer, size);
}

BOOL OemToCharBuff(LPCSTR source, LPSTR target, DWORD length) {
    if (!source || !target)
        return FALSE;
    // memmove, because source and target may be the same buffer. Exactly length bytes are copied,
    // zeros included, and no terminator is added.
    std::memmove(target, source, length);
    return TRUE;
}

BOOL CharToOemBuff(LPCSTR source, LPSTR target, DWORD length) { return OemToCharBuff(source, target, length); }

BOOL OemToChar(LPCSTR source, LPSTR target) {
    if (!source || !target)
        return FALSE;
    // The extra 1 carries the terminator across.
    return OemToCharBuff(source, target, static_cast<DWORD>(std::strlen(source) + 1));
}

BOOL CharToOem(LPCSTR source, LPSTR target) { return OemToChar(source, target); }
