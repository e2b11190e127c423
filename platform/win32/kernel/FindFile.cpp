/*
 * Takes the whole listing at the start of a search and then hands it out one entry at a time.
 * FindFirstFile splits the pattern into folder and file part, reads the folder, keeps the names
 * that match, sorts them and puts the result in the handle table. FindNextFile moves a cursor
 * through that stored list, so later changes in the directory do not show, and FindClose drops the
 * list with its handle.
 */
#include "platform/win32/kernel/FindFile.h"

#include "platform/win32/kernel/ErrnoMap.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/kernel/SystemTime.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class Search final : public HandleObject {
public:
    Search() : HandleObject(HandleKind::FindFile) {}
    std::vector<WIN32_FIND_DATA> entries;
    // Index of the entry the next FindNextFile returns; equal to entries.size() once the search is
    // used up.
    std::size_t next = 0;
};

// The cast matters: std::tolower is undefined for negative values, which a signed char gives for
// bytes above 127.
int Fold(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// On a mismatch the last `*` takes one more character and matching resumes behind it. For "*ab"
// and "aab", the star first takes nothing, `b` fails against the second `a`, then the star takes
// one `a` and "ab" matches.
bool Match(const char* pattern, const char* name) {
    // Iterative wildcard match with one backtrack point for the last `*`.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern must be stars, which may match nothing.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

FILETIME FromTimespec(const timespec& time) {
    return FileTimeFromUnixMicroseconds(static_cast<std::int64_t>(time.tv_sec) * 1000000 + time.tv_nsec / 1000);
}

} // namespace

// Without the special case "*.*" would demand a dot and miss a name such as "README". It applies
// to the whole pattern only: "a*.*" still needs a dot.
bool MatchesFilePattern(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    return Match(pattern, name);
}

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string windows = pattern;
    std::size_t split = windows.find_last_of("\\/");
    if (split == std::string::npos && windows.size() >= 2 && windows[1] == ':')
        split = 1; // "C:*.mf"
    // The separator stays with the folder, so that a root such as "C:\" is not cut down to "C:".
    std::string folder = split == std::string::npos ? "." : HostPath(windows.substr(0, split + 1));
    std::string filePattern = split == std::string::npos ? windows : windows.substr(split + 1);
    // Calling back() on an empty string further down would be undefined.
    if (folder.empty())
        folder = ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<Search>();
    std::string prefix = folder.back() == '/' ? folder : folder + "/";
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // cFileName holds MAX_PATH characters with the terminator, so 259 is the longest name the
        // strcpy below can take.
        if (std::strlen(entry->d_name) >= MAX_PATH || !MatchesFilePattern(filePattern.c_str(), entry->d_name))
            continue;
        struct stat info;
        if (::stat((prefix + entry->d_name).c_str(), &info) != 0)
            continue; // vanished, or a dangling link
        WIN32_FIND_DATA found{};
        found.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
        found.ftCreationTime = FromTimespec(info.st_ctim);
        found.ftLastAccessTime = FromTimespec(info.st_atim);
        found.ftLastWriteTime = FromTimespec(info.st_mtim);
        // A size of 5 GiB is 0x140000000: high part 1, low part 0x40000000.
        auto size = static_cast<std::uint64_t>(info.st_size);
        found.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        found.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
        std::strcpy(found.cFileName, entry->d_name);
        search->entries.push_back(found);
    }
    ::closedir(dir);
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir promises no order, so the order of the listing is made here.
    std::sort(search->entries.begin(), search->entries.end(), [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
        return ::strcasecmp(a.cFileName, b.cFileName) < 0;
    });
    *data = search->entries[0];
    search->next = 1;
    HANDLE handle = HandleTable::Insert(search);
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL FindNextFile(HANDLE handle, LPWIN32_FIND_DATA data) {
    auto search = HandleTable::LookupAs<Search>(handle, HandleKind::FindFile);
    if (!search || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The cursor is not moved here, so further calls keep failing the same way.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    // The kind is checked before removal, so a handle of another kind passed by mistake stays
    // live.
    if (!HandleTable::Lookup(handle, HandleKind::FindFile) || !HandleTable::Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
