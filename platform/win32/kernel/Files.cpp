/*
 * Carries out the Win32 file calls on host files. CreateFile offers a name to the device opener
 * first and otherwise goes to OpenDiskFile, which checks sharing, opens the descriptor and puts a
 * DiskFile into the handle table. The handle functions find that object again through ResolveFile
 * and call its virtual methods, so devices and disk files take the same path. Functions that work
 * on names translate them with HostPath and call the host directly. The table of open files,
 * guarded by ShareLock, gives Win32 share modes their effect within this process.
 */
#include "platform/win32/kernel/Files.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/ErrnoMap.h"
#include "platform/win32/kernel/FileObject.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Null means that no devices are known, and CreateFile then goes straight to the disk.
std::atomic<DeviceOpener> s_deviceOpener{nullptr};

// The open files of the process by device and inode, with their access and share modes.
struct OpenFile {
    DWORD access;
    DWORD share;
};
using FileKey = std::pair<dev_t, ino_t>;

std::mutex& ShareLock() {
    // Allocated and never freed, like the table below, so that a DiskFile destroyed while the
    // program's statics are being torn down still finds both alive.
    static auto* lock = new std::mutex;
    return *lock;
}
std::multimap<FileKey, OpenFile>& OpenFiles() {
    static auto* files = new std::multimap<FileKey, OpenFile>;
    return *files;
}

// Sharing is checked both ways: the new access must be allowed by the earlier opening, and the
// earlier access by the new share mode. With a file open for GENERIC_READ and FILE_SHARE_READ, a
// second reader sharing reads passes, but a writer is refused whatever it shares. GENERIC_ALL
// counts as both reading and writing.
bool Conflicts(const OpenFile& open, DWORD access, DWORD share) {
    bool read = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool write = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    bool openRead = (open.access & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool openWrite = (open.access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    return (read && !(open.share & FILE_SHARE_READ)) || (write && !(open.share & FILE_SHARE_WRITE)) ||
           (openRead && !(share & FILE_SHARE_READ)) || (openWrite && !(share & FILE_SHARE_WRITE));
}

bool OpenWithoutDeleteSharing(const std::string& hostPath) {
    struct stat info;
    if (::stat(hostPath.c_str(), &info) != 0)
        return false;
    std::lock_guard guard(ShareLock());
    // One file may have several entries, one for each opening, and a single one without
    // FILE_SHARE_DELETE is enough to block. The key is the device and inode, so another path to
    // the same file is recognised too.
    auto range = OpenFiles().equal_range({info.st_dev, info.st_ino});
    for (auto it = range.first; it != range.second; ++it)
        if (!(it->second.share & FILE_SHARE_DELETE))
            return true;
    return false;
}

// Owns the descriptor and its entry in the table of open files; both end with the object. The
// iterator stays valid while other openings come and go, because a multimap moves no elements.
class DiskFile final : public FileObject {
public:
    DiskFile(int fd, FileKey key, std::multimap<FileKey, OpenFile>::iterator entry)
        : m_fd(fd), m_key(key), m_entry(entry) {}
    // The entry goes after the descriptor is closed, so no conflicting open can slip in while the
    // file is still open. Erasing by iterator removes this opening alone, where erasing by key
    // would drop the others of the same file too.
    ~DiskFile() override {
        ::close(m_fd);
        std::lock_guard guard(ShareLock());
        OpenFiles().erase(m_entry);
    }

    DWORD Read(void* buffer, DWORD count, DWORD& read) override {
        read = 0;
        // The host may deliver fewer bytes than asked, so reading goes on until the count is met
        // or the file ends. Asking for 16 bytes of a 10-byte file gives success with `read` at 10,
        // and at the end of the file success with 0. On an error `read` still holds what arrived
        // before it.
        while (read < count) {
            ssize_t got = ::read(m_fd, static_cast<char*>(buffer) + read, count - read);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return LastErrorFromErrno(errno);
            }
            if (got == 0)
                break;
            read += static_cast<DWORD>(got);
        }
        return ERROR_SUCCESS;
    }
    DWORD Write(const void* buffer, DWORD count, DWORD& written) override {
        written = 0;
        // A partial write continues from where it stopped, and an interrupted one is tried again;
        // on an error `written` tells how much went out.
        while (written < count) {
            ssize_t put = ::write(m_fd, static_cast<const char*>(buffer) + written, count - written);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return LastErrorFromErrno(errno);
            }
            written += static_cast<DWORD>(put);
        }
        return ERROR_SUCCESS;
    }
    DWORD Seek(std::int64_t distance, DWORD method, std::int64_t& position) override {
        // A method that is none of the three becomes -1 and is refused before the descriptor is
        // touched.
        int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
        if (whence < 0)
            return ERROR_INVALID_PARAMETER;
        off_t at = ::lseek(m_fd, static_cast<off_t>(distance), whence);
        if (at < 0)
            return ERROR_INVALID_PARAMETER; // 131 in the original (negative seek); the caller sees a failure
        position = at;
        return ERROR_SUCCESS;
    }
    DWORD Size(std::int64_t& size) override {
        struct stat info;
        if (::fstat(m_fd, &info) != 0)
            return LastErrorFromErrno(errno);
        size = info.st_size;
        return ERROR_SUCCESS;
    }
    DWORD Flush() override { return ::fsync(m_fd) == 0 ? ERROR_SUCCESS : LastErrorFromErrno(errno); }
    DWORD Truncate() override {
        // A seek of 0 from the current position only asks where it is. The file then ends there:
        // it is cut if longer and filled with zero bytes if shorter.
        off_t at = ::lseek(m_fd, 0, SEEK_CUR);
        if (at < 0 || ::ftruncate(m_fd, at) != 0)
            return LastErrorFromErrno(errno);
        return ERROR_SUCCESS;
    }

private:
    int m_fd;
    FileKey m_key;
    std::multimap<FileKey, OpenFile>::iterator m_entry;
};

// The caller keeps the returned pointer for the length of its call, so the object survives even if
// another thread closes the handle meanwhile.
std::shared_ptr<FileObject> ResolveFile(HANDLE handle) {
    auto file = HandleTable::LookupAs<FileObject>(handle, HandleKind::File);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// Sets the last error and returns false, which becomes FALSE, so a failing function can report and
// leave in one statement.
bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

// ERROR_PATH_NOT_FOUND when the folder is missing, ERROR_FILE_NOT_FOUND when only the file is.
DWORD MissingError(const std::string& path, int error) {
    // Only these two errors leave open whether the file or its folder is missing; the others
    // translate directly.
    if (error != ENOENT && error != ENOTDIR)
        return LastErrorFromErrno(error);
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ERROR_FILE_NOT_FOUND;
    struct stat info;
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    // For "/data/a/b.txt" with no folder "/data/a" the answer is ERROR_PATH_NOT_FOUND. A regular
    // file standing where the folder should be gives the same.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

HANDLE OpenDiskFile(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    int flags = O_CLOEXEC;
    bool read = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool write = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    struct stat before;
    // Whether the file was there before decides the disposition checks, the sharing check and the
    // last error of a successful open.
    bool existed = ::stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    switch (disposition) {
    case CREATE_NEW:
        if (existed) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // O_EXCL also refuses a file that someone creates between the stat above and the open
        // below.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS: flags |= O_CREAT; break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        if (!existed) {
            SetLastError(MissingError(path, errno));
            return INVALID_HANDLE_VALUE;
        }
        if (disposition == TRUNCATE_EXISTING && !write) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }

    // Held from the sharing check until the new entry is recorded; otherwise two threads could
    // both pass the check and open the file in conflicting ways.
    std::unique_lock guard(ShareLock());
    if (existed) {
        auto range = OpenFiles().equal_range({before.st_dev, before.st_ino});
        for (auto it = range.first; it != range.second; ++it)
            if (Conflicts(it->second, access, share)) {
                SetLastError(ERROR_SHARING_VIOLATION);
                return INVALID_HANDLE_VALUE;
            }
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        SetLastError(MissingError(path, errno));
        return INVALID_HANDLE_VALUE;
    }
    // The file is emptied only once the sharing check has passed and it is open, so a refused call
    // leaves its contents alone.
    if ((disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && ::ftruncate(fd, 0) != 0) {
        SetLastError(LastErrorFromErrno(errno));
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // The key comes from the descriptor, since a new file had no inode at the first stat and the
    // path may name another file by now.
    struct stat info;
    ::fstat(fd, &info);
    FileKey key{info.st_dev, info.st_ino};
    auto entry = OpenFiles().emplace(key, OpenFile{access, share});
    // Released before Insert because a DiskFile that finds no place in the handle table is
    // destroyed, and its destructor takes this same lock, which is not recursive. That destructor
    // also closes the descriptor and removes the entry, so the failure branch has nothing to undo.
    guard.unlock();
    HANDLE handle = HandleTable::Insert(std::make_shared<DiskFile>(fd, key, entry));
    if (!handle) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    // A successful open sets the last error too: ERROR_ALREADY_EXISTS tells the caller that
    // CREATE_ALWAYS or OPEN_ALWAYS met an existing file.
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                         : ERROR_SUCCESS);
    return handle;
}

bool ReadWhole(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    contents = text.str();
    // Copying an empty file marks `text` as failed because nothing was inserted, so only the input
    // stream is tested and an empty file counts as read.
    return !in.bad();
}

} // namespace

void SetDeviceOpener(DeviceOpener opener) { s_deviceOpener.store(opener); }

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                  HANDLE) {
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The opener gets the name as the caller wrote it, before HostPath turns it into a path. When
    // it claims the name its answer is final, even if that is INVALID_HANDLE_VALUE, and the disk
    // is not tried.
    if (DeviceOpener opener = s_deviceOpener.load()) {
        HANDLE device = INVALID_HANDLE_VALUE;
        if (opener(name, access, disposition, flags, device))
            return device;
    }
    return OpenDiskFile(HostPath(name), access, shareMode, disposition);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read)
        *read = 0;
    auto file = ResolveFile(handle);
    if (!file)
        return FALSE;
    // All transfers here finish before the call returns, so an overlapped request is refused
    // rather than run as a blocking one.
    if (overlapped)
        return Fail(ERROR_NOT_SUPPORTED);
    DWORD done = 0;
    DWORD error = file->Read(buffer, count, done);
    // Set on failure as well, so the caller learns of bytes that arrived before the error.
    if (read)
        *read = done;
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written)
        *written = 0;
    auto file = ResolveFile(handle);
    if (!file)
        return FALSE;
    if (overlapped)
        return Fail(ERROR_NOT_SUPPORTED);
    DWORD done = 0;
    DWORD error = file->Write(buffer, count, done);
    if (written)
        *written = done;
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    auto file = ResolveFile(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // Without a high part the distance is signed, so -10 moves back ten bytes. With one, the low
    // part must be taken as unsigned or its sign would overwrite the high bits: high 0 and low -1
    // mean 4294967295, and high -1 with low -10 means -10.
    std::int64_t move = distanceHigh ? (static_cast<std::int64_t>(*distanceHigh) << 32) | static_cast<DWORD>(distance)
                                     : static_cast<std::int64_t>(distance);
    std::int64_t position = 0;
    DWORD error = file->Seek(move, method, position);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_SET_FILE_POINTER;
    }
    // Position 0x100000005 comes back as 1 here and 5 as the return value.
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(position >> 32);
    SetLastError(ERROR_SUCCESS); // INVALID_SET_FILE_POINTER may be a real low word
    return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE handle) {
    auto file = ResolveFile(handle);
    if (!file)
        return FALSE;
    // The new end is the current position, so a caller moves there with SetFilePointer first.
    DWORD error = file->Truncate();
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    auto file = ResolveFile(handle);
    if (!file)
        return INVALID_FILE_SIZE;
    std::int64_t size = 0;
    DWORD error = file->Size(size);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // A low word may equal INVALID_FILE_SIZE for a real size, so the cleared last error is what
    // tells success from failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE handle) {
    auto file = ResolveFile(handle);
    if (!file)
        return FALSE;
    DWORD error = file->Flush();
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

BOOL DeleteFile(LPCSTR name) {
    if (!name)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string path = HostPath(name);
    struct stat info;
    // lstat looks at the name itself, so a link to a directory is not taken for a directory, and
    // unlink removes just the link.
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (OpenWithoutDeleteSharing(path))
        return Fail(ERROR_SHARING_VIOLATION);
    if (::unlink(path.c_str()) != 0)
        return Fail(LastErrorFromErrno(errno));
    return TRUE;
}

BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
    if (!from || !to)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string source = HostPath(from), target = HostPath(to);
    struct stat info;
    if (::lstat(source.c_str(), &info) != 0)
        return Fail(LastErrorFromErrno(errno));
    if (OpenWithoutDeleteSharing(source))
        return Fail(ERROR_SHARING_VIOLATION);
    // rename would replace an existing target without a word, so the missing flag has to be
    // noticed before it. lstat also counts a dangling link as existing.
    bool targetExists = ::lstat(target.c_str(), &info) == 0;
    if (targetExists && !(flags & MOVEFILE_REPLACE_EXISTING))
        return Fail(ERROR_ALREADY_EXISTS);
    if (::rename(source.c_str(), target.c_str()) == 0)
        return TRUE;
    // rename cannot cross file systems, so the file is copied and the source then deleted.
    // Deleting comes last and only after a successful copy; if it fails, both files remain and the
    // call reports failure. A replaceable or absent target was settled above, hence FALSE for
    // failIfExists.
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
        if (!CopyFile(from, to, FALSE))
            return FALSE;
        return DeleteFile(from);
    }
    return Fail(LastErrorFromErrno(errno));
}

// MOVEFILE_REPLACE_EXISTING is not passed, so an existing target makes the move fail.
BOOL MoveFile(LPCSTR from, LPCSTR to) { return MoveFileEx(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    if (!from || !to)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string source = HostPath(from), target = HostPath(to);
    struct stat info;
    if (::stat(source.c_str(), &info) != 0)
        return Fail(LastErrorFromErrno(errno));
    if (S_ISDIR(info.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (failIfExists && ::stat(target.c_str(), &info) == 0)
        return Fail(ERROR_FILE_EXISTS);
    // The whole file is held in memory, so a copy needs as much memory as the source is long.
    std::string contents;
    if (!ReadWhole(source, contents))
        return Fail(ERROR_READ_FAULT);
    // A failure before the final rename leaves an earlier target as it was. The mode is not copied
    // from the source: a new target gets 0644 and a replaced one keeps its own.
    auto written = WriteFileAtomically(target, contents);
    if (!written)
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}

BOOL CreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES) {
    if (!name)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string path = HostPath(name);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // For mkdir ENOENT means that a parent folder is missing, which the general translation would
    // report as a missing file.
    if (::mkdir(path.c_str(), 0755) != 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastErrorFromErrno(errno));
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR name) {
    if (!name)
        return Fail(ERROR_INVALID_PARAMETER);
    // Hosts may report a folder that is not empty as EEXIST or as ENOTEMPTY; both end as
    // ERROR_DIR_NOT_EMPTY.
    if (::rmdir(HostPath(name).c_str()) != 0)
        return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : LastErrorFromErrno(errno));
    return TRUE;
}

DWORD GetFileAttributes(LPCSTR name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string path = HostPath(name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        SetLastError(MissingError(path, errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Read-only here means that this process may not write to the path, so the same file can look
    // different to another user.
    if (::access(path.c_str(), W_OK) != 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}
