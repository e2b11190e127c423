// What the logbook selection lists of the log archive: the route directories under the archive's
// root, and the voyage indexes ("*.mf") of one route as one line each with the logbook's name,
// remark and the date and time its first data file was begun.
#pragma once

#include "platform/win32/kernel/FindFile.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kLogArchiveReturnEntry = "< Return to the routes' list >";

// Calls visit for every directory entry matching pattern ("dir\\*.mf").
void ForEachLogEntry(const std::string& pattern, const std::function<void(const WIN32_FIND_DATA&)>& visit);

// The directories under root (ending in a separator) whose names do not start with '.', sorted.
std::vector<std::string> LogArchiveRoutes(const std::string& root);

// The date and time texts of a [General] DateTime stamp read from its end (minute, hour, day,
// month, then the year minus 1900 before them); both are the text itself when it starts with
// 'u' ("unknown") or is not a stamp.
struct TLogStampTexts {
    std::string date;
    std::string time;
};
TLogStampTexts LogStampTexts(const std::string& stamp);

struct TLogArchiveEntry {
    std::string name;      // the index file's name up to its first '.'
    std::string indexPath; // routeDirectory + "\" + name + ".mf"
    std::string text;      // the line the list shows
};
// The indexes of the route directory that name themselves in [General] FileName, in the order
// the directory lists them.
std::vector<TLogArchiveEntry> LogArchiveLogbooks(const std::string& routeDirectory);

// Whether data file n of the voyage index is the one the current logbook (the running voyage's)
// writes: a file the chooser and the viewer leave alone.
bool IsLogFileBeingWritten(const std::string& indexPath, int n);
