// Device contexts: TDC wraps an HDC and restores what was selected into it when it goes; the
// derived classes acquire and release the DC the way its kind requires (BeginPaint/EndPaint,
// GetDC/ReleaseDC, CreateCompatibleDC/DeleteDC). A TDC made from a bare HDC does not own it.
#pragma once

#include "platform/owl/Geometry.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

class TDC {
public:
    explicit TDC(HDC handle) : m_handle(handle) {}
    virtual ~TDC();
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    HDC GetHDC() const { return m_handle; }
    operator HDC() const { return m_handle; }

    // Selecting keeps the DC's original object of that kind, put back by RestoreObjects.
    void SelectObject(HGDIOBJ object);
    void SelectStockObject(int index);
    HPALETTE SelectPalette(HPALETTE palette, bool forceBackground = false);
    UINT RealizePalette();
    void RestoreObjects();

    int SaveDC() const;
    bool RestoreDC(int savedDc = -1);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    int SetBkMode(int mode);
    int SetROP2(int mode);
    bool MoveTo(int x, int y);
    bool MoveTo(const TPoint& point) { return MoveTo(point.x, point.y); }
    bool LineTo(int x, int y);
    bool LineTo(const TPoint& point) { return LineTo(point.x, point.y); }
    bool Rectangle(const TRect& rect);
    bool FillRect(const TRect& rect, HBRUSH brush);
    bool TextOut(int x, int y, const char* text, int count = -1);
    bool TextOut(const TPoint& point, const char* text, int count = -1) { return TextOut(point.x, point.y, text, count); }
    TSize GetTextExtent(const char* text, int count) const;
    bool BitBlt(const TRect& dest, const TDC& source, const TPoint& sourcePoint, DWORD rop);
    int GetDeviceCaps(int index) const;

protected:
    TDC() = default;
    void SetHandle(HDC handle) { m_handle = handle; }

private:
    HDC m_handle = nullptr;
    HGDIOBJ m_originalPen = nullptr;
    HGDIOBJ m_originalBrush = nullptr;
    HGDIOBJ m_originalFont = nullptr;
    HGDIOBJ m_originalBitmap = nullptr;
    HPALETTE m_originalPalette = nullptr;
};

// The DC of a window's paint: BeginPaint in the constructor, EndPaint in the destructor.
class TPaintDC : public TDC {
public:
    explicit TPaintDC(HWND hwnd);
    ~TPaintDC() override;
    PAINTSTRUCT Ps{};

private:
    HWND m_hwnd;
};

// A window's client area (GetDC), or its whole area with the frame (GetWindowDC).
class TWindowDC : public TDC {
public:
    explicit TWindowDC(HWND hwnd);
    ~TWindowDC() override;

protected:
    TWindowDC(HWND hwnd, HDC hdc) : TDC(hdc), m_hwnd(hwnd) {}

private:
    HWND m_hwnd;
};

class TClientDC : public TWindowDC {
public:
    explicit TClientDC(HWND hwnd);
};

// The whole screen.
class TScreenDC : public TWindowDC {
public:
    TScreenDC();
};

// A memory DC compatible with another DC (or the screen), optionally with a bitmap selected.
class TMemoryDC : public TDC {
public:
    TMemoryDC();
    explicit TMemoryDC(const TDC& compatible);
    TMemoryDC(HBITMAP bitmap, const TDC* compatible = nullptr);
    ~TMemoryDC() override;
};
