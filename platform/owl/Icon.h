// An icon: either borrowed (a handle the caller keeps, a module's or a stock icon) or owned (a
// copy or one made here), in which case it is destroyed with the object.
#pragma once

#include "platform/owl/GdiObject.h"
#include "platform/owl/ResId.h"
#include "platform/win32/WinTypes.h"

class TIcon {
public:
    using TAutoDelete = TGdiObject::TAutoDelete;

    explicit TIcon(HICON handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    // An icon resource of the module, or a stock icon (IDI_...) for the null instance; the icon
    // stays the module's. Throws TXOwl when there is no such icon.
    TIcon(HINSTANCE instance, TResId resId);
    // An owned copy of another icon.
    TIcon(const TIcon& other);
    ~TIcon();
    TIcon& operator=(const TIcon&) = delete;

    HICON GetHandle() const { return m_handle; }
    operator HICON() const { return m_handle; }
    bool IsOwned() const { return m_owned; }

private:
    HICON m_handle;
    bool m_owned;
};
