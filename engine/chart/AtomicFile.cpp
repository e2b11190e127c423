/*
 * Stores the bytes under a temporary name and renames the result over the target once it is
 * complete and flushed. A failure between opening the temporary file and the rename removes that
 * file and comes back as an Error with the system's reason.
 */
#include "engine/chart/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

Error SystemError(const std::string& what, const std::string& path) {
    return Error(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

ErrorOr<void> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return SystemError("cannot create", temp);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal before any byte was written only means trying again; a short write moves done
        // forward and the loop sends the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The error is built first because close and unlink may change errno.
            Error error = SystemError("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        Error error = SystemError("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Error error = SystemError("cannot replace", path);
        ::unlink(temp.c_str());
        return error;
    }
    size_t slash = path.find_last_of('/');
    // "/cell" gives "/", "a/cell" gives "a", and a bare name gives the current directory.
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return Ok{};
}
