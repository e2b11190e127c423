/*
 * Connects the in-memory object streams to files. Input is loaded completely at open, so later
 * reads work on the buffer alone. Output gathers in the buffer until close hands it to the atomic
 * write, and open only tests whether the folder could take it.
 */
#include "platform/classlib/FileObjectStream.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/PathMap.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

void ifpstream::open(const char* path, unsigned, int) {
    m_open = false;
    m_path = path ? path : "";
    std::ifstream file(HostPath(m_path), std::ios::binary);
    if (!file) {
        Assign({}, m_path);
        // Must follow Assign, which marks empty data as bad; this leaves failbit alone.
        clear(failbit);
        return;
    }
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > kMaxFileBytes) {
        Assign({}, m_path);
        clear(failbit);
        return;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    file.read(data.data(), size);
    // Keeps only the bytes really read, in case the file became shorter after it was measured.
    data.resize(static_cast<std::size_t>(file.gcount()));
    Assign(std::move(data), m_path);
    m_open = true;
}

void ifpstream::close() {
    m_open = false;
    Assign({}, m_path);
    clear(failbit);
}

ofpstream::~ofpstream() = default;

void ofpstream::open(const char* path, unsigned, int) {
    m_path = path ? path : "";
    Reset();
    m_lastError.clear();
    m_open = false;
    if (m_path.empty()) {
        clear(failbit);
        return;
    }
    // Refuse at once what close could never save: a missing or read-only folder.
    std::string host = HostPath(m_path);
    std::size_t slash = host.find_last_of('/');
    // "a.dat" gives ".", "/a.dat" gives "/" and "/data/a.dat" gives "/data".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || ::access(folder.c_str(), W_OK) != 0) {
        m_lastError = "cannot write " + m_path + ": its folder is missing or read-only";
        clear(failbit);
        return;
    }
    m_open = true;
}

bool ofpstream::close() {
    if (!m_open)
        return false;
    // Cleared before saving, so a second close returns false without writing again.
    m_open = false;
    // A write that threw may have left half a record in the buffer, which must not replace the old
    // file.
    if (bad()) {
        m_lastError = "the stream failed while it was written; " + m_path + " is unchanged";
        return false;
    }
    auto saved = WriteFileAtomically(HostPath(m_path), Data());
    if (!saved) {
        m_lastError = saved.ErrorMessage();
        setstate(badbit);
        return false;
    }
    return true;
}
