/*
 * Answers questions about the working directory, full paths, the program's path and temporary
 * names, working on host paths throughout. Incoming names pass through HostPath first, and most
 * results leave through CopyOut, which settles the buffer-size rule in one place. Failed host
 * calls are turned into last-error codes by LastErrorFromErrno. Only the counter for temporary
 * names is kept between calls.
 */
#include "platform/win32/kernel/FilePaths.h"

#include "platform/win32/kernel/ErrnoMap.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer) {
    // The terminator counts towards the need: "/tmp/" needs a size of 6 and returns 5 when copied,
    // but returns 6 with nothing copied at size 5.
    if (!buffer || text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

std::string WorkingDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

std::atomic<unsigned> s_tempCounter{0};

} // namespace

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) { return CopyOut(WorkingDirectory(), size, buffer); }

BOOL SetCurrentDirectory(LPCSTR path) {
    if (!path || ::chdir(HostPath(path).c_str()) != 0) {
        SetLastError(path ? LastErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::filesystem::path path = HostPath(name);
    if (path.is_relative())
        path = std::filesystem::path(WorkingDirectory()) / path;
    // Purely textual: "." and ".." are folded without looking at the disk, so the path need not
    // exist and links are not resolved.
    std::string full = path.lexically_normal().string();
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    DWORD result = CopyOut(full, size, buffer);
    // A copied path returns less than size, while a buffer that is too small returns more, so this
    // tells whether the text is there to point into.
    if (filePart && result < size) {
        std::size_t slash = full.find_last_of('/');
        *filePart = buffer + (slash == std::string::npos ? 0 : slash + 1);
    }
    return result;
}

DWORD GetModuleFileName(HMODULE, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    char path[4096];
    // readlink adds no terminator, so the length it returns is the only mark of where the path
    // ends.
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length < 0) {
        SetLastError(LastErrorFromErrno(errno));
        return 0;
    }
    auto count = static_cast<std::size_t>(length);
    if (count + 1 > size) {
        std::memcpy(buffer, path, size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path, count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
    const char* variable = std::getenv("TMPDIR");
    std::string path = variable && *variable ? variable : "/tmp";
    if (path.back() != '/')
        path += '/';
    return CopyOut(path, size, buffer);
}

UINT GetTempFileName(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer) {
    if (!path || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = HostPath(path);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::string start = prefix ? std::string(prefix).substr(0, 3) : std::string();
    auto make = [&](UINT number) {
        char name[16];
        // At most four hex digits, ".TMP" and the terminator, nine characters in all, so the array
        // suffices.
        std::snprintf(name, sizeof name, "%X.TMP", number & 0xFFFF);
        return folder + start + name;
    };
    if (unique != 0) {
        std::string name = make(unique);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_INVALID_NAME);
            return 0;
        }
        std::strcpy(buffer, name.c_str());
        return unique & 0xFFFF;
    }
    // Starting from the process id plus a counter spreads processes and successive calls over
    // different numbers, which keeps collisions few.
    UINT first = (static_cast<UINT>(::getpid()) + s_tempCounter.fetch_add(1)) & 0xFFFF;
    for (UINT attempt = 0; attempt < 0xFFFF; ++attempt) {
        // 0 would read as failure to the caller, so a number that wraps to it becomes 1: 0xFFFF is
        // followed by 1.
        UINT number = ((first + attempt) & 0xFFFF) ? (first + attempt) & 0xFFFF : 1;
        std::string name = make(number);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_INVALID_NAME);
            return 0;
        }
        // O_EXCL makes the check and the creation one step, so two processes cannot both be given
        // the same name.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            std::strcpy(buffer, name.c_str());
            return number;
        }
        // Only a name already taken is worth another number; other errors would come back on each
        // attempt.
        if (errno != EEXIST) {
            SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
