// The working directory, full paths, the program's own path and temporary files. Paths given
// out are host paths (with `/`), which every function here and in Files.h accepts again; a
// directory given out does not end in a separator, except the temporary path, which does.
#pragma once

#include "platform/win32/WinTypes.h"

// The length without the terminator, or when the buffer is too small the size it needs
// (terminator included) with nothing copied.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);
// The absolute, normalised host path of a path of the system; `filePart` (may be null) points
// at its last component. Returns as GetCurrentDirectory does.
DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart);
// The program's path; cut to size - 1 characters when the buffer is small, returning size with
// ERROR_INSUFFICIENT_BUFFER. The module handle is ignored: every module is the program.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
// The directory of temporary files ($TMPDIR, else /tmp), ending in '/'.
DWORD GetTempPath(DWORD size, LPSTR buffer);
// "<path>/<prefix up to 3 characters><hex number>.TMP". With `unique` 0 a number not in use is
// chosen and the empty file is created; otherwise the name of `unique` is only made. Returns the
// number, 0 on failure. The buffer holds at least MAX_PATH characters.
UINT GetTempFileName(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer);

#define GetCurrentDirectoryA GetCurrentDirectory
#define SetCurrentDirectoryA SetCurrentDirectory
#define GetFullPathNameA GetFullPathName
#define GetModuleFileNameA GetModuleFileName
#define GetTempPathA GetTempPath
#define GetTempFileNameA GetTempFileName
