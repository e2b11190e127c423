#include "src/log/LogIndex.h"

#include "platform/classlib/TDate.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/Profile.h"
#include "src/log/LogFileIo.h"

#include <cstdio>

namespace {
constexpr const char* kGeneral = "General";
constexpr const char* kFiles = "Files";

std::string ReadValue(const char* section, const std::string& key, const std::string& indexPath) {
    char buffer[kLogRemarkMax + 1];
    GetPrivateProfileString(section, key.c_str(), "", buffer, sizeof buffer, indexPath.c_str());
    return buffer;
}
} // namespace

std::string LogStamp(const TTime& time) {
    const TDate date(time);
    char text[32];
    std::snprintf(text, sizeof text, "%02u%02u%02u%02u%02u", date.Year() - 1900, date.Month(), date.DayOfMonth(),
                  time.Hour(), time.Minute());
    return text;
}

bool LogFileExists(const std::string& path) {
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
    if (n == 0 && !(WritePrivateProfileString(kGeneral, "Remark", remark.c_str(), index) &&
                    WritePrivateProfileString(kGeneral, "DateTime", stamp.c_str(), index) &&
                    WritePrivateProfileString(kGeneral, "FileName", index, index)))
        return false;
    // The file key first: a reader that sees the new count always finds its file.
    if (!WritePrivateProfileString(kFiles, ("File" + std::to_string(n + 1)).c_str(), dataPath.c_str(), index) ||
        !WritePrivateProfileString(kFiles, "NumFiles", std::to_string(n + 1).c_str(), index))
        return false;
    *number = n + 1;
    return true;
}
