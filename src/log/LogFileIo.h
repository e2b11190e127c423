// Little-endian fields and length-prefixed texts of logbook data files: written by appending to
// a record in memory (a page goes to the file in one write), read through a file handle. Readers
// never trust a stored length: a text is bounded by the caller's buffer.
//
// Read results: kLogReadError a platform read error, kLogReadEnd the file ended inside the item,
// kLogReadBad the item is damaged (a text longer than its buffer), positive on success.
#pragma once
#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kLogReadBad = -2;
inline constexpr int kLogReadError = -1;
inline constexpr int kLogReadEnd = 0;

// The longest remark kept on reading, without its terminating zero.
inline constexpr int kLogRemarkMax = 255;

bool WriteExact(HANDLE file, const void* data, std::size_t size);
// Fault injection for tests of the logbook's writers: write n from now (1 = the next, counting
// every WriteExact in any thread) fails as an I/O error would; 0 removes a pending failure.
namespace LogWriteFaults {
void FailWrite(int n);
// Every write fails while on, as on a full disk.
void FailEveryWrite(bool on);
// Called at the start of every write while set (null removes it), in the writing thread: a hook
// that waits holds the write up, as a slow or failing disk does.
void SetWriteHook(void (*hook)());
} // namespace LogWriteFaults
// 1 when size bytes were read; kLogReadEnd when the file ended first, kLogReadError on error.
int ReadExact(HANDLE file, void* data, std::size_t size);

void PutUint32(std::string& record, std::uint32_t value);
int ReadUint32(HANDLE file, std::uint32_t* value);
inline void PutInt32(std::string& record, std::int32_t value) { PutUint32(record, static_cast<std::uint32_t>(value)); }
int ReadInt32(HANDLE file, std::int32_t* value);

// uint32 length, then the characters without a terminating zero.
void PutLengthString(std::string& record, const char* text);
// Reads a text into buffer (capacity bytes, at least 1), which always ends up zero-terminated.
// Returns 4 plus the number of characters on success; a length beyond capacity - 1 gives
// kLogReadBad without reading the characters.
int ReadLengthString(HANDLE file, char* buffer, std::size_t capacity);
