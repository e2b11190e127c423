// The terminal progress bar of an import: cells finished of all cells, and the objects read
// so far, summed over every worker. Workers report from their own threads; the bar is one
// line redrawn with a carriage return, under a lock, at each cell started or finished and
// every kRedrawObjects objects read.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>

class TImportProgress {
public:
    // out may be null: nothing is shown, the counts are still kept.
    TImportProgress(std::ostream* out, std::size_t cells);

    void CellStarted(const std::string& name);
    void ObjectRead();
    void CellFinished(const std::string& name);
    // Draws the full bar and ends its line.
    void Finish();

    std::int64_t ObjectsRead() const { return m_objects.load(std::memory_order_relaxed); }

private:
    static constexpr std::int64_t kRedrawObjects = 4096;
    void Show(const std::string& name);   // m_lock held

    std::ostream* m_out;
    const std::size_t m_cells;
    std::mutex m_lock;
    std::size_t m_finished = 0;
    std::string m_current;
    std::atomic<std::int64_t> m_objects{0};
};
