/*
 * Queues profile values under one lock and hands them to a worker thread, which swaps out the
 * whole queue and saves it with the lock released. Set fills the queue and wakes the worker, Flush
 * sleeps until the queue is empty and no save is running, and the destructor asks for the stop and
 * joins. m_pending, m_saving and m_stop are touched only with m_lock held.
 */
#include "src/zev/DeferredProfileWriter.h"

#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/kernel/Profile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::string FullPath(const char* fileName) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(HostPath(fileName), error);
    return error ? HostPath(fileName) : full.string();
}

} // namespace

TDeferredProfileWriter& TDeferredProfileWriter::Instance() {
    static TDeferredProfileWriter writer;
    return writer;
}

TDeferredProfileWriter::~TDeferredProfileWriter() {
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}

void TDeferredProfileWriter::Set(const char* fileName, const char* section,
                                 std::initializer_list<std::pair<const char*, std::string>> keyValues) {
    const std::string file = FullPath(fileName);
    {
        std::lock_guard guard(m_lock);
        for (const auto& [key, value] : keyValues) {
            // The lambda captures the binding by an init-capture: clang before 16 cannot capture a
            // structured binding itself.
            auto same =
                std::find_if(m_pending.begin(), m_pending.end(), [&, key = key](const TValue& pending) {
                    return pending.file == file && pending.section == section && pending.key == key;
                });
            // A value still waiting is overwritten: a key set to 3 and then to 4 before the worker
            // takes the queue is saved once, as 4.
            if (same != m_pending.end())
                same->value = value;
            else
                m_pending.push_back({file, section, key, value});
        }
        // Tested under the lock, so two callers cannot both start a thread.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

void TDeferredProfileWriter::Flush() {
    std::unique_lock guard(m_lock);
    m_idle.wait(guard, [&] { return m_pending.empty() && !m_saving; });
}

void TDeferredProfileWriter::Run() {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] { return m_stop || !m_pending.empty(); });
        // A stop with values still queued goes on to one more save first.
        if (m_pending.empty())
            return; // stopping, nothing left to save
        std::vector<TValue> values;
        values.swap(m_pending);
        // The queue is already empty here; without this flag Flush would return in the middle of
        // the save.
        m_saving = true;
        guard.unlock();
        SaveAll(values);
        guard.lock();
        m_saving = false;
        if (m_pending.empty())
            m_idle.notify_all();
    }
}

void TDeferredProfileWriter::SaveAll(const std::vector<TValue>& values) {
    std::vector<std::string> files;
    for (const TValue& value : values)
        if (std::find(files.begin(), files.end(), value.file) == files.end())
            files.push_back(value.file);
    for (const std::string& file : files) {
        // The entries hold pointers into the strings of values, which must outlive the write.
        std::vector<ProfileValue> entries;
        for (const TValue& value : values)
            if (value.file == file)
                entries.push_back({value.section.c_str(), value.key.c_str(), value.value.c_str()});
        // A failed save leaves the old values in the file; the view itself is not affected.
        WritePrivateProfileValues(entries, file.c_str());
    }
}
