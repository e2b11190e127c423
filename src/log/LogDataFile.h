// Logbook data files: the 9-byte signature "PVLOGBOOK" without a terminating zero, then pages of
// events (Log.h) until the end of the file. Failures are thrown as the system's texts.
#pragma once
#include "platform/win32/WinTypes.h"

#include <stdexcept>
#include <string>

class TLog;

inline constexpr char kLogSignature[9] = {'P', 'V', 'L', 'O', 'G', 'B', 'O', 'O', 'K'};

// The signature at the current position; false on a short read, an error or other bytes.
bool ReadLogSignature(HANDLE file);

// A data file that cannot be read or made: what() is the system's text, then on a line of its own
// the file and the cause, which is also logged.
class TLogFileFailure : public std::runtime_error {
public:
    TLogFileFailure(const char* text, const std::string& path, const std::string& cause);
    const std::string& Cause() const { return m_cause; }

private:
    std::string m_cause;
};

// A data file read only in part: a read error or a damaged record after the records that were
// read. The text stays "Logbook file is corrupted."; what was read is usable.
class TLogReadIncomplete : public TLogFileFailure {
public:
    using TLogFileFailure::TLogFileFailure;
};

// Reads the data file at path into log (which is not emptied first), for viewing: the file is
// opened for reading only and left open to the archiver's writes. Throws TLogFileFailure with
// "Unable to open logbook file." or "Logbook file is corrupted." (a bad signature), and
// TLogReadIncomplete on a read error or a damaged record (the records before it stay in log). A
// file cut short loads as far as its last whole record without error.
void LoadLogFile(const char* path, TLog& log);

// Creates the data file at path holding only the signature; fails when a file of that name exists.
// Throws TLogFileFailure with "Unable to create logbook file." or "Unable to write logbook file".
void CreateLogFile(const char* path);
