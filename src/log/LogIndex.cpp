/*
 * Picks names for a voyage's files and keeps the list of its data files in an INI index. A name is
 * free when probing the directory finds no entry under it. Reads of the index turn a missing key
 * into an empty text or a count of 0. Adding a file reads the count, then writes the next entry
 * and the raised count together.
 */
#include "src/log/LogIndex.h"

#include "platform/classlib/TDate.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/Profile.h"
#include "src/log/LogFileIo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr const char* kGeneral = "General";
constexpr const char* kFiles = "Files";

std::string ReadValue(const char* section, const std::string& key, const std::string& indexPath) {
    char buffer[kLogRemarkMax + 1];
    // A value longer than 255 characters comes back cut to the buffer.
    GetPrivateProfileString(section, key.c_str(), "", buffer, sizeof buffer, indexPath.c_str());
    return buffer;
}
} // namespace

std::string LogStamp(const TTime& time) {
    const TDate date(time);
    char text[32];
    // The width of 2 is a minimum: 1999 gives "99" but 2026 gives "126", so stamps from 2000 on
    // have 11 characters.
    std::snprintf(text, sizeof text, "%02u%02u%02u%02u%02u", date.Year() - 1900, date.Month(), date.DayOfMonth(),
                  time.Hour(), time.Minute());
    return text;
}

bool LogFileExists(const std::string& path) {
    // A directory of that name counts too, as it blocks the name just as a file does.
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool LogDirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LogIndexName(int number) {
    return "Voyage" + std::to_string(number) + ".mf";
}

int FreeLogIndexNumber(const std::string& directory) {
    int n = 1;
    // Gaps are filled: with Voyage1.mf and Voyage3.mf present the result is 2.
    while (LogFileExists(directory + LogIndexName(n)))
        ++n;
    return n;
}

std::string NewLogFilePath(const std::string& directory, const TTime& time) {
    const std::string stamp = LogStamp(time);
    std::string path = directory + stamp + ".lbk";
    for (int k = 2; LogFileExists(path); ++k)
        path = directory + stamp + "_" + std::to_string(k) + ".lbk";
    return path;
}

int LogIndexFileCount(const std::string& indexPath) {
    const int n = static_cast<int>(GetPrivateProfileInt(kFiles, "NumFiles", 0, indexPath.c_str()));
    // A negative count is read as an empty list.
    return n < 0 ? 0 : n;
}

std::string LogIndexFile(const std::string& indexPath, int n) {
    return ReadValue(kFiles, "File" + std::to_string(n), indexPath);
}

std::string LogIndexRemark(const std::string& indexPath) {
    return ReadValue(kGeneral, "Remark", indexPath);
}

bool AddLogIndexFile(const std::string& indexPath, const std::string& dataPath, const std::string& stamp,
                     const std::string& remark, int* number) {
    const int n = LogIndexFileCount(indexPath);
    const char* index = indexPath.c_str();
    // These strings are named so that the pointers taken from them below stay valid until the
    // save.
    const std::string fileKey = "File" + std::to_string(n + 1), count = std::to_string(n + 1);
    // One save for the whole step, so that a crash leaves the index as it was or with the new
    // file, never with the general keys but no file list.
    std::vector<ProfileValue> values;
    // Later files leave the first file's stamp and the remark as they are.
    if (n == 0)
        values = {{kGeneral, "Remark", remark.c_str()}, {kGeneral, "DateTime", stamp.c_str()},
                  {kGeneral, "FileName", index}};
    values.push_back({kFiles, fileKey.c_str(), dataPath.c_str()});
    // With two files listed, this step adds File3 and sets NumFiles to 3.
    values.push_back({kFiles, "NumFiles", count.c_str()});
    if (!WritePrivateProfileValues(values, index))
        return false;
    *number = n + 1;
    return true;
}
