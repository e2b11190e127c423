#include "platform/win32/kernel/Profile.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/ErrnoMap.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/kernel/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A settings file is small; anything larger is not one and is refused rather than filling memory.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::mutex s_writeLock;
std::mutex s_readHookLock;
std::function<std::size_t(std::size_t)> s_readHook;

std::size_t ReadAllowance(std::size_t wanted) {
    std::lock_guard guard(s_readHookLock);
    return s_readHook ? std::min(wanted, s_readHook(wanted)) : wanted;
}

// A file read in full, or the last-error code of why it could not be: a file that is not there
// is the only one that reads as empty. Anything else (no right to read, an I/O error, a file
// that ends before its size, one too large to be settings) must not look empty, or the next
// write would save a file holding only the key just written.
struct ReadResult {
    std::string text;
    DWORD error = ERROR_SUCCESS;
};

ReadResult ReadWhole(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {{}, errno == ENOENT ? ERROR_SUCCESS : LastErrorFromErrno(errno)};
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {{}, ERROR_ACCESS_DENIED};
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxFileBytes) {
        ::close(fd);
        return {{}, ERROR_FILE_TOO_LARGE};
    }
    ReadResult result;
    result.text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < result.text.size()) {
        std::size_t allowed = ReadAllowance(result.text.size() - done);
        ssize_t got = allowed == 0 ? 0 : ::read(fd, result.text.data() + done, allowed);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) { // an error, or the file ended before the size it had when opened
            result = {{}, got < 0 ? LastErrorFromErrno(errno) : ERROR_READ_FAULT};
            if (result.error == ERROR_INVALID_FUNCTION)
                result.error = ERROR_READ_FAULT;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return result;
}

// Parsed files by host path, valid while the file keeps its inode, size and modification time
// (every save of ours renames a new inode into place). Settings are read key by key, so
// without this each key would read and parse the whole file again. File times are only as fine
// as the kernel's clock tick, so a file changed in place twice within one tick could look
// unchanged: a file modified in the last kSettleSeconds is read afresh every time.
struct CachedFile {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    std::shared_ptr<const ProfileFile> file;
};
constexpr std::size_t kMaxCachedFiles = 32;
constexpr time_t kSettleSeconds = 2;
std::mutex s_cacheLock;
std::map<std::string, CachedFile> s_cache;

bool Same(const CachedFile& cached, const struct stat& info) {
    return cached.device == info.st_dev && cached.inode == info.st_ino && cached.size == info.st_size &&
           cached.modified.tv_sec == info.st_mtim.tv_sec && cached.modified.tv_nsec == info.st_mtim.tv_nsec;
}

struct Loaded {
    std::shared_ptr<const ProfileFile> file;
    DWORD error = ERROR_SUCCESS; // why the file could not be read; `file` is then empty
};

Loaded Load(LPCSTR fileName) {
    std::string path = HostPath(fileName);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {std::make_shared<const ProfileFile>(ProfileFile::Parse({}))};
        return {std::make_shared<const ProfileFile>(ProfileFile::Parse({})), LastErrorFromErrno(errno)};
    }
    {
        std::lock_guard guard(s_cacheLock);
        auto it = s_cache.find(path);
        if (it != s_cache.end() && Same(it->second, info))
            return {it->second.file};
    }
    ReadResult read = ReadWhole(path);
    auto file = std::make_shared<const ProfileFile>(ProfileFile::Parse(read.text));
    if (read.error != ERROR_SUCCESS)
        return {file, read.error};
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - info.st_mtim.tv_sec < kSettleSeconds)
        return {file};
    std::lock_guard guard(s_cacheLock);
    if (s_cache.size() >= kMaxCachedFiles && !s_cache.count(path))
        s_cache.erase(s_cache.begin());
    s_cache[path] = CachedFile{info.st_dev, info.st_ino, info.st_size, info.st_mtim, file};
    return {file};
}

// Copies a value cut to size - 1 characters; returns the characters copied.
DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
    std::size_t count = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// Copies names, each 0-terminated, then one more 0; cut as the profile lists are.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t at = 0;
    for (const std::string& item : items) {
        if (at + item.size() + 1 > size - 1) {
            std::size_t room = at < size - 2 ? size - 2 - at : 0;
            std::memcpy(buffer + at, item.data(), room);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + at, item.data(), item.size());
        at += item.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    if (at == 0 && size > 1)
        buffer[1] = '\0';
    return static_cast<DWORD>(at);
}

BOOL Save(LPCSTR fileName, const ProfileFile& file) {
    auto saved = WriteFileAtomically(HostPath(fileName), file.Text());
    if (!saved) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

} // namespace

void ProfileFaults::Install(std::function<std::size_t(std::size_t)> hook) {
    std::lock_guard guard(s_readHookLock);
    s_readHook = std::move(hook);
}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
    if (!buffer || size == 0 || !fileName)
        return 0;
    auto file = Load(fileName).file;
    if (!section)
        return CopyList(file->SectionNames(), buffer, size);
    if (!key)
        return CopyList(file->KeyNames(section), buffer, size);
    if (auto value = file->Value(section, key))
        return CopyValue(*value, buffer, size);
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.pop_back();
    return CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key || !fileName)
        return static_cast<UINT>(defaultValue);
    auto value = Load(fileName).file->Value(section, key);
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    const char* p = value->c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::uint32_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        number = number * 10 + static_cast<std::uint32_t>(*p - '0'); // wraps like the original
    return negative ? 0u - number : number;
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
    if (!buffer || size == 0 || !section || !fileName)
        return 0;
    auto lines = Load(fileName).file->SectionLines(section);
    return CopyList(lines ? *lines : std::vector<std::string>{}, buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!section) // the original flushed its cache here; there is none
        return key || value ? FALSE : TRUE;
    std::lock_guard guard(s_writeLock);
    Loaded loaded = Load(fileName);
    if (loaded.error != ERROR_SUCCESS) { // saving now would drop every key the file holds
        SetLastError(loaded.error);
        return FALSE;
    }
    ProfileFile file = *loaded.file;
    if (!key) {
        if (!file.DeleteSection(section))
            return TRUE;
    } else if (!value) {
        if (!file.DeleteKey(section, key))
            return TRUE;
    } else {
        file.SetValue(section, key, value);
    }
    return Save(fileName, file);
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName) {
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(s_writeLock);
    Loaded loaded = Load(fileName);
    if (loaded.error != ERROR_SUCCESS) { // saving now would drop every key the file holds
        SetLastError(loaded.error);
        return FALSE;
    }
    ProfileFile file = *loaded.file;
    if (!lines) {
        if (!file.DeleteSection(section))
            return TRUE;
        return Save(fileName, file);
    }
    std::vector<std::string> entries;
    for (const char* p = lines; *p; p += std::strlen(p) + 1)
        entries.emplace_back(p);
    file.ReplaceSection(section, entries);
    return Save(fileName, file);
}

BOOL WritePrivateProfileValues(std::span<const ProfileValue> values, LPCSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (const ProfileValue& entry : values)
        if (!entry.section || !entry.key) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    std::lock_guard guard(s_writeLock);
    Loaded loaded = Load(fileName);
    if (loaded.error != ERROR_SUCCESS) {
        SetLastError(loaded.error);
        return FALSE;
    }
    ProfileFile file = *loaded.file;
    for (const ProfileValue& entry : values) {
        if (entry.value)
            file.SetValue(entry.section, entry.key, entry.value);
        else
            file.DeleteKey(entry.section, entry.key);
    }
    return Save(fileName, file);
}

BOOL WriteProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR fileName) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, fileName);
}
