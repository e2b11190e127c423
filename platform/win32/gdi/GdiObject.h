// The base of every drawing object behind a handle (pens, brushes, fonts, bitmaps, palettes,
// regions). Stock objects are never destroyed: DeleteObject on them succeeds and does nothing.
//
// Threads: pens, brushes and fonts are immutable once created, so any number of DCs in any
// threads may use them at once. Bitmaps, palettes and regions say in their own header what
// they guard.
#pragma once

#include "platform/win32/kernel/HandleTable.h"

class GdiObject : public HandleObject {
public:
    explicit GdiObject(HandleKind kind) : HandleObject(kind) {}
    bool IsStock() const { return m_stock; }
    void MarkStock() { m_stock = true; }

private:
    bool m_stock = false;
};

// Registers a new object and returns its handle as the API's handle type (null when the
// table is full).
template <typename Handle, typename T> Handle InsertGdiObject(std::shared_ptr<T> object) {
    return static_cast<Handle>(HandleTable::Insert(std::move(object)));
}
