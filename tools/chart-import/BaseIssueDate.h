// The issue date of an S-57 base cell, read from the cell file's first data record alone.
#pragma once

#include <optional>
#include <string>

// DSID ISDT ("YYYYMMDD") of the base cell file at path, without its update files. Empty when the
// file does not start with a DSID record laid out as the exchange format fixes it; callers then
// fall back to a full read.
std::optional<std::string> ReadBaseIssueDate(const std::string& path);
