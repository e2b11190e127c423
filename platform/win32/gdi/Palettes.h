// Logical palettes on the 256-entry system palette of the screen.
//
// A logical palette maps each of its entries to a system palette index when it is realised:
// PC_EXPLICIT entries name a system index in their low word; PC_RESERVED entries (for
// AnimatePalette) and PC_NOCOLLAPSE entries take free system entries of their own; other
// entries reuse a system entry of exactly their colour, else take a free one, else map to the
// nearest colour. A foreground realisation frees every non-static entry first and allocates
// from the lowest free entry upwards, so under SYSPAL_NOSTATIC (only 0 and 255 fixed) a
// foreground palette of 254 reserved entries places logical entry k at system entry k + 1.
// A background realisation only takes entries nobody holds. Until a palette is realised its
// entries map to the nearest static colours.
//
// Threads: each palette has its own lock; the system palette has the screen's.
#pragma once

#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <mutex>
#include <vector>

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

constexpr UINT SYSPAL_ERROR = 0;
constexpr UINT SYSPAL_STATIC = 1;
constexpr UINT SYSPAL_NOSTATIC = 2;
constexpr UINT SYSPAL_NOSTATIC256 = 3;

struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1]; // palNumEntries entries follow
};
using LPLOGPALETTE = LOGPALETTE*;

HPALETTE CreatePalette(const LOGPALETTE* logPalette);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL ResizePalette(HPALETTE palette, UINT count);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
COLORREF GetNearestColor(HDC hdc, COLORREF color);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetSystemPaletteUse(HDC hdc, UINT use);
UINT GetSystemPaletteUse(HDC hdc);
BOOL UnrealizeObject(HGDIOBJ object);
int UpdateColors(HDC hdc);

class PaletteObject : public GdiObject {
public:
    explicit PaletteObject(std::vector<PALETTEENTRY> entries);

    std::uint64_t Serial() const { return m_serial; }
    std::size_t Size() const;
    std::vector<PALETTEENTRY> Entries() const;
    // The system index of a logical entry (0 for an index past the end).
    std::uint8_t SystemIndex(unsigned logical) const;
    // The system index of the logical entry nearest in colour.
    std::uint8_t NearestSystemIndex(COLORREF rgb) const;
    unsigned NearestLogical(COLORREF rgb) const;

    // Realisation; returns how many logical entries now map elsewhere or changed colour.
    unsigned Realize(bool foreground);
    unsigned Animate(unsigned start, unsigned count, const PALETTEENTRY* entries);
    unsigned SetEntries(unsigned start, unsigned count, const PALETTEENTRY* entries);
    unsigned GetEntries(unsigned start, unsigned count, PALETTEENTRY* entries) const;
    void Resize(unsigned count);
    // The stock default palette: the 20 static colours, always at their system entries.
    void MakeDefault();
    bool IsDefault() const { return m_default; }

private:
    void MapToStatics();
    unsigned NearestLogicalLocked(COLORREF rgb) const;

    mutable std::mutex m_lock;
    std::vector<PALETTEENTRY> m_entries;
    std::vector<std::uint8_t> m_map;
    std::uint64_t m_serial;
    bool m_default = false;
};

// Nearest of `count` entries to an RGB colour by squared distance; the lowest index wins ties.
unsigned NearestEntry(const PALETTEENTRY* entries, unsigned count, COLORREF rgb);
