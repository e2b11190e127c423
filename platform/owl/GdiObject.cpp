/*
 * Creates, copies and deletes pens, brushes, fonts, palettes, bitmaps and regions through GDI. A
 * constructor that makes its own handle runs Checked before the base constructor gets the handle,
 * so a refused object throws TXOwl and no wrapper comes into being. Copies of pens, brushes and
 * fonts read the source's description and create a second object from it, while palettes and
 * regions copy their contents. The ownership flag set at construction is what the base destructor
 * goes by.
 */
#include "platform/owl/GdiObject.h"

#include "platform/owl/Exceptions.h"
#include "platform/win32/windows.h"

#include <string>
#include <vector>

namespace {

// Framework-made objects that the window system refuses are an error, not a null handle.
template <class Handle>
Handle Checked(Handle handle, const char* what) {
    if (handle == nullptr)
        throw TXOwl(std::string("GDI object creation failed: ") + what);
    return handle;
}

// Reads the fixed-size description of a GDI object. The record starts zeroed, so fields that
// GetObject does not fill read as zero. Record must be the structure GDI uses for that kind of
// object, because nothing here checks the match.
template <class Record>
Record Describe(HGDIOBJ object) {
    Record record{};
    GetObject(object, sizeof record, &record);
    return record;
}

HPEN CopyPen(HGDIOBJ pen) {
    const LOGPEN description = Describe<LOGPEN>(pen);
    return Checked(CreatePenIndirect(&description), "pen copy");
}

HBRUSH CopyBrush(HGDIOBJ brush) {
    const LOGBRUSH description = Describe<LOGBRUSH>(brush);
    return Checked(CreateBrushIndirect(&description), "brush copy");
}

HFONT CopyFont(HGDIOBJ font) {
    const LOGFONTA description = Describe<LOGFONTA>(font);
    return Checked(CreateFontIndirect(&description), "font copy");
}

// Builds a logical palette of 1 to 256 entries; other counts throw before memory is reserved or
// `entries` is read.
HPALETTE MakePalette(const PALETTEENTRY* entries, int count) {
    if (count <= 0 || count > 256)
        throw TXOwl("GDI object creation failed: a palette of " + std::to_string(count) + " entries");
    // LOGPALETTE ends in a one-entry array that really holds `count` entries.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
    // LOGPALETTE already includes one entry, so the buffer has room for count + 1 and the loop
    // below stays inside it. The buffer is needed only until CreatePalette returns.
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(storage.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i)
        logPalette->palPalEntry[i] = entries[i];
    return Checked(CreatePalette(logPalette), "palette");
}

// Reads up to 256 entries and creates a palette from the number actually returned. If the source
// yields none, the count is 0 and MakePalette throws.
HPALETTE CopyPalette(HPALETTE palette) {
    std::vector<PALETTEENTRY> entries(256);
    const UINT count = GetPaletteEntries(palette, 0, 256, entries.data());
    return MakePalette(entries.data(), static_cast<int>(count));
}

// CombineRgn needs an existing region as its destination, so an empty one is created first and
// then overwritten with the source's shape.
HRGN CopyRegion(HRGN region) {
    HRGN copy = Checked(CreateRectRgn(0, 0, 0, 0), "region copy");
    CombineRgn(copy, region, nullptr, RGN_COPY);
    return copy;
}

} // namespace

// A borrowed handle is left alone, so whoever supplied it must keep it alive for as long as this
// wrapper is in use.
TGdiObject::~TGdiObject() {
    if (m_owned && m_handle != nullptr)
        DeleteObject(m_handle);
}

// With AutoDelete the wrapper takes over the handle, and the caller must not delete it as well.
TPen::TPen(HPEN handle, TAutoDelete autoDelete) : TGdiObject(handle, autoDelete) {}
// CreatePen takes style, width and colour, the reverse of this constructor's order.
TPen::TPen(COLORREF color, int width, int style)
    : TGdiObject(Checked(CreatePen(style, width, color), "pen"), TAutoDelete::AutoDelete) {}
// The copy is owned even when `other` only borrows its handle, so the two can be destroyed in
// either order.
TPen::TPen(const TPen& other) : TGdiObject(CopyPen(other.GetHandle()), TAutoDelete::AutoDelete) {}

TBrush::TBrush(HBRUSH handle, TAutoDelete autoDelete) : TGdiObject(handle, autoDelete) {}
TBrush::TBrush(COLORREF color) : TGdiObject(Checked(CreateSolidBrush(color), "brush"), TAutoDelete::AutoDelete) {}
TBrush::TBrush(const TBrush& other) : TGdiObject(CopyBrush(other.GetHandle()), TAutoDelete::AutoDelete) {}

TFont::TFont(HFONT handle, TAutoDelete autoDelete) : TGdiObject(handle, autoDelete) {}
TFont::TFont(const LOGFONTA& logFont)
    : TGdiObject(Checked(CreateFontIndirect(&logFont), "font"), TAutoDelete::AutoDelete) {}
// Parameters follow the framework's order and are rearranged for CreateFont: height and width come
// first there, and the face name last.
TFont::TFont(const char* facename, int height, int width, int escapement, int orientation, int weight,
             BYTE pitchAndFamily, BYTE italic, BYTE underline, BYTE strikeout, BYTE charSet)
    : TGdiObject(Checked(CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout,
                                    charSet, 0, 0, 0, pitchAndFamily, facename),
                         "font"),
                 TAutoDelete::AutoDelete) {}
TFont::TFont(const TFont& other) : TGdiObject(CopyFont(other.GetHandle()), TAutoDelete::AutoDelete) {}
LOGFONTA TFont::GetObject() const { return Describe<LOGFONTA>(GetHandle()); }

TPalette::TPalette(HPALETTE handle, TAutoDelete autoDelete) : TGdiObject(handle, autoDelete) {}
TPalette::TPalette(const PALETTEENTRY* entries, int count)
    : TGdiObject(MakePalette(entries, count), TAutoDelete::AutoDelete) {}
TPalette::TPalette(const TPalette& other) : TGdiObject(CopyPalette(other), TAutoDelete::AutoDelete) {}
// For a palette, GetObject writes just a 16-bit entry count, not a structure. The zero start makes
// the result 0 when nothing is written.
int TPalette::GetNumEntries() const {
    WORD count = 0;
    ::GetObject(GetHandle(), sizeof count, &count);
    return count;
}
// The leading :: in this and the next two methods reaches the GDI function; without it the name
// would find the member itself.
UINT TPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(*this, start, count, entries);
}
UINT TPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
    return ::SetPaletteEntries(*this, start, count, entries);
}
bool TPalette::AnimatePalette(UINT start, UINT count, const PALETTEENTRY* entries) {
    return ::AnimatePalette(*this, start, count, entries) != FALSE;
}

TBitmap::TBitmap(HBITMAP handle, TAutoDelete autoDelete) : TGdiObject(handle, autoDelete) {}
TBitmap::TBitmap(HDC compatible, int width, int height)
    : TGdiObject(Checked(CreateCompatibleBitmap(compatible, width, height), "compatible bitmap"),
                 TAutoDelete::AutoDelete) {}
TBitmap::TBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    : TGdiObject(Checked(CreateBitmap(width, height, planes, bitsPerPixel, bits), "bitmap"),
                 TAutoDelete::AutoDelete) {}
// Width and height are asked of GDI on each call, not cached, so Size() in the header makes two
// queries.
int TBitmap::Width() const { return Describe<BITMAP>(GetHandle()).bmWidth; }
int TBitmap::Height() const { return Describe<BITMAP>(GetHandle()).bmHeight; }

TRegion::TRegion(HRGN handle, TAutoDelete autoDelete) : TGdiObject(handle, autoDelete) {}
// An empty region, useful as the start of a union built up with |=.
TRegion::TRegion() : TGdiObject(Checked(CreateRectRgn(0, 0, 0, 0), "region"), TAutoDelete::AutoDelete) {}
TRegion::TRegion(const TRect& rect)
    : TGdiObject(Checked(CreateRectRgnIndirect(&rect), "region"), TAutoDelete::AutoDelete) {}
TRegion::TRegion(const TRegion& other) : TGdiObject(CopyRegion(other), TAutoDelete::AutoDelete) {}
bool TRegion::Contains(const TPoint& point) const { return PtInRegion(*this, point.x, point.y) != FALSE; }
TRect TRegion::GetRgnBox() const {
    TRect box;
    ::GetRgnBox(*this, &box);
    return box;
}
// This region is both first source and destination, so the result replaces its shape and the
// handle stays the same. Order matters for RGN_DIFF, which keeps the part of this region outside
// `other`.
void TRegion::Combine(const TRegion& other, int mode) { CombineRgn(*this, *this, other, mode); }
TRegion& TRegion::operator|=(const TRegion& other) {
    Combine(other, RGN_OR);
    return *this;
}
TRegion& TRegion::operator&=(const TRegion& other) {
    Combine(other, RGN_AND);
    return *this;
}
TRegion& TRegion::operator-=(const TRegion& other) {
    Combine(other, RGN_DIFF);
    return *this;
}
TRegion& TRegion::operator^=(const TRegion& other) {
    Combine(other, RGN_XOR);
    return *this;
}
