/*
 * Moves numbers and length-prefixed texts between memory and a file handle, lowest byte first. The
 * Put functions only append to a string; WriteExact sends bytes to the file. The readers build on
 * each other down to ReadExact and pass a result of 0 or less straight up. The fault settings are
 * atomics, since writes may come from several threads.
 */
#include "src/log/LogFileIo.h"

#include "platform/win32/kernel/Files.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<int> s_writesBeforeFailure{0}; // 0: no failure pending
std::atomic<bool> s_diskFull{false};
std::atomic<void (*)()> s_writeHook{nullptr};
} // namespace

void LogWriteFaults::FailEveryWrite(bool on) {
    s_diskFull = on;
}

void LogWriteFaults::FailWrite(int n) {
    s_writesBeforeFailure = n;
}

void LogWriteFaults::SetWriteHook(void (*hook)()) {
    s_writeHook = hook;
}

bool WriteExact(HANDLE file, const void* data, std::size_t size) {
    if (void (*hook)() = s_writeHook.load())
        hook();
    int left = s_writesBeforeFailure.load();
    // Each write takes one count atomically; a failed exchange reloads left. After FailWrite(2)
    // the first write sees 2 and goes on, the next sees 1 and fails, and later ones see 0.
    while (left > 0 && !s_writesBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1 || s_diskFull)
        return false;
    DWORD written = 0;
    return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

int ReadExact(HANDLE file, void* data, std::size_t size) {
    DWORD read = 0;
    if (!ReadFile(file, data, static_cast<DWORD>(size), &read, nullptr))
        return kLogReadError;
    // ReadFile also succeeds at the end of the file, with fewer bytes, so the count decides.
    return read == size ? 1 : kLogReadEnd;
}

void PutUint32(std::string& record, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    record.append(bytes, sizeof bytes);
}

int ReadUint32(HANDLE file, std::uint32_t* value) {
    unsigned char bytes[4];
    const int result = ReadExact(file, bytes, sizeof bytes);
    // The value is left untouched unless all four bytes came.
    if (result > 0)
        *value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return result;
}

int ReadInt32(HANDLE file, std::int32_t* value) {
    std::uint32_t raw = 0;
    const int result = ReadUint32(file, &raw);
    if (result > 0)
        *value = static_cast<std::int32_t>(raw);
    return result;
}

void PutLengthString(std::string& record, const char* text) {
    const std::size_t length = text ? std::strlen(text) : 0;
    PutUint32(record, static_cast<std::uint32_t>(length));
    record.append(text ? text : "", length);
}

int ReadLengthString(HANDLE file, char* buffer, std::size_t capacity) {
    buffer[0] = '\0';
    std::uint32_t length = 0;
    int result = ReadUint32(file, &length);
    if (result <= 0)
        return result;
    // One byte is kept for the terminating zero: with a capacity of 256, length 255 fits and 256
    // is refused.
    if (length > capacity - 1)
        return kLogReadBad;
    if (length > 0) {
        result = ReadExact(file, buffer, length);
        if (result <= 0) {
            // A read cut short may have left characters in the buffer; the caller gets an empty
            // text.
            buffer[0] = '\0';
            return result;
        }
    }
    buffer[length] = '\0';
    return static_cast<int>(4 + length);
}
