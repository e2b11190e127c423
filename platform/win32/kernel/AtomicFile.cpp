/*
 * Saves a file by filling a temporary one beside it and renaming that over the target.
 * WriteFileAtomically first clears leftovers of dead processes, then writes, syncs, renames and
 * hands over to SyncDirectoryOf. Before each of these I/O steps it asks Allowed, which consults
 * the hook set by Install, so a test can make a chosen step fail with EIO. The hook, its lock and
 * the counter for temporary names are shared by all threads of the process.
 */
#include "platform/win32/kernel/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex s_hookLock;
std::function<bool(AtomicFileFaults::Step)> s_hook;
// Together with the process id this keeps two saves of one target in the same process from
// choosing the same temporary name.
std::atomic<unsigned> s_temporaryCounter{0};

bool Allowed(AtomicFileFaults::Step step) {
    // The hook is copied under the lock and called outside it, so a hook that itself calls Install
    // does not deadlock.
    std::function<bool(AtomicFileFaults::Step)> hook;
    {
        std::lock_guard guard(s_hookLock);
        hook = s_hook;
    }
    return !hook || hook(step);
}

Error Failure(const std::string& path, const char* what, int error) {
    return Error("cannot save " + path + ": " + what + " failed (" + std::strerror(error) + ")");
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A writer killed during a save leaves its temporary "<name>.~<pid>-<n>" behind. Those of the
// target whose process is gone are removed before the next save of it, so that a folder saved
// into for years never fills with them; a living process may still be writing its own.
void RemoveStaleTemporaries(const std::string& hostPath) {
    const std::string directory = DirectoryOf(hostPath);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    const std::string prefix = hostPath.substr(hostPath.rfind('/') + 1) + ".~";
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        // For "a.txt.~1234-0" the rest is "1234-0" and the dash is at 4. Exactly one dash with
        // digits on both sides is accepted, and at most nine digits before it, so that stol cannot
        // overflow and the number fits a pid_t.
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string_view::npos ||
            rest.find('-', dash + 1) != std::string_view::npos || dash > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
        // Signal 0 only probes. ESRCH alone proves that the process is gone; EPERM means it lives
        // under another user. Our own id is skipped because another thread may be saving right
        // now.
        if (pid == ::getpid() || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

void AtomicFileFaults::Install(std::function<bool(Step)> hook) {
    std::lock_guard guard(s_hookLock);
    s_hook = std::move(hook);
}

ErrorOr<void> WriteFileAtomically(const std::string& hostPath, std::string_view contents) {
    using AtomicFileFaults::Step;
    RemoveStaleTemporaries(hostPath);
    std::string temporary = hostPath + ".~" + std::to_string(::getpid()) + "-" +
                            std::to_string(s_temporaryCounter.fetch_add(1));
    mode_t mode = 0644;
    struct stat existing;
    if (::stat(hostPath.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return Failure(hostPath, "creating the temporary file", errno);
    // The error comes in as a value because close and unlink may overwrite errno before the
    // message is built.
    auto abandon = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Failure(hostPath, what, error);
    };
    std::size_t done = 0;
    while (done < contents.size()) {
        if (!Allowed(Step::Write))
            return abandon("writing", EIO);
        ssize_t written = ::write(fd, contents.data() + done, contents.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return abandon("writing", errno);
        }
        done += static_cast<std::size_t>(written);
    }
    // Empty contents never enter the loop, so the Write step is offered to the hook here.
    if (contents.empty() && !Allowed(Step::Write))
        return abandon("writing", EIO);
    if (!Allowed(Step::SyncFile))
        return abandon("syncing", EIO);
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0)
        return abandon("syncing", errno);
    // The umask may have narrowed the mode given to open: 0664 under a umask of 022 becomes 0644.
    if (::fchmod(fd, mode) != 0) {
        // keeps going: the contents matter more than the mode
    }
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return Failure(hostPath, "closing", errno);
    }
    int renameError = !Allowed(Step::Rename) ? EIO : ::rename(temporary.c_str(), hostPath.c_str()) != 0 ? errno : 0;
    if (renameError != 0) {
        ::unlink(temporary.c_str());
        return Failure(hostPath, "renaming", renameError);
    }
    // The new file is already in place here, so an error now does not mean that the old contents
    // remain.
    return SyncDirectoryOf(hostPath);
}

ErrorOr<void> SyncDirectoryOf(const std::string& hostPath) {
    std::string directory = DirectoryOf(hostPath);
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return Failure(hostPath, "opening its directory", errno);
    int syncError = !Allowed(AtomicFileFaults::Step::SyncDirectory) ? EIO : ::fsync(dirFd) != 0 ? errno : 0;
    ::close(dirFd);
    if (syncError != 0)
        return Failure(hostPath, "syncing its directory", syncError);
    return Ok{};
}
