/*
 * Translates host errno values into the last-error codes that the file functions report.
 */
#include "platform/win32/kernel/ErrnoMap.h"

#include "platform/win32/kernel/LastError.h"

#include <cerrno>

DWORD LastErrorFromErrno(int error) {
    switch (error) {
    case 0: return ERROR_SUCCESS;
    // The errno cannot tell a missing file from a missing folder, so callers that need the
    // difference, such as MissingError in Files.cpp, decide it themselves.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENOSPC: return 112; // ERROR_DISK_FULL
    case EXDEV: return 17;   // ERROR_NOT_SAME_DEVICE
    // Any errno not listed ends here, so this code tells a caller little about the cause.
    default: return ERROR_INVALID_FUNCTION;
    }
}
