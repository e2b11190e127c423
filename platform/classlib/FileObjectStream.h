// Object streams on files. An input file stream reads the whole file at open (files of routes,
// voyages and data sets are small; larger than kMaxFileBytes is refused). An output file stream
// collects the stream in memory and saves it at close as every save of ours goes: a temporary
// file, synced, renamed over the old one (AtomicFile.h), so a crash or a failed write never
// leaves half a file; opening "out" therefore replaces the file only when close succeeds.
// Paths are paths of the system (PathMap.h).
#pragma once

#include "platform/classlib/ObjectStream.h"

#include <string>

class fpbase {
public:
    enum openmode : unsigned { in = 0x01, out = 0x02, binary = 0x80, trunc = 0x10 };
    static constexpr int openprot = 0644;
    static constexpr std::size_t kMaxFileBytes = 256u << 20;

    virtual ~fpbase() = default;
    bool is_open() const { return m_open; }

protected:
    bool m_open = false;
    std::string m_path;
};

class ifpstream final : public fpbase, public ipstream {
public:
    ifpstream() = default;
    explicit ifpstream(const char* path, unsigned mode = in | binary, int protection = openprot) {
        open(path, mode, protection);
    }
    // Not opened (failbit) when the file cannot be read; opened but bad when it is not an
    // object stream, so that the first read throws saying so.
    void open(const char* path, unsigned mode = in | binary, int protection = openprot);
    void close();
};

class ofpstream final : public fpbase, public opstream {
public:
    ofpstream() = default;
    explicit ofpstream(const char* path, unsigned mode = out | binary, int protection = openprot) {
        open(path, mode, protection);
    }
    // Closes without saving when close was not called.
    ~ofpstream() override;
    void open(const char* path, unsigned mode = out | binary, int protection = openprot);
    // Saves the stream; false (and badbit) when the file could not be written, the old file
    // then being whole and unchanged. `LastError` tells why.
    bool close();
    const std::string& LastError() const { return m_lastError; }

private:
    std::string m_lastError;
};
