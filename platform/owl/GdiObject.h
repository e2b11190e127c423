// GDI objects: each wraps one handle and deletes it when it owns it. Made from a bare handle an
// object does not own it (a stock object, a font the system's code keeps); made by the framework
// (from a colour, a LOGFONT, a size) it does. Copies make a new handle of the same description
// where the window system can describe the object (fonts, pens, brushes, palettes).
#pragma once

#include "platform/owl/Geometry.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Fonts.h"

#include <utility>

class TGdiObject {
public:
    enum class TAutoDelete { NoAutoDelete, AutoDelete };

    virtual ~TGdiObject();
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;

    HGDIOBJ GetHandle() const { return m_handle; }
    bool IsOwned() const { return m_owned; }
    operator HGDIOBJ() const { return m_handle; }

protected:
    TGdiObject(HGDIOBJ handle, TAutoDelete autoDelete)
        : m_handle(handle), m_owned(autoDelete == TAutoDelete::AutoDelete) {}

private:
    HGDIOBJ m_handle;
    bool m_owned;
};

class TPen : public TGdiObject {
public:
    explicit TPen(HPEN handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    explicit TPen(COLORREF color, int width = 1, int style = 0 /* PS_SOLID */);
    TPen(const TPen& other);
    operator HPEN() const { return static_cast<HPEN>(GetHandle()); }
};

class TBrush : public TGdiObject {
public:
    explicit TBrush(HBRUSH handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    explicit TBrush(COLORREF color);
    TBrush(const TBrush& other);
    operator HBRUSH() const { return static_cast<HBRUSH>(GetHandle()); }
};

class TFont : public TGdiObject {
public:
    explicit TFont(HFONT handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    explicit TFont(const LOGFONTA& logFont);
    TFont(const char* facename, int height, int width = 0, int escapement = 0, int orientation = 0,
          int weight = 400 /* FW_NORMAL */, BYTE pitchAndFamily = 0, BYTE italic = 0, BYTE underline = 0,
          BYTE strikeout = 0, BYTE charSet = 1 /* DEFAULT_CHARSET */);
    TFont(const TFont& other);
    operator HFONT() const { return static_cast<HFONT>(GetHandle()); }
    LOGFONTA GetObject() const;
};

class TPalette : public TGdiObject {
public:
    explicit TPalette(HPALETTE handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    TPalette(const PALETTEENTRY* entries, int count);
    TPalette(const TPalette& other);
    operator HPALETTE() const { return static_cast<HPALETTE>(GetHandle()); }
    int GetNumEntries() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
    bool AnimatePalette(UINT start, UINT count, const PALETTEENTRY* entries);
};

class TBitmap : public TGdiObject {
public:
    explicit TBitmap(HBITMAP handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    // A bitmap in the format of the DC's (the screen's for a memory DC without one).
    TBitmap(HDC compatible, int width, int height);
    TBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    operator HBITMAP() const { return static_cast<HBITMAP>(GetHandle()); }
    int Width() const;
    int Height() const;
    TSize Size() const { return {Width(), Height()}; }
};

class TRegion : public TGdiObject {
public:
    explicit TRegion(HRGN handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    TRegion();
    explicit TRegion(const TRect& rect);
    TRegion(const TRegion& other);
    operator HRGN() const { return static_cast<HRGN>(GetHandle()); }
    bool Contains(const TPoint& point) const;
    TRect GetRgnBox() const;
    TRegion& operator|=(const TRegion& other);
    TRegion& operator&=(const TRegion& other);
    TRegion& operator-=(const TRegion& other);
    TRegion& operator^=(const TRegion& other);

private:
    void Combine(const TRegion& other, int mode);
};
