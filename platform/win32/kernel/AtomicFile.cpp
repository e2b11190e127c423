#include "platform/win32/kernel/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex s_hookLock;
std::function<bool(AtomicFileFaults::Step)> s_hook;
std::atomic<unsigned> s_temporaryCounter{0};

bool Allowed(AtomicFileFaults::Step step) {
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

} // namespace

void AtomicFileFaults::Install(std::function<bool(Step)> hook) {
    std::lock_guard guard(s_hookLock);
    s_hook = std::move(hook);
}

ErrorOr<void> WriteFileAtomically(const std::string& hostPath, std::string_view contents) {
    using AtomicFileFaults::Step;
    std::string temporary = hostPath + ".~" + std::to_string(::getpid()) + "-" +
                            std::to_string(s_temporaryCounter.fetch_add(1));
    mode_t mode = 0644;
    struct stat existing;
    if (::stat(hostPath.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return Failure(hostPath, "creating the temporary file", errno);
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
    if (contents.empty() && !Allowed(Step::Write))
        return abandon("writing", EIO);
    if (!Allowed(Step::SyncFile))
        return abandon("syncing", EIO);
    if (::fsync(fd) != 0)
        return abandon("syncing", errno);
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
    std::string directory = DirectoryOf(hostPath);
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return Failure(hostPath, "opening its directory", errno);
    int syncError = !Allowed(Step::SyncDirectory) ? EIO : ::fsync(dirFd) != 0 ? errno : 0;
    ::close(dirFd);
    if (syncError != 0)
        return Failure(hostPath, "syncing its directory", syncError);
    return Ok{};
}
