// Profile values saved off the thread that sets them. Set returns at once; one worker thread
// saves what is pending, all of it in one atomic rewrite per file (WritePrivateProfileValues),
// so that a burst of changes (a click moves the centre and clears a mode bit) costs the GUI
// thread no disk wait and the disk one save. A value reaches the file within one save of being
// set, and every save leaves the old file or the new one whole. The file name is taken as a
// full path when the value is set: a later change of the working directory does not move it.
#pragma once

#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class TDeferredProfileWriter {
public:
    // The writer of the process; its worker starts with the first value and ends, after saving
    // what is pending, when the process exits.
    static TDeferredProfileWriter& Instance();

    TDeferredProfileWriter() = default;
    ~TDeferredProfileWriter();
    TDeferredProfileWriter(const TDeferredProfileWriter&) = delete;
    TDeferredProfileWriter& operator=(const TDeferredProfileWriter&) = delete;

    // fileName as the profile functions take it (relative to the working directory or not).
    // The keys given together go into the same save.
    void Set(const char* fileName, const char* section,
             std::initializer_list<std::pair<const char*, std::string>> keyValues);
    // Waits until every value set so far has been saved (or its save has failed, which leaves
    // the old value in the file).
    void Flush();

private:
    struct TValue {
        std::string file, section, key, value;
    };
    void Run();
    void SaveAll(const std::vector<TValue>& values);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<TValue> m_pending; // the last value of each key
    bool m_saving = false;
    bool m_stop = false;
    std::thread m_worker;
};
