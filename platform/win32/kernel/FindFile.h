// Listing a directory by a pattern: FindFirstFile("routes\*.gds", &data) ... FindNextFile ...
// FindClose. The pattern is the last component: `*` any run of characters, `?` one character,
// compared without case; "*.*" matches every name. "." and ".." are never listed. Entries come
// in order of their names without case, read when the search starts.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/kernel/Files.h"

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;
using WIN32_FIND_DATAA = WIN32_FIND_DATA;

// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches (ERROR_PATH_NOT_FOUND
// when the directory is missing).
HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE search);

// The matching rule of the search, for other listings of names.
bool MatchesFilePattern(const char* pattern, const char* name);

#define FindFirstFileA FindFirstFile
#define FindNextFileA FindNextFile
