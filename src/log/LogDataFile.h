// Logbook data files: the 9-byte signature "PVLOGBOOK" without a terminating zero, then pages of
// events (Log.h) until the end of the file. Failures are thrown as the system's texts.
#pragma once
#include "platform/win32/WinTypes.h"

class TLog;

inline constexpr char kLogSignature[9] = {'P', 'V', 'L', 'O', 'G', 'B', 'O', 'O', 'K'};

// The signature at the current position; false on a short read, an error or other bytes.
bool ReadLogSignature(HANDLE file);

// Reads the data file at path into log (which is not emptied first). Throws "Unable to open
// logbook file." and "Logbook file is corrupted." (a bad signature or a damaged record: the
// records before it stay in log), and the integer 0 on a read error. A file cut short loads as
// far as its last whole record without error.
void LoadLogFile(const char* path, TLog& log);

// Creates the data file at path holding only the signature; fails when a file of that name exists.
// Throws "Unable to create logbook file." and "Unable to write logbook file".
void CreateLogFile(const char* path);
