/*
 * Makes pooled, reference-counted records and hands them to the registered clients. Publishing
 * creates a record, fills it, notifies synchronously and drops the publisher's reference, so a
 * record outlives the call only if a client took a reference of its own.
 */
#include "src/navigation/NaviData.h"

#include "src/navigation/NaviClients.h"

#include <memory_resource>
#include <new>

namespace NVS {

namespace {
// Publishing happens for every sentence or datagram: records come from a pool of fixed-size
// blocks rather than the general heap.
std::pmr::synchronized_pool_resource& RecordPool() {
    static std::pmr::synchronized_pool_resource pool(std::pmr::pool_options{8, sizeof(TData)});
    return pool;
}
std::atomic<long> s_live{0};
} // namespace

// The payload is cleared because events fill in only the status.
TData::TData(DWORD kind) : kind(kind), status(0) {
    std::memset(payload, 0, sizeof payload);
}

TData* TData::Create(DWORD kind) {
    void* memory;
    try {
        memory = RecordPool().allocate(sizeof(TData), alignof(TData));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    s_live.fetch_add(1, std::memory_order_relaxed);
    return new (memory) TData(kind);
}

DWORD TData::Release() {
    // fetch_sub returns the count before the decrement, hence the extra - 1: the last holder sees
    // 1 and gets 0. Acquire-release ordering makes other holders' writes visible before the record
    // is destroyed.
    DWORD left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        this->~TData();
        RecordPool().deallocate(this, sizeof(TData), alignof(TData));
        s_live.fetch_sub(1, std::memory_order_relaxed);
    }
    return left;
}

long TData::LiveCount() {
    return s_live.load();
}

namespace {
template <typename Fill> void Publish(DWORD kind, Fill fill) {
    TData* record = TData::Create(kind);
    // When memory is exhausted the notification is dropped silently.
    if (!record)
        return;
    fill(*record);
    NotifyClients(kind, record);
    record->Release();
}
} // namespace

void PublishSource(TNaviSource* source) {
    // Copies the pointer itself, not the source, so holding the record does not keep the source
    // alive.
    Publish(NK_SOURCE, [&](TData& record) { std::memcpy(record.payload, &source, sizeof source); });
}

void PublishTarget(const TTargetParams& target) {
    Publish(NK_TARGET, [&](TData& record) { record.SetPayload(target); });
}

void PublishRadar(const TRadarParams& radar) {
    Publish(NK_RADAR, [&](TData& record) { record.SetPayload(radar); });
}

void PublishEvent(DWORD kind, DWORD status) {
    Publish(kind, [&](TData& record) { record.status = status; });
}

} // namespace NVS
