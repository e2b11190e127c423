// The profile functions: settings in INI files (the form is told in ProfileFile.h).
//
// A file name is a path of the system (PathMap.h); a name without a directory means the working
// directory. A missing file reads like an empty one; a file that cannot be read in full (no
// right to read it, an I/O error, over 16 MiB) gives every getter its default and refuses every
// write, so that a save never drops the keys it could not read. Writing rewrites the whole file
// atomically (AtomicFile.h), so a crash leaves the old file or the new one, whole; writes from
// several threads are serialised.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <functional>
#include <span>

// With a section and a key: the key's value, else the default (null means "", trailing blanks
// are cut), copied into the buffer and cut to size - 1 characters; returns the characters
// copied. A null section lists the section names, a null key the key names of the section:
// each name 0-terminated, the list ended by one more 0; when the list does not fit, the last
// name is cut, two 0s end the buffer and the result is size - 2.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
// The value's leading decimal number (an optional sign, then digits), 0 when it has none; the
// default when the key is missing or its value empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// The section's "key=value" lines, each 0-terminated, ended by one more 0 (cut as the lists
// above, result size - 2).
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
// Creates the file and the section as needed; a null value deletes the key, a null key the
// whole section. FALSE, with the last error set, when the file cannot be read in full or
// cannot be written; the file is then untouched.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the section's keys by the "key=value" strings of a 0-terminated list of 0-terminated
// strings; a null list deletes the section.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName);
// Sets several keys, each in its section, in one save: after a crash the file holds all of them
// or none. A null value deletes its key. FALSE, with the last error set, as
// WritePrivateProfileString.
struct ProfileValue {
    LPCSTR section;
    LPCSTR key;
    LPCSTR value;
};
BOOL WritePrivateProfileValues(std::span<const ProfileValue> values, LPCSTR fileName);
// WritePrivateProfileString of the number's decimal text.
BOOL WriteProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR fileName);

#define GetPrivateProfileStringA GetPrivateProfileString
#define GetPrivateProfileIntA GetPrivateProfileInt
#define GetPrivateProfileSectionA GetPrivateProfileSection
#define WritePrivateProfileStringA WritePrivateProfileString
#define WritePrivateProfileSectionA WritePrivateProfileSection

// Fault injection for tests of reading: called before each read of a file with the bytes
// wanted, it returns how many that read may give; 0 makes the file end there, as a file cut
// short while it is read would. An empty hook removes it.
namespace ProfileFaults {
void Install(std::function<std::size_t(std::size_t)> hook);
} // namespace ProfileFaults
