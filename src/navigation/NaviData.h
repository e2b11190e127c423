// The reference-counted notification record handed to navigation-server clients, and the
// publishing operations of the source writers.
#pragma once

#include "platform/win32/WinTypes.h"
#include "src/navigation/NaviRecords.h"

#include <atomic>
#include <cstring>
#include <type_traits>

namespace NVS {

class TNaviSource;

// Notification kinds, which are also the client keys.
constexpr DWORD NK_SOURCE = 1;         // payload: the TNaviSource that changed
constexpr DWORD NK_TARGET = 2;         // payload: TTargetParams
constexpr DWORD NK_RADAR = 3;          // payload: TRadarParams
constexpr DWORD NK_NETSTATUS = 0x7ffe; // status: the network's status flag
constexpr DWORD NK_RESET = 0x7fff;     // the navigation network restarted its cycle

struct TData {
    DWORD kind;
    DWORD status;
    alignas(8) unsigned char payload[80];

    // A record from the pool with one reference, or null when memory is exhausted.
    static TData* Create(DWORD kind);
    DWORD AddRef() { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }
    // At zero the record returns to its pool and 0 is returned.
    DWORD Release();

    TNaviSource* Source() const {
        TNaviSource* source;
        std::memcpy(&source, payload, sizeof source);
        return source;
    }
    template <typename T> T Payload() const {
        static_assert(sizeof(T) <= sizeof payload && std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, payload, sizeof value);
        return value;
    }
    template <typename T> void SetPayload(const T& value) {
        static_assert(sizeof(T) <= sizeof payload && std::is_trivially_copyable_v<T>);
        std::memcpy(payload, &value, sizeof value);
    }

    // Records alive now: for leak checks in tests.
    static long LiveCount();

private:
    explicit TData(DWORD kind);
    std::atomic<DWORD> m_references{1};
};

// Publishing: a record is made, handed to the clients of its key, and released.
void PublishSource(TNaviSource* source);
void PublishTarget(const TTargetParams& target);
void PublishRadar(const TRadarParams& radar);
void PublishEvent(DWORD kind, DWORD status);

} // namespace NVS
