/*
 * Holds a cursor handle together with the duty to destroy it: a handle passed in is owned only on
 * request, a loaded one is borrowed, and one made from masks is owned. The constructors that load
 * or make a cursor throw on a null handle.
 */
#include "platform/owl/Cursor.h"

#include "platform/owl/Exceptions.h"
#include "platform/win32/window/Cursors.h"

#include <string>

namespace {

// Names a resource for error text: a string name in quotes, a number in the form #101.
std::string Describe(const TResId& resId) {
    return resId.IsString() ? "\"" + resId.Name() + "\"" : "#" + std::to_string(resId.Id());
}

} // namespace

TCursor::TCursor(HCURSOR handle, TAutoDelete autoDelete)
    : m_handle(handle), m_owned(autoDelete == TAutoDelete::AutoDelete) {}

// LoadCursorA hands out a shared cursor, which must not be destroyed, hence not owned.
TCursor::TCursor(HINSTANCE instance, TResId resId) : m_handle(LoadCursorA(instance, resId.Resource())), m_owned(false) {
    if (m_handle == nullptr)
        throw TXOwl("Cursor " + Describe(resId) + " cannot be loaded");
}

TCursor::TCursor(HINSTANCE instance, const TPoint& hotSpot, const TSize& size, const void* andBits,
                 const void* xorBits)
    : m_handle(CreateCursor(instance, hotSpot.x, hotSpot.y, size.cx, size.cy, andBits, xorBits)), m_owned(true) {
    if (m_handle == nullptr)
        throw TXOwl("Cursor of " + std::to_string(size.cx) + " x " + std::to_string(size.cy) + " cannot be made");
}

TCursor::~TCursor() {
    if (m_owned && m_handle != nullptr)
        DestroyCursor(m_handle);
}
