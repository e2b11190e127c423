/*
 * Writes an arrival time or a time to go as text into the caller's buffer. Both functions turn
 * away a null or too small buffer, then give a reserved value its fixed word, and calculate only
 * with what is left, since a reserved value would otherwise come out as a meaningless date or day
 * count.
 */
#include "src/framework/TimeTexts.h"

#include "platform/classlib/TDate.h"
#include "platform/classlib/TTime.h"
#include "platform/win32/kernel/Locale.h"

#include <cstdio>
#include <cstring>

namespace {

// The text of a reserved value, or null for a real time.
const char* ReservedText(unsigned long value) {
    // Unreachable is the lowest reserved value, so one comparison lets real times through. A value
    // above it that equals neither named one, such as 0xE0000000, ends as "reachless".
    if (value < TTime::Unreachable)
        return nullptr;
    if (value == TTime::Passed)
        return "passed";
    if (value == TTime::Skipped)
        return "skipped";
    return "reachless";
}

int CopyText(const char* text, char* buffer, int size) {
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
    return static_cast<int>(std::strlen(buffer));
}

} // namespace

int FormatEtaText(const TTime& time, char* buffer, int size) {
    if (buffer == nullptr || size < kTimeTextSize)
        return 0;
    if (const char* reserved = ReservedText(time.Seconds()))
        return CopyText(reserved, buffer, size);
    const TDate date(time);
    SYSTEMTIME when{};
    when.wYear = static_cast<WORD>(date.Year());
    when.wMonth = static_cast<WORD>(date.Month());
    // SYSTEMTIME counts Sunday as 0, so a week day of 7 has to become 0.
    when.wDayOfWeek = static_cast<WORD>(date.WeekDay() % 7);
    when.wDay = static_cast<WORD>(date.DayOfMonth());
    when.wHour = static_cast<WORD>(time.Hour());
    when.wMinute = static_cast<WORD>(time.Minute());
    const int dateChars = GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr, buffer, size);
    if (dateChars == 0)
        return 0;
    // The count returned includes the terminating null. For "17/12/2026" it is 11, so length is
    // 10, the first blank overwrites the null and the time starts at 12.
    int length = dateChars - 1;
    if (length + 2 >= size)
        return 0;
    buffer[length++] = ' ';
    buffer[length++] = ' ';
    const int timeChars = GetTimeFormat(LOCALE_USER_DEFAULT, TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT,
                                        &when, "HH:mm", buffer + length, size - length);
    if (timeChars == 0)
        return 0;
    return length + timeChars - 1;
}

int FormatTimeSpanText(const unsigned long& seconds, char* buffer, int size) {
    if (buffer == nullptr || size < kTimeTextSize)
        return 0;
    if (const char* reserved = ReservedText(seconds))
        return CopyText(reserved, buffer, size);
    // Smaller units are cut off, not rounded: 93784 seconds give 26 hours, 3 minutes and 4
    // seconds, shown as " 1d  2h".
    const unsigned long hours = seconds / 3600;
    const unsigned long minutes = (seconds - 3600 * hours) / 60;
    const unsigned long rest = seconds % 60;
    // Each number right-aligned in two places, padded with a blank.
    const auto room = static_cast<std::size_t>(size);
    if (hours >= 24)
        std::snprintf(buffer, room, "%2lud %2luh", hours / 24, hours % 24);
    else if (hours >= 1)
        std::snprintf(buffer, room, "%2luh %2lum", hours, minutes);
    else
        std::snprintf(buffer, room, "%2lum %2lus", minutes, rest);
    return static_cast<int>(std::strlen(buffer));
}
