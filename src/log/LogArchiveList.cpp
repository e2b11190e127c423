/*
 * Reads the log archive from disk for the selection lists: a root gives route names, and a route's
 * directory gives one formatted line for each index that qualifies. Both walks go through
 * ForEachLogEntry, and each index's [General] values come in through Read, with the stamp turned
 * into texts by LogStampTexts. Nothing is kept between calls, so a list shows the directory as it
 * was at that call. The check for a file in use looks at the running logbook instead of the disk.
 */
#include "src/log/LogArchiveList.h"

#include "platform/classlib/TDate.h"
#include "platform/classlib/TTime.h"
#include "platform/win32/kernel/FindFile.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/kernel/Profile.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/log/LogBook.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace {

// The buffer has one place more than limit for the terminating zero, so a longer value is cut to
// limit characters. A missing index, section or key gives fallback, but a key with nothing after
// the '=' gives an empty text.
std::string Read(const char* key, const char* fallback, DWORD limit, const std::string& index) {
    std::vector<char> buffer(limit + 1, '\0');
    GetPrivateProfileString("General", key, fallback, buffer.data(), limit + 1, index.c_str());
    return buffer.data();
}

} // namespace

void ForEachLogEntry(const std::string& pattern, const std::function<void(const WIN32_FIND_DATA&)>& visit) {
    WIN32_FIND_DATA data{};
    HANDLE search = FindFirstFile(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The first entry is already in data when the search opens, so it is visited before the next
    // is asked for.
    do {
        visit(data);
    } while (FindNextFile(search, &data));
    FindClose(search);
}

std::vector<std::string> LogArchiveRoutes(const std::string& root) {
    std::vector<std::string> routes;
    ForEachLogEntry(root + "*.*", [&](const WIN32_FIND_DATA& entry) {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry.cFileName[0] != '.')
            routes.emplace_back(entry.cFileName);
    });
    // Compares bytes, so capitals come before small letters: "Zeta" stands before "alpha".
    std::sort(routes.begin(), routes.end());
    return routes;
}

TLogStampTexts LogStampTexts(const std::string& stamp) {
    // Nine digits are the least: eight for month, day, hour and minute, and one or more for the
    // year.
    const bool digits = stamp.size() >= 9 && std::all_of(stamp.begin(), stamp.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c)) != 0;
                        });
    if (stamp.empty() || stamp[0] == 'u' || !digits)
        return {stamp, stamp};
    // Fields are counted from the end because the year's length varies: "12403051407" gives minute
    // 07, hour 14, day 05, month 03, and the "124" left over is 2024.
    const std::size_t n = stamp.size();
    auto field = [&](std::size_t fromEnd) { return static_cast<unsigned>(std::stoi(stamp.substr(n - fromEnd, 2))); };
    const unsigned minute = field(2), hour = field(4), day = field(6), month = field(8);
    const unsigned year = static_cast<unsigned>(std::stoi(stamp.substr(0, n - 8))) + 1900;
    const TDate date(day, month, year);
    // Digits alone do not make a date: a month of 13 or an hour of 24 shows the stamp as it
    // stands.
    if (!date.IsValid() || hour > 23 || minute > 59)
        return {stamp, stamp};
    // The date flag is shared by all TTime texts, so the old setting is put back once the time is
    // made.
    const int oldFlag = TTime::PrintDate(0);
    const std::string time = TTime(date, hour, minute).AsString();
    TTime::PrintDate(oldFlag);
    return {date.AsString(), time};
}

std::vector<TLogArchiveEntry> LogArchiveLogbooks(const std::string& routeDirectory) {
    std::vector<TLogArchiveEntry> logbooks;
    ForEachLogEntry(routeDirectory + "\\*.mf", [&](const WIN32_FIND_DATA& entry) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return;
        const std::string file = entry.cFileName;
        const std::string name = file.substr(0, file.find('.'));
        const std::string index = routeDirectory + "\\" + file;
        if (Read("FileName", "", 31, index).empty())
            return;
        std::string remark = Read("Remark", "", 31, index);
        if (remark.empty())
            remark = "None";
        // The limit of 15 leaves at most seven digits for the year, which std::stoi can hold.
        const TLogStampTexts when = LogStampTexts(Read("DateTime", "unknown", 15, index));
        char text[256];
        // The widths are minimums: a longer text pushes the later columns right, and the whole
        // line is cut at 255 characters.
        std::snprintf(text, sizeof text, "%-10s%s%-30s%s%-20s%s%-5s", name.c_str(), "Remark: ", remark.c_str(),
                      "Date: ", when.date.c_str(), "Time: ", when.time.c_str());
        logbooks.push_back({name, routeDirectory + "\\" + name + ".mf", text});
    });
    return logbooks;
}

bool IsLogFileBeingWritten(const std::string& indexPath, int n) {
    const TLogBook* active = g_logBook;
    // The number alone is not enough, since each voyage counts its own files; an empty index path
    // matches nothing.
    return active != nullptr && active->currentFileNumber == n && !active->IndexPath().empty() &&
           HostPath(active->IndexPath()) == HostPath(indexPath);
}
