// Stores a TCellData as a chart cell file (CellFormat.h): objects in drawing-priority order,
// bounds per object, a packed R-tree over them, checksums.
#pragma once

#include "engine/chart/CellData.h"
#include "platform/base/ErrorOr.h"

#include <string>

namespace TCellWriter {

// The file's bytes; an error names the object and what is wrong with it.
ErrorOr<std::string> Serialize(const TCellData& cell);
// Serialize, then replace the file atomically.
ErrorOr<void> Write(const TCellData& cell, const std::string& path);

}  // namespace TCellWriter
