/*
 * Loads resources and reads the file path of one module by passing its instance handle to the
 * Win32 functions. The handle is fixed at construction, and no loaded resource is cached here. Raw
 * resource data goes through FindResource, LoadResource and LockResource in that order.
 */
#include "platform/owl/Module.h"

#include "platform/win32/gdi/BmpFiles.h"

#include <algorithm>

int TModule::LoadString(UINT id, char* buffer, int size) const { return ::LoadString(m_instance, id, buffer, size); }

std::string TModule::LoadString(UINT id) const {
    // A string resource holds at most 65535 characters (its length is one WORD).
    std::string text(65536, '\0');
    const int length = ::LoadString(m_instance, id, text.data(), static_cast<int>(text.size()));
    // The answer excludes the terminator, so "Hi" gives 2; a missing string gives 0 and an empty
    // result.
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

HBITMAP TModule::LoadBitmap(TResId id) const { return ::LoadBitmap(m_instance, id.Resource()); }

HCURSOR TModule::LoadCursor(TResId id) const { return ::LoadCursorA(m_instance, id.Resource()); }

HICON TModule::LoadIcon(TResId id) const { return ::LoadIconA(m_instance, id.Resource()); }

HACCEL TModule::LoadAccelerators(TResId id) const { return ::LoadAccelerators(m_instance, id.Resource()); }

HRSRC TModule::FindResource(TResId id, LPCSTR type) const { return ::FindResource(m_instance, id.Resource(), type); }

HGLOBAL TModule::LoadResource(HRSRC resource) const {
    // A null from FindResource passes through as null, so the steps can be chained with one check
    // at the end.
    return resource != nullptr ? ::LoadResource(m_instance, resource) : nullptr;
}

const void* TModule::LockResource(HGLOBAL data) { return data != nullptr ? ::LockResource(data) : nullptr; }

DWORD TModule::SizeofResource(HRSRC resource) const {
    return resource != nullptr ? ::SizeofResource(m_instance, resource) : 0;
}

int TModule::GetModuleFileName(char* buffer, int size) const {
    // Also keeps size - 1 below from going negative and turning into a huge DWORD.
    if (buffer == nullptr || size <= 0)
        return 0;
    // With size 10, a longer path answers 10 and is reported as 9, while a path of 6 stays 6.
    const DWORD length = ::GetModuleFileName(m_instance, buffer, static_cast<DWORD>(size));
    // A path cut to the buffer comes back as the buffer's size; the copy is size - 1 long.
    return static_cast<int>(std::min<DWORD>(length, static_cast<DWORD>(size - 1)));
}
