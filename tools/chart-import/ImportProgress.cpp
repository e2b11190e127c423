/*
 * Counts objects and finished cells for all workers and redraws the bar under the lock, except
 * that ObjectRead takes the lock only when a redraw is due.
 */
#include "tools/chart-import/ImportProgress.h"

#include <ostream>

TImportProgress::TImportProgress(std::ostream* out, std::size_t cells) : m_out(out), m_cells(cells) {}

void TImportProgress::CellStarted(const std::string& name) {
    std::lock_guard guard(m_lock);
    m_current = name;
    Show(name);
}

void TImportProgress::ObjectRead() {
    // Each call gets a different number, so exactly one thread redraws at each multiple of
    // kRedrawObjects.
    const std::int64_t read = m_objects.fetch_add(1, std::memory_order_relaxed) + 1;
    if (!m_out || read % kRedrawObjects != 0)
        return;
    std::lock_guard guard(m_lock);
    Show(m_current);
}

void TImportProgress::CellFinished(const std::string& name) {
    std::lock_guard guard(m_lock);
    ++m_finished;
    Show(name);
}

void TImportProgress::Finish() {
    std::lock_guard guard(m_lock);
    Show("done");
    if (m_out)
        *m_out << "\n" << std::flush;
}

void TImportProgress::Show(const std::string& name) {
    if (!m_out)
        return;
    constexpr std::size_t kWidth = 30;
    // Integer division rounds down: 5 of 12 cells give 150 / 12 = 12 marks. m_finished must not
    // exceed m_cells, or the padding length would wrap.
    const std::size_t filled = m_cells ? m_finished * kWidth / m_cells : kWidth;
    *m_out << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << m_finished << "/"
           << m_cells << " cells, " << ObjectsRead() << " objects " << name << std::string(12, ' ') << std::flush;
}
