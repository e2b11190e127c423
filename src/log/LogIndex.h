// The voyage index of a logbook: a profile (INI) file "Voyage<N>.mf" in the route directory that
// names the voyage's data files in the order they were begun.
//
//   [General] Remark    the voyage remark
//             DateTime  stamp of the first data file (LogStamp)
//             FileName  full path of the index itself
//   [Files]   NumFiles  number of data files
//             File1..   full path of each data file
//
// The [General] keys are written once, with the first data file, in the same save as it.
#pragma once
#include "platform/classlib/TTime.h"

#include <string>

// "%02d%02d%02d%02d%02d" of year - 1900, month, day, hour and minute (local) of time: 17 December
// 2026 10:05 gives "12612171005".
std::string LogStamp(const TTime& time);

// Whether an entry of that name exists (FileExists), and whether it is a directory.
bool LogFileExists(const std::string& path);
bool LogDirectoryExists(const std::string& path);

// The smallest N from 1 for which directory (with its trailing separator) holds no "Voyage<N>.mf".
int FreeLogIndexNumber(const std::string& directory);
std::string LogIndexName(int number);

// A data file name for a file begun at time that no file in directory has yet: the stamp, then
// "_2", "_3"... when files were begun in the same minute, then ".lbk".
std::string NewLogFilePath(const std::string& directory, const TTime& time);

// [Files] NumFiles, 0 when missing.
int LogIndexFileCount(const std::string& indexPath);
// [Files] File<n>, "" when missing.
std::string LogIndexFile(const std::string& indexPath, int n);
// [General] Remark, "" when missing.
std::string LogIndexRemark(const std::string& indexPath);

// Registers dataPath as the next data file and returns its number; with the first file also
// writes the [General] keys; all in one save. False when the index cannot be written.
bool AddLogIndexFile(const std::string& indexPath, const std::string& dataPath, const std::string& stamp,
                     const std::string& remark, int* number);
