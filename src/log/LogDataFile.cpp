#include "src/log/LogDataFile.h"

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/log/Log.h"
#include "src/log/LogFileIo.h"

#include <cstring>

namespace {
class FileCloser {
public:
    explicit FileCloser(HANDLE file) : m_file(file) {}
    ~FileCloser() { CloseHandle(m_file); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    HANDLE m_file;
};
} // namespace

bool ReadLogSignature(HANDLE file) {
    char bytes[sizeof kLogSignature];
    return ReadExact(file, bytes, sizeof bytes) > 0 && std::memcmp(bytes, kLogSignature, sizeof bytes) == 0;
}

void LoadLogFile(const char* path, TLog& log) {
    HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw "Unable to open logbook file.";
    FileCloser closer(file);
    if (!ReadLogSignature(file))
        throw "Logbook file is corrupted.";
    const int result = log.ReadPages(file);
    if (result == kLogReadError)
        throw 0;
    if (result == kLogReadBad)
        throw "Logbook file is corrupted.";
}

void CreateLogFile(const char* path) {
    HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw "Unable to create logbook file.";
    FileCloser closer(file);
    if (!WriteExact(file, kLogSignature, sizeof kLogSignature) || !FlushFileBuffers(file))
        throw "Unable to write logbook file";
}
