/*
 * Clamps a typed date into its month, and finds a station's date by shifting UTC in whole minutes
 * on a running day count.
 */
#include "src/tides/TideDate.h"

#include "platform/base/Calendar.h"
#include "platform/win32/windows.h"

bool ValidateTideDate(t_date& date) {
    const t_date given = date;
    if (date.month > 12)
        date.month = 12;
    if (date.month < 1)
        date.month = 1;
    if (date.day < 1)
        date.day = 1;
    int lastDay = 31;
    switch (date.month) {
    case 4:
    case 6:
    case 9:
    case 11:
        lastDay = 30;
        break;
    case 2:
        lastDay = date.year % 4 == 0 ? 29 : 28;
        break;
    default:
        break;
    }
    // Needs the month clamped first; 31 April becomes 30 April.
    if (date.day > lastDay)
        date.day = static_cast<signed char>(lastDay);
    return date.day != given.day || date.month != given.month || date.year != given.year;
}

t_date StationToday(int zoneHours) {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    std::int64_t minutes = DaysFromCivil(now.wYear, now.wMonth, now.wDay) * 1440 + now.wHour * 60 + now.wMinute;
    minutes += static_cast<std::int64_t>(zoneHours) * 60;
    // Integer division rounds towards zero, so negative totals are shifted to round down: minute
    // -1 gives -1440 / 1440 = day -1, not day 0.
    const std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    const CivilDate date = CivilFromDays(days);
    return t_date{static_cast<signed char>(date.day), static_cast<signed char>(date.month),
                  static_cast<std::int16_t>(date.year)};
}
