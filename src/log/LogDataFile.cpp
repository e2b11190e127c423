/*
 * Opens, checks and creates logbook data files, and turns failures into exceptions that carry a
 * text, the path and a cause. Loading checks the signature first, which leaves the file position
 * at the first page for TLog::ReadPages. Creating writes the signature, flushes it and then syncs
 * the folder. Causes come from the thread's last error, so they are taken while the exception is
 * built, before the file handle is closed.
 */
#include "src/log/LogDataFile.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"
#include "src/log/Log.h"
#include "src/log/LogFileIo.h"

#include <cstdio>
#include <cstring>

namespace {
// Closes the handle on every way out of a function, exceptions included. Copying is ruled out
// because a second copy would close the same handle again.
class FileCloser {
public:
    explicit FileCloser(HANDLE file) : m_file(file) {}
    ~FileCloser() { CloseHandle(m_file); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    HANDLE m_file;
};
// Why the last file operation of this thread failed, in words.
std::string LastErrorCause() {
    const DWORD code = GetLastError();
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return "no such file";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "a file of that name exists";
    case 112: return "the disk is full"; // ERROR_DISK_FULL
    default: return "error code " + std::to_string(code);
    }
}

} // namespace

bool ReadLogSignature(HANDLE file) {
    char bytes[sizeof kLogSignature];
    return ReadExact(file, bytes, sizeof bytes) > 0 && std::memcmp(bytes, kLogSignature, sizeof bytes) == 0;
}

// The base class gets the whole message as text, line break, path and cause, so what() is already
// complete when the body logs it.
TLogFileFailure::TLogFileFailure(const char* text, const std::string& path, const std::string& cause)
    : std::runtime_error(std::string(text) + "\n" + path + ": " + cause), m_cause(cause) {
    std::fprintf(stderr, "logbook: %s\n", what());
}

void LoadLogFile(const char* path, TLog& log) {
    // Never opened for writing: the file may be a page of the running log, which the archiver
    // goes on appending to.
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw TLogFileFailure("Unable to open logbook file.", path, LastErrorCause());
    FileCloser closer(file);
    if (!ReadLogSignature(file))
        throw TLogFileFailure("Logbook file is corrupted.", path, "it does not begin with the logbook signature");
    const int result = log.ReadPages(file);
    // Only a failed read leaves a system error to quote. A damaged record is recognised by its
    // contents, so its cause tells how many events the log holds instead.
    if (result == kLogReadError)
        throw TLogReadIncomplete("Logbook file is corrupted.", path, "reading failed: " + LastErrorCause());
    if (result == kLogReadBad)
        throw TLogReadIncomplete("Logbook file is corrupted.", path,
                              "a damaged record after the " + std::to_string(log.count()) + " events read before it");
}

void CreateLogFile(const char* path) {
    // CREATE_NEW makes an existing file an error, so a log is never overwritten, and the share
    // mode of 0 keeps others out until the signature is written.
    HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw TLogFileFailure("Unable to create logbook file.", path, LastErrorCause());
    FileCloser closer(file);
    if (!WriteExact(file, kLogSignature, sizeof kLogSignature) || !FlushFileBuffers(file))
        throw TLogFileFailure("Unable to write logbook file", path, LastErrorCause());
    // The new name lives in the folder: without syncing it a power loss could lose the file.
    if (auto synced = SyncDirectoryOf(HostPath(path)); !synced)
        throw TLogFileFailure("Unable to write logbook file", path, synced.ErrorMessage());
}
