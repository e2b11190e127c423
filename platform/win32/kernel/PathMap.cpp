/*
 * Turns a Windows path into a host path in two stages: separators and the drive letter are
 * rewritten first, then, if nothing has that exact name, the path is rebuilt one component at a
 * time against the real directory entries. Nothing is created or cached, so each call reflects the
 * disk at that moment.
 */
#include "platform/win32/kernel/PathMap.h"

#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // tolower is undefined for negative values other than EOF, hence the casts for characters
    // above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The entry of the directory whose name equals `name` without case, or `name` itself.
std::string MatchInDirectory(const std::string& directory, const std::string& name) {
    // An empty directory means the first component of a relative path, looked up in the working
    // directory.
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return name;
    std::string found = name;
    while (dirent* entry = ::readdir(dir))
        if (SameIgnoringCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    ::closedir(dir);
    return found;
}

std::string DriveRoot(char letter) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::string variable = std::string("ZEV_DRIVE_") + upper;
    if (const char* value = std::getenv(variable.c_str()); value && *value) {
        std::string root = value;
        // The caller adds its own slash, so "/data/" becomes "/data"; a lone "/" is kept.
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        return root;
    }
    return std::string(1, upper);
}

} // namespace

std::string HostPath(std::string_view windowsPath) {
    std::string path(windowsPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        // "C:chrlist.bin" and "C:\chrlist.bin" both leave "chrlist.bin" here.
        std::string rest = path.substr(2);
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        path = DriveRoot(path[0]) + "/" + rest;
    }
    if (path.empty() || Exists(path))
        return path;

    // Rebuild component by component, matching case where the exact name is missing.
    std::string result;
    std::size_t start = 0;
    if (path.front() == '/') {
        result = "/";
        start = 1;
    }
    // Equality is allowed so that a path ending in a slash gets one last, empty component and
    // keeps that slash.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(start, end - start);
        bool last = end == path.size();
        if (!component.empty()) {
            // Holds the components already matched, so each lookup searches the directory under
            // its real name. Below a missing directory nothing can be opened, and the remaining
            // names stay as written.
            std::string directory = result;
            std::string candidate = result + component;
            if (component != "." && component != ".." && !Exists(candidate))
                candidate = result + MatchInDirectory(directory, component);
            result = candidate;
        }
        if (last)
            break;
        result += '/';
        start = end + 1;
    }
    return result;
}
