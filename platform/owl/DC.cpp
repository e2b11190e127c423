/*
 * Forwards drawing calls to GDI on a device context and puts back what was selected into it.
 * SelectObject and SelectPalette remember the first object they displace, and RestoreObjects
 * selects those again. The derived classes that acquire a DC restore it in their own destructors
 * before releasing it, because the base destructor runs only afterwards.
 */
#include "platform/owl/DC.h"

#include "platform/win32/windows.h"

#include <cstring>

TDC::~TDC() { RestoreObjects(); }

void TDC::SelectObject(HGDIOBJ object) {
    // The type picks the slot that remembers the displaced object. Other kinds, such as regions,
    // are selected but not remembered.
    const DWORD type = GetObjectType(object);
    HGDIOBJ previous = ::SelectObject(m_handle, object);
    if (previous == nullptr)
        return;
    HGDIOBJ* keep = type == OBJ_PEN      ? &m_originalPen
                    : type == OBJ_BRUSH  ? &m_originalBrush
                    : type == OBJ_FONT   ? &m_originalFont
                    : type == OBJ_BITMAP ? &m_originalBitmap
                                         : nullptr;
    // Only the first displaced object is the DC's own: after pen A and then pen B, the slot still
    // holds the original pen, not A.
    if (keep != nullptr && *keep == nullptr)
        *keep = previous;
}

void TDC::SelectStockObject(int index) { SelectObject(GetStockObject(index)); }

HPALETTE TDC::SelectPalette(HPALETTE palette, bool forceBackground) {
    HPALETTE previous = ::SelectPalette(m_handle, palette, forceBackground);
    if (m_originalPalette == nullptr)
        m_originalPalette = previous;
    return previous;
}

UINT TDC::RealizePalette() { return ::RealizePalette(m_handle); }

void TDC::RestoreObjects() {
    if (m_handle == nullptr)
        return;
    // Clearing each slot makes a second call harmless and lets a later selection record the
    // original afresh. Callers should restore before deleting a pen, brush, font or bitmap of
    // theirs that is still selected.
    for (HGDIOBJ* original : {&m_originalPen, &m_originalBrush, &m_originalFont, &m_originalBitmap}) {
        if (*original != nullptr)
            ::SelectObject(m_handle, *original);
        *original = nullptr;
    }
    // Palettes have their own slot and call because SelectObject does not take them.
    if (m_originalPalette != nullptr)
        ::SelectPalette(m_handle, m_originalPalette, FALSE);
    m_originalPalette = nullptr;
}

int TDC::SaveDC() const { return ::SaveDC(m_handle); }
bool TDC::RestoreDC(int savedDc) { return ::RestoreDC(m_handle, savedDc) != FALSE; }
COLORREF TDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_handle, color); }
COLORREF TDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_handle, color); }
int TDC::SetBkMode(int mode) { return ::SetBkMode(m_handle, mode); }
int TDC::SetROP2(int mode) { return ::SetROP2(m_handle, mode); }
bool TDC::MoveTo(int x, int y) { return ::MoveToEx(m_handle, x, y, nullptr) != FALSE; }
bool TDC::LineTo(int x, int y) { return ::LineTo(m_handle, x, y) != FALSE; }
bool TDC::Rectangle(const TRect& rect) {
    return ::Rectangle(m_handle, rect.left, rect.top, rect.right, rect.bottom) != FALSE;
}
bool TDC::FillRect(const TRect& rect, HBRUSH brush) { return ::FillRect(m_handle, &rect, brush) != 0; }
bool TDC::TextOut(int x, int y, const char* text, int count) {
    // A negative count means the text is null-terminated and is measured here.
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    return ::TextOut(m_handle, x, y, text, count) != FALSE;
}
TSize TDC::GetTextExtent(const char* text, int count) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_handle, text, count, &size);
    return size;
}
bool TDC::BitBlt(const TRect& dest, const TDC& source, const TPoint& sourcePoint, DWORD rop) {
    return ::BitBlt(m_handle, dest.left, dest.top, dest.Width(), dest.Height(), source.GetHDC(), sourcePoint.x,
                    sourcePoint.y, rop) != FALSE;
}
int TDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_handle, index); }

// BeginPaint is called in the body because it fills Ps, which is constructed only after the base
// class.
TPaintDC::TPaintDC(HWND hwnd) : m_hwnd(hwnd) { SetHandle(::BeginPaint(hwnd, &Ps)); }

TPaintDC::~TPaintDC() {
    // Must come before EndPaint. The base destructor calls it again, but finds the slots empty and
    // does nothing.
    RestoreObjects();
    ::EndPaint(m_hwnd, &Ps);
}

TWindowDC::TWindowDC(HWND hwnd) : TDC(::GetWindowDC(hwnd)), m_hwnd(hwnd) {}

TWindowDC::~TWindowDC() {
    RestoreObjects();
    ::ReleaseDC(m_hwnd, GetHDC());
}

// ReleaseDC ends both GetDC and GetWindowDC, so the inherited destructor serves here too.
TClientDC::TClientDC(HWND hwnd) : TWindowDC(hwnd, ::GetDC(hwnd)) {}

TScreenDC::TScreenDC() : TWindowDC(nullptr, ::GetDC(nullptr)) {}

TMemoryDC::TMemoryDC() { SetHandle(::CreateCompatibleDC(nullptr)); }

TMemoryDC::TMemoryDC(const TDC& compatible) { SetHandle(::CreateCompatibleDC(compatible.GetHDC())); }

TMemoryDC::TMemoryDC(HBITMAP bitmap, const TDC* compatible) {
    SetHandle(::CreateCompatibleDC(compatible != nullptr ? compatible->GetHDC() : nullptr));
    // Displaces the 1 x 1 bitmap a new memory DC starts with. The destructor selects that one
    // again before DeleteDC, so the caller's bitmap is free to be used or deleted afterwards.
    SelectObject(bitmap);
}

TMemoryDC::~TMemoryDC() {
    RestoreObjects();
    ::DeleteDC(GetHDC());
}
