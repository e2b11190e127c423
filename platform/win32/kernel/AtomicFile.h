// Saving a whole file so that a crash or a failure at any moment leaves either the old file or
// the new one, whole: the contents go into a temporary file beside the target, which is synced,
// renamed over the target, and the directory is synced so the rename itself survives a power
// loss. A failure before the rename removes the temporary file and leaves the target untouched;
// the temporaries a crashed writer left beside the target are removed at its next save.
#pragma once

#include "platform/base/ErrorOr.h"

#include <functional>
#include <string>
#include <string_view>

// `hostPath` is a host path (see PathMap.h). A new file gets mode 0644; a replaced file keeps
// its mode.
ErrorOr<void> WriteFileAtomically(const std::string& hostPath, std::string_view contents);

// Syncs the directory holding `hostPath`, so that a file just made or renamed there survives a
// power loss; the last step of WriteFileAtomically.
ErrorOr<void> SyncDirectoryOf(const std::string& hostPath);

// Fault injection for tests of everything that saves through WriteFileAtomically.
namespace AtomicFileFaults {
enum class Step { Write, SyncFile, Rename, SyncDirectory };
// Called before each step; returning false makes that step fail as an I/O error would. The hook
// may also end the process (a crash at that point). An empty hook removes it.
void Install(std::function<bool(Step)> hook);
} // namespace AtomicFileFaults
