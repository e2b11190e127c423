/*
 * Serves draw routines by class code from one static table, which the constructor and destructor
 * reset and painters read without a lock.
 */
#include "src/mob/MarinerPresentation.h"

#include "platform/win32/kernel/Interlocked.h"
#include "src/mob/MarinerDrawRoutines.h"

#include <array>
#include <atomic>

namespace {

// Written at start-up and shut-down, read by every painter: each entry is atomic so that a
// painter never reads half a pointer.
std::array<std::atomic<TGeoDrawRoutine>, TMarinerPresentation::kRoutineCount> s_routines{};

// Accepts 0 to 19; for -1 or 20 the callers return null and leave the table alone.
bool InTable(std::int32_t classCode) {
    return classCode >= 0 && classCode < TMarinerPresentation::kRoutineCount;
}

void ClearTable() {
    for (auto& entry : s_routines)
        entry.store(nullptr, std::memory_order_release);
}

} // namespace

TGeoPresentation* TMarinerPresentation::Create(std::string_view name, std::string_view secondName) {
    return new TMarinerPresentation(name, secondName);
}

TMarinerPresentation::TMarinerPresentation(std::string_view name, std::string_view secondName)
    : m_name(name), m_secondName(secondName) {
    // Clearing first also drops routines set earlier for codes 8 to 19, which the loop below does
    // not overwrite.
    ClearTable();
    for (std::int32_t c = 0; c < kMarinerDrawRoutineCount; ++c)
        s_routines[static_cast<std::size_t>(c)].store(g_marinerDrawRoutines[c], std::memory_order_release);
}

TMarinerPresentation::~TMarinerPresentation() {
    ClearTable();
}

TGeoDrawRoutine TMarinerPresentation::GetDrawRoutine(std::int32_t classCode) {
    return InTable(classCode) ? s_routines[static_cast<std::size_t>(classCode)].load(std::memory_order_acquire)
                              : nullptr;
}

// Swaps in one atomic step and returns the former routine, so the caller can put it back. Null
// means either an empty entry or a code outside the table.
TGeoDrawRoutine TMarinerPresentation::SetDrawRoutine(std::int32_t classCode, TGeoDrawRoutine routine) {
    return InTable(classCode) ? s_routines[static_cast<std::size_t>(classCode)].exchange(routine) : nullptr;
}

LONG TMarinerPresentation::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

LONG TMarinerPresentation::Release() {
    // The count is kept in a local because the member is gone after the delete.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}
