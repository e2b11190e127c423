// A cursor: either borrowed (a handle the caller keeps, a module's or a stock cursor) or owned
// (made from masks here), in which case it is destroyed with the object.
#pragma once

#include "platform/owl/GdiObject.h"
#include "platform/owl/Geometry.h"
#include "platform/owl/ResId.h"
#include "platform/win32/WinTypes.h"

class TCursor {
public:
    using TAutoDelete = TGdiObject::TAutoDelete;

    explicit TCursor(HCURSOR handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    // A cursor resource of the module, or a stock cursor (IDC_...) for the null instance; the
    // cursor stays the module's. Throws TXOwl when there is no such cursor.
    TCursor(HINSTANCE instance, TResId resId);
    // A cursor of its own from AND and XOR masks (1 bit per pixel, rows padded to 16 bits).
    TCursor(HINSTANCE instance, const TPoint& hotSpot, const TSize& size, const void* andBits, const void* xorBits);
    ~TCursor();
    TCursor(const TCursor&) = delete;
    TCursor& operator=(const TCursor&) = delete;

    HCURSOR GetHandle() const { return m_handle; }
    operator HCURSOR() const { return m_handle; }
    bool IsOwned() const { return m_owned; }

private:
    HCURSOR m_handle;
    bool m_owned;
};
