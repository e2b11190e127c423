#include "src/mob/MarinerPresentation.h"

#include "platform/win32/kernel/Interlocked.h"

TGeoPresentation* TMarinerPresentation::Create(std::string_view name, std::string_view secondName) {
    return new TMarinerPresentation(name, secondName);
}

LONG TMarinerPresentation::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

LONG TMarinerPresentation::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return count;
}
