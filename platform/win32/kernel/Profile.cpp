#include "platform/win32/kernel/Profile.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/kernel/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A settings file is small; anything larger is not one and reads as empty rather than filling
// memory.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::mutex s_writeLock;

std::string ReadWhole(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::size_t>(size) > kMaxFileBytes)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

ProfileFile Load(LPCSTR fileName) { return ProfileFile::Parse(ReadWhole(HostPath(fileName))); }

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

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
    if (!buffer || size == 0 || !fileName)
        return 0;
    ProfileFile file = Load(fileName);
    if (!section)
        return CopyList(file.SectionNames(), buffer, size);
    if (!key)
        return CopyList(file.KeyNames(section), buffer, size);
    if (auto value = file.Value(section, key))
        return CopyValue(*value, buffer, size);
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.pop_back();
    return CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key || !fileName)
        return static_cast<UINT>(defaultValue);
    auto value = Load(fileName).Value(section, key);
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
    auto lines = Load(fileName).SectionLines(section);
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
    ProfileFile file = Load(fileName);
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
    ProfileFile file = Load(fileName);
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

BOOL WriteProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR fileName) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, fileName);
}
