/*
 * Sorts out data files that no index lists and deletes those without content. The names in all
 * indexes are collected first, because a file can be judged only against the complete set. A file
 * goes only if it passes the size and content tests and the deletion succeeds; otherwise it is
 * reported as kept.
 */
#include "src/log/LogStrayFiles.h"

#include "platform/win32/kernel/Files.h"
#include "src/log/LogArchiveList.h"
#include "src/log/LogDataFile.h"
#include "src/log/LogIndex.h"

#include <cstring>
#include <set>

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::set<std::string> NamedDataFiles(const std::string& directory) {
    std::set<std::string> named;
    ForEachLogEntry(directory + "*.mf", [&](const WIN32_FIND_DATA& entry) {
        const std::string index = directory + entry.cFileName;
        // Entries count from 1. A missing one reads as "" and adds a name that matches no file.
        for (int n = 1, count = LogIndexFileCount(index); n <= count; ++n)
            named.insert(FileNameOf(LogIndexFile(index, n)));
    });
    return named;
}

// True for a file that a stop cut before its first page: no bytes, or a beginning of the
// signature. Anything longer is kept: it may hold events.
bool HoldsNoEvent(const std::string& path, DWORD size) {
    // This also keeps the read below within the buffer, which is as long as the signature.
    if (size > sizeof kLogSignature)
        return false;
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened or fully read is kept.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char bytes[sizeof kLogSignature];
    DWORD read = 0;
    const bool whole = ReadFile(file, bytes, size, &read, nullptr) && read == size;
    CloseHandle(file);
    // With size 0 nothing is compared, so an empty file passes.
    return whole && std::memcmp(bytes, kLogSignature, size) == 0;
}

} // namespace

TStrayLogFiles RemoveStrayLogFiles(const std::string& directory) {
    TStrayLogFiles stray;
    const std::set<std::string> named = NamedDataFiles(directory);
    ForEachLogEntry(directory + "*.lbk", [&](const WIN32_FIND_DATA& entry) {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || named.count(entry.cFileName))
            return;
        const std::string path = directory + entry.cFileName;
        // The high half is tested first: a file of exactly 4 GB has a low half of 0 and would look
        // empty.
        if (entry.nFileSizeHigh == 0 && HoldsNoEvent(path, entry.nFileSizeLow) && DeleteFile(path.c_str()))
            stray.removed.push_back(path);
        else
            stray.kept.push_back(path);
    });
    return stray;
}
