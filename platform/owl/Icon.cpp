/*
 * Wraps an icon handle with a flag that tells the destructor whether to destroy it. The loading
 * and copying constructors throw on a null handle, so neither yields an empty icon.
 */
#include "platform/owl/Icon.h"

#include "platform/owl/Exceptions.h"
#include "platform/win32/window/Icons.h"

#include <string>

TIcon::TIcon(HICON handle, TAutoDelete autoDelete) : m_handle(handle), m_owned(autoDelete == TAutoDelete::AutoDelete) {}

TIcon::TIcon(HINSTANCE instance, TResId resId) : m_handle(LoadIconA(instance, resId.Resource())), m_owned(false) {
    if (m_handle == nullptr)
        throw TXOwl("Icon " + (resId.IsString() ? "\"" + resId.Name() + "\"" : "#" + std::to_string(resId.Id())) +
                    " cannot be loaded");
}

// The copy is owned even if the source is borrowed.
TIcon::TIcon(const TIcon& other) : m_handle(CopyIcon(other.m_handle)), m_owned(true) {
    if (m_handle == nullptr)
        throw TXOwl("Icon cannot be copied");
}

TIcon::~TIcon() {
    if (m_owned && m_handle != nullptr)
        DestroyIcon(m_handle);
}
