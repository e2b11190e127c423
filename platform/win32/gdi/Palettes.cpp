/*
 * Maps logical palettes onto the 256 shared system palette entries and offers the calls that
 * create, select, realise and edit them. A palette holds its colours in m_entries and the system
 * index of each in m_map, two vectors kept at the same length. SelectPalette only attaches a
 * palette to a DC; RealizePalette then claims system entries, marking them with the palette's
 * serial number. That serial is how later calls tell whether an entry is still theirs. Methods
 * take the palette's lock first and edit the system palette inside it, an order that new code must
 * keep.
 */
#include "platform/win32/gdi/Palettes.h"

#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <atomic>

namespace {

// Starts at 1 because an owner of 0 marks a free system entry.
std::atomic<std::uint64_t> s_nextSerial{1};

// The system indices of the 20 static colours. The position is the entry number in the default
// palette, so its entry 10 sits at system index 246.
constexpr unsigned kStaticIndex[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};

// Flags are left out, since system entries are stored with flags of 0.
bool SameColor(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Sets the last error itself, so callers only have to return their own failure value.
std::shared_ptr<PaletteObject> LookupPalette(HPALETTE palette) {
    auto p = HandleTable::LookupAs<PaletteObject>(palette, HandleKind::Palette);
    if (!p)
        SetLastError(ERROR_INVALID_HANDLE);
    return p;
}

} // namespace

unsigned NearestEntry(const PALETTEENTRY* entries, unsigned count, COLORREF rgb) {
    int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    unsigned best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (unsigned i = 0; i < count; ++i) {
        int dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
        int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie. With a count of 0 the result is
        // 0, which is then no valid entry.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

PaletteObject::PaletteObject(std::vector<PALETTEENTRY> entries)
    : GdiObject(HandleKind::Palette), m_entries(std::move(entries)), m_serial(s_nextSerial.fetch_add(1)) {
    MapToStatics();
}

// Gives a new palette usable indices before it is first realised. It takes no lock, as it runs
// only from the constructor, before the object is shared.
void PaletteObject::MapToStatics() {
    const auto& defaults = Screen::DefaultPalette();
    PALETTEENTRY statics[20];
    for (int i = 0; i < 20; ++i)
        statics[i] = defaults[kStaticIndex[i]];
    m_map.resize(m_entries.size());
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        const PALETTEENTRY& e = m_entries[k];
        if (e.peFlags & PC_EXPLICIT)
            m_map[k] = e.peRed;
        else
            m_map[k] = static_cast<std::uint8_t>(kStaticIndex[NearestEntry(statics, 20, RGB(e.peRed, e.peGreen, e.peBlue))]);
    }
}

void PaletteObject::MakeDefault() {
    std::lock_guard guard(m_lock);
    // From here on Realize and SetEntries do nothing and ResizePalette refuses the palette, so
    // this mapping stays fixed.
    m_default = true;
    const auto& defaults = Screen::DefaultPalette();
    m_entries.resize(20);
    m_map.resize(20);
    for (int i = 0; i < 20; ++i) {
        m_entries[i] = defaults[kStaticIndex[i]];
        m_map[i] = static_cast<std::uint8_t>(kStaticIndex[i]);
    }
}

std::size_t PaletteObject::Size() const {
    std::lock_guard guard(m_lock);
    return m_entries.size();
}

std::vector<PALETTEENTRY> PaletteObject::Entries() const {
    std::lock_guard guard(m_lock);
    // A copy, so the caller can read it without the lock.
    return m_entries;
}

std::uint8_t PaletteObject::SystemIndex(unsigned logical) const {
    std::lock_guard guard(m_lock);
    return logical < m_map.size() ? m_map[logical] : 0;
}

// The caller must hold m_lock. The mutex is not recursive, so NearestSystemIndex would deadlock if
// it called NearestLogical instead.
unsigned PaletteObject::NearestLogicalLocked(COLORREF rgb) const {
    return m_entries.empty() ? 0 : NearestEntry(m_entries.data(), static_cast<unsigned>(m_entries.size()), rgb);
}

unsigned PaletteObject::NearestLogical(COLORREF rgb) const {
    std::lock_guard guard(m_lock);
    return NearestLogicalLocked(rgb);
}

std::uint8_t PaletteObject::NearestSystemIndex(COLORREF rgb) const {
    std::lock_guard guard(m_lock);
    if (m_entries.empty())
        return 0;
    return m_map[NearestLogicalLocked(rgb)];
}

// Recomputes the whole mapping on each call. With static colours in use, a foreground palette of
// red-ish A, B and A again, neither colour static, puts A at 10 and B at 11, and the third entry
// shares 10.
unsigned PaletteObject::Realize(bool foreground) {
    std::lock_guard guard(m_lock);
    if (m_default)
        return 0;
    const std::uint64_t me = m_serial;
    return Screen::Instance().EditPalette([&](Screen::PaletteState& sys) {
        // The entries that may be claimed; those outside this range are the fixed colours.
        const unsigned first = sys.noStatic ? 1 : 10;
        const unsigned last = sys.noStatic ? 254 : 245;
        // Kept to tell at the end whether a colour changed under an index that stayed the same.
        std::array<PALETTEENTRY, 256> before = sys.entries;
        if (foreground) {
            // Takes entries from other palettes as well. Only ownership is cleared; the colours
            // stay until something claims the entry.
            for (unsigned i = first; i <= last; ++i)
                sys.owner[i] = 0;
        } else {
            // A background palette gives up only its own entries, then claims again from what is
            // free.
            for (unsigned i = first; i <= last; ++i)
                if (sys.owner[i] == me)
                    sys.owner[i] = 0;
        }
        unsigned next = first;
        // Takes the next free entry, or returns -1 when none is left. The cursor only moves
        // forward, so a whole pass walks the range once.
        auto claim = [&](const PALETTEENTRY& e) -> int {
            while (next <= last && sys.owner[next] != 0)
                ++next;
            if (next > last)
                return -1;
            sys.entries[next] = {e.peRed, e.peGreen, e.peBlue, 0};
            sys.owner[next] = me;
            return static_cast<int>(next++);
        };
        unsigned changed = 0;
        for (std::size_t k = 0; k < m_entries.size(); ++k) {
            const PALETTEENTRY& e = m_entries[k];
            std::uint8_t old = m_map[k];
            int index = -1;
            if (e.peFlags & PC_EXPLICIT) {
                index = e.peRed;
            } else {
                if (!(e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE))) {
                    // Collapse onto a static entry or one this palette already took.
                    for (unsigned i = 0; i < 256 && index < 0; ++i) {
                        // This palette's old claims were cleared above, so an owned entry here was
                        // taken earlier in this same pass. Entries of other palettes are not
                        // shared, even in the same colour.
                        bool usable = (i < first || i > last) || sys.owner[i] == me;
                        if (usable && SameColor(sys.entries[i], e))
                            index = static_cast<int>(i);
                    }
                }
                if (index < 0)
                    index = claim(e);
                // The range is full, so the entry borrows the closest colour among all 256 without
                // owning it.
                if (index < 0)
                    index = static_cast<int>(NearestEntry(sys.entries.data(), 256, RGB(e.peRed, e.peGreen, e.peBlue)));
            }
            m_map[k] = static_cast<std::uint8_t>(index);
            // Counts an entry that moved or whose colour differs from before. Realising twice with
            // nothing else changed gives 0 the second time.
            if (old != m_map[k] || !SameColor(before[m_map[k]], sys.entries[m_map[k]]))
                ++changed;
        }
        return changed;
    });
}

unsigned PaletteObject::Animate(unsigned start, unsigned count, const PALETTEENTRY* entries) {
    std::lock_guard guard(m_lock);
    const unsigned size = static_cast<unsigned>(m_entries.size());
    if (!entries || start >= size)
        return 0;
    // start is below size here, so the subtraction cannot wrap.
    count = std::min(count, size - start);
    const std::uint64_t me = m_serial;
    Screen::Instance().EditPalette([&](Screen::PaletteState& sys) {
        for (unsigned i = 0; i < count; ++i) {
            PALETTEENTRY& e = m_entries[start + i];
            // Only PC_RESERVED entries can be animated; others are skipped but still count in the
            // result.
            if (!(e.peFlags & PC_RESERVED))
                continue;
            e.peRed = entries[i].peRed;
            e.peGreen = entries[i].peGreen;
            e.peBlue = entries[i].peBlue;
            std::uint8_t target = m_map[start + i];
            // Another palette may have claimed the entry since the last realisation. The new
            // colour is then kept only in the logical palette, until the next Realize.
            if (sys.owner[target] == me)
                sys.entries[target] = {e.peRed, e.peGreen, e.peBlue, 0};
        }
        return 0;
    });
    return count;
}

unsigned PaletteObject::SetEntries(unsigned start, unsigned count, const PALETTEENTRY* entries) {
    std::lock_guard guard(m_lock);
    const unsigned size = static_cast<unsigned>(m_entries.size());
    if (!entries || start >= size || m_default)
        return 0;
    count = std::min(count, size - start);
    // Flags are copied with the colours. m_map and the screen stay as they are until the palette
    // is realised again.
    std::copy(entries, entries + count, m_entries.begin() + start);
    return count;
}

unsigned PaletteObject::GetEntries(unsigned start, unsigned count, PALETTEENTRY* entries) const {
    std::lock_guard guard(m_lock);
    const unsigned size = static_cast<unsigned>(m_entries.size());
    // A null buffer asks for the number of entries, whatever start and count are.
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    count = std::min(count, size - start);
    std::copy(m_entries.begin() + start, m_entries.begin() + start + count, entries);
    return count;
}

// Added entries are black and map to system index 0 until the next Realize. Both vectors must
// change together, since NearestSystemIndex uses an index from one in the other.
void PaletteObject::Resize(unsigned count) {
    std::lock_guard guard(m_lock);
    m_entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    m_map.resize(count, 0);
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
    if (!logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0 ||
        logPalette->palNumEntries > 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The struct declares one entry, but the caller must supply palNumEntries of them in a row.
    // They are copied, so the caller's block can go afterwards.
    std::vector<PALETTEENTRY> entries(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return InsertGdiObject<HPALETTE>(std::make_shared<PaletteObject>(std::move(entries)));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
    auto dc = LookupDc(hdc);
    auto p = LookupPalette(palette);
    if (!dc || !p)
        return nullptr;
    HPALETTE previous = dc->attr.palette;
    // Both the handle and the object are stored: the handle is what the next call returns as
    // previous, and the shared object lets the DC go on using the palette. No system entry changes
    // before RealizePalette.
    dc->attr.palette = palette;
    dc->attr.paletteObject = std::move(p);
    dc->attr.paletteBackground = forceBackground != FALSE;
    return previous;
}

UINT RealizePalette(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        // Distinct from 0, which means that nothing changed.
        return static_cast<UINT>(-1);
    }
    auto palette = dc->attr.paletteObject;
    if (!palette || palette->IsDefault())
        return 0;
    unsigned changed = palette->Realize(!dc->attr.paletteBackground);
    // Sent after Realize has returned and released the palette's lock, so a handler can use the
    // palette.
    if (changed)
        NotifySystemPaletteChanged(dc->hwnd);
    return changed;
}

BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    auto p = LookupPalette(palette);
    if (!p || !entries)
        return FALSE;
    // The count is dropped, so a start past the end still gives TRUE.
    p->Animate(start, count, entries);
    return TRUE;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto p = LookupPalette(palette);
    return p ? p->GetEntries(start, count, entries) : 0;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    auto p = LookupPalette(palette);
    return p ? p->SetEntries(start, count, entries) : 0;
}

BOOL ResizePalette(HPALETTE palette, UINT count) {
    auto p = LookupPalette(palette);
    // The same size limits as CreatePalette; the default palette keeps its 20 entries.
    if (!p || p->IsDefault() || count == 0 || count > 1024)
        return FALSE;
    p->Resize(count);
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    auto p = LookupPalette(palette);
    // Masks off the top byte of the COLORREF, leaving only red, green and blue for the comparison.
    return p ? p->NearestLogical(color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return CLR_INVALID;
    // Goes through the pixel value, so the answer is the colour the DC would really show.
    return dc->PixelToColor(dc->ResolveColor(color));
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!LookupDc(hdc))
        return 0;
    if (!entries)
        return 256;
    if (start >= 256)
        return 0;
    // start is below 256 here, so the subtraction cannot wrap.
    count = std::min(count, 256 - start);
    auto palette = Screen::Instance().Palette();
    for (UINT i = 0; i < count; ++i) {
        entries[i] = palette[start + i];
        entries[i].peFlags = 0;
    }
    return count;
}

UINT SetSystemPaletteUse(HDC hdc, UINT use) {
    if (!LookupDc(hdc) || (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256))
        return SYSPAL_ERROR;
    UINT previous = Screen::Instance().EditPalette([&](Screen::PaletteState& sys) {
        UINT was = sys.noStatic ? SYSPAL_NOSTATIC : SYSPAL_STATIC;
        bool noStatic = use != SYSPAL_STATIC;
        // Setting the mode already in force must not disturb the entries.
        if (noStatic != sys.noStatic) {
            sys.noStatic = noStatic;
            const auto& defaults = Screen::DefaultPalette();
            if (!noStatic) {
                // Palettes may have claimed these while they were open. Clearing the owner along
                // with restoring the colour stops a later Animate from writing over a static.
                for (unsigned i : kStaticIndex) {
                    sys.entries[i] = defaults[i];
                    sys.owner[i] = 0;
                }
            } else {
                // Only the two ends stay fixed; the other former statics keep their colours until
                // a palette claims them.
                sys.entries[0] = defaults[0];
                sys.entries[255] = defaults[255];
            }
        }
        return was;
    });
    // SYSPAL_NOSTATIC256 is handled and reported as SYSPAL_NOSTATIC, so moving between those two
    // sends no notification.
    if (previous != (use == SYSPAL_STATIC ? SYSPAL_STATIC : SYSPAL_NOSTATIC))
        NotifySystemPaletteChanged(nullptr);
    return previous;
}

UINT GetSystemPaletteUse(HDC hdc) {
    if (!LookupDc(hdc))
        return SYSPAL_ERROR;
    return Screen::Instance().IsNoStatic() ? SYSPAL_NOSTATIC : SYSPAL_STATIC;
}

// Only checks the handle: Realize starts afresh each time, so there is no realised state to reset.
BOOL UnrealizeObject(HGDIOBJ object) { return HandleTable::Lookup(object) ? TRUE : FALSE; }

// Only checks the DC; no pixels are changed.
int UpdateColors(HDC hdc) { return LookupDc(hdc) ? TRUE : FALSE; }
