// The reference count of a part that its owner holds: a mariner object in its data set, an
// attribute or the metrics in their object. The count starts at 1, the container's own
// reference, which does not count on the owner; every further reference (AddRef) also holds
// the owner, so a part in use keeps its owner alive. Derived is deleted when the count ends.
#pragma once

#include "platform/win32/kernel/Interlocked.h"

template <typename Derived, typename Owner> class TOwnedReference {
public:
    LONG AddRef() {
        if (m_owner)
            m_owner->AddRef();
        return InterlockedIncrement(&m_refCount);
    }
    LONG Release() {
        Owner* owner = m_owner;
        const LONG count = InterlockedDecrement(&m_refCount);
        if (count == 0)
            delete static_cast<Derived*>(this);
        if (owner)
            owner->Release();
        return count;
    }
    LONG RefCount() const { return m_refCount; }

protected:
    TOwnedReference() = default;
    explicit TOwnedReference(Owner* owner) : m_owner(owner) {}
    ~TOwnedReference() = default;

    // Drops the container's reference, which does not count on the owner.
    void DropContainerReference() {
        if (InterlockedDecrement(&m_refCount) == 0)
            delete static_cast<Derived*>(this);
    }

    Owner* m_owner = nullptr;

private:
    LONG m_refCount = 1;
};
