// A 254-entry palette realised under SYSPAL_NOSTATIC (logical k at system k + 1) with the
// engine colour map of the application (chart colour c at logical c + 9), so a pixel drawn in
// chart colour c holds c + 10; a memory surface with that palette; and a chart object whose
// geometry and attributes a test gives.
#pragma once

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbDictionary.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GeoDb.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "engine/pres/ColorsMap.h"
#include "platform/win32/gdi/Screen.h"
#include "tests/platform/win32/gdi/GdiFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The step of 1 leads from the logical to the system palette index: chart colour 4 is logical 13
// and pixel 14. It reads the global colour map, so a PresPalette has to exist first.
inline std::uint8_t PixelOf(int chartColour) { return static_cast<std::uint8_t>(_anSp57ColorsMap[chartColour] + 1); }

// Owns the palette and changes the state of the whole screen while it lives. It has to outlive the
// surfaces made with it, which select its handle.
class PresPalette {
public:
    PresPalette() {
        Screen::Reset(64, 64);
        for (int k = 0; k < 22; ++k)
            _anSp57ColorsMap[k] = static_cast<std::uint32_t>(k + 9);
        // The four colours that XOR drawing uses lie apart from the others: 22, for example, is
        // logical 31 and pixel 32.
        _anSp57ColorsMap[22] = 31;
        _anSp57ColorsMap[23] = 63;
        _anSp57ColorsMap[24] = 95;
        _anSp57ColorsMap[25] = 127;
        // LOGPALETTE already contains one entry, so this leaves room for one more than the 254
        // used. The buffer is needed only until CreatePalette has copied it.
        std::vector<std::byte> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 254);
        auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
        log->palVersion = 0x300;
        log->palNumEntries = 254;
        // Red equals the index, so no two entries are the same colour. Green and blue wrap at 256:
        // entry 40 has green 280 - 256 = 24.
        for (int i = 0; i < 254; ++i)
            log->palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i * 7), static_cast<BYTE>(i * 13), PC_RESERVED};
        m_palette = CreatePalette(log);
        m_screen = GetDC(nullptr);
        // Set before the palette is realised, because with the usual 20 static colours in place
        // there would not be room for 254 entries.
        SetSystemPaletteUse(m_screen, SYSPAL_NOSTATIC);
        m_old = SelectPalette(m_screen, m_palette, FALSE);
        RealizePalette(m_screen);
    }
    // Undoes the constructor in reverse: the palette is deselected before it is deleted, and the
    // screen is put back for the next test.
    ~PresPalette() {
        SelectPalette(m_screen, m_old, FALSE);
        SetSystemPaletteUse(m_screen, SYSPAL_STATIC);
        ReleaseDC(nullptr, m_screen);
        DeleteObject(m_palette);
        Screen::Reset(64, 64);
    }
    HPALETTE palette() const { return m_palette; }

private:
    HPALETTE m_palette;
    HDC m_screen;
    HPALETTE m_old;
};

// A memory surface drawing through the palette, background chart colour 16.
class PresSurface : public MemorySurface {
public:
    // The base class makes the device context first; the palette is then selected into it and the
    // surface filled with pixel 26, chart colour 16.
    PresSurface(const PresPalette& palette, int width, int height) : MemorySurface(width, height) {
        m_old = SelectPalette(dc(), palette.palette(), TRUE);
        Fill(PixelOf(16));
    }
    // Runs before the base destructor, so the device context still exists.
    ~PresSurface() { SelectPalette(dc(), m_old, TRUE); }
    // Reads the stored palette index straight from the bitmap, not a colour. The position is not
    // checked, so x and y have to lie inside the surface.
    std::uint8_t At(int x, int y) const {
        auto object = HandleTable::LookupAs<BitmapObject>(bitmap(), HandleKind::Bitmap);
        return object->GetSurface().Row(y)[x];
    }
    int Count(std::uint8_t value) const {
        int n = 0;
        for (std::uint8_t p : Pixels())
            n += p == value;
        return n;
    }

private:
    HPALETTE m_old;
};

class FakeAttribute : public TGdbAttribute {
public:
    FakeAttribute(std::uint32_t code, float number) : m_code(code), m_number(number) {}
    std::uint32_t GetCode() const override { return m_code; }
    // The size asked for chooses the form: 4 bytes receive the float itself, 1 byte its whole
    // part, so 5.0 gives 5. Any other size or mode returns 0 and leaves the buffer untouched.
    int GetValue(void* out, int size, int mode) const override {
        if (mode == kGdbValueCopy && size == 4) {
            *static_cast<float*>(out) = m_number;
            return 4;
        }
        if (mode == kGdbValueCopy && size == 1) {
            *static_cast<unsigned char*>(out) = static_cast<unsigned char>(m_number);
            return 4;
        }
        return 0;
    }
    int GetLabel(char*, int, int) const override { return 0; }
    int GetValueText(char*, int) const override { return 0; }

private:
    std::uint32_t m_code;
    float m_number;
};

// Holds its geometry and attributes by value, so a clone is independent of the object it came
// from.
class FakeObject : public TGdbObject {
public:
    FakeObject(TGeoDb* db, std::int32_t label, Geo::MapObject geometry)
        : TGdbObject(db), m_label(label), m_geometry(std::move(geometry)) {}
    TGdbObject* clone() const override { return new FakeObject(*this); }
    std::int32_t GetLabel() const override { return m_label; }
    // The pointer leads into the map and stays valid when further codes are set, since std::map
    // does not move its elements. A code that was not set gives null.
    const TGdbAttribute* GetAttr(std::uint32_t code) const override {
        auto it = m_attrs.find(code);
        return it == m_attrs.end() ? nullptr : &it->second;
    }
    // Ignores the map and the rectangle, so the geometry reaches the drawing code in the pixels
    // the test gave. With an object to reuse it overwrites that one; otherwise the caller gets a
    // new one.
    Geo::MapObject* newMapObject(Geo::TMap*, const GeoRect&, Geo::MapObject* reuse) const override {
        if (!reuse)
            return new Geo::MapObject(m_geometry);
        *reuse = m_geometry;
        return reuse;
    }
    // Setting a code again replaces its value. operator[] would not compile here, as FakeAttribute
    // has no default constructor.
    void SetNumber(std::uint32_t code, float value) { m_attrs.insert_or_assign(code, FakeAttribute(code, value)); }

private:
    std::int32_t m_label;
    Geo::MapObject m_geometry;
    std::map<std::uint32_t, FakeAttribute> m_attrs;
};

inline Geo::MapObject PointGeometry(int x, int y) {
    Geo::MapObject g(Geo::MapObject::Point);
    g.setPoint({x, y});
    return g;
}

// A closed ring as an area whose whole boundary is outline.
inline Geo::MapObject AreaGeometry(std::vector<POINT> ring) {
    // Repeats the first corner to close the ring, so the ring must not be empty. Four corners
    // become five points, and the run below covers all five.
    ring.push_back(ring.front());
    Geo::MapObject g(Geo::MapObject::Area);
    g.appendPart(ring);
    g.appendRun(static_cast<std::int32_t>(ring.size()));
    return g;
}

inline std::unique_ptr<Geo::TMap> TestMap(long scale = 10000) {
    return std::unique_ptr<Geo::TMap>(Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), scale,
                                                  GeoPoint{0, 0}, 20, 20, 3780, 3780, nullptr));
}
