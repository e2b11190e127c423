/*
 * Builds one table of shared drawing objects with their handles on first use and answers all
 * requests from it. GetStockObject gives out handles by index, while the DC helpers also take the
 * objects themselves, which saves them a handle lookup. The table is allocated once and
 * deliberately left allocated, so it stays usable while other statics are being destroyed at exit.
 */
#include "platform/win32/gdi/StockObjects.h"

#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/Fonts.h"
#include "platform/win32/gdi/Palettes.h"

#include <array>
#include <cstring>

namespace {

// One more than the highest index, DC_PEN. A stock object with a higher index needs a larger
// count, since both arrays and the check in GetStockObject depend on it.
constexpr int kStockCount = 20;

struct Stock {
    std::array<HGDIOBJ, kStockCount> handles{};
    std::array<std::shared_ptr<GdiObject>, kStockCount> objects{};
    HGDIOBJ bitmapHandle = nullptr;
    std::shared_ptr<BitmapObject> bitmap;
};

// The object is marked as stock before it gets a handle, so no handle to an unmarked stock object
// ever exists.
template <typename T> void Put(Stock& s, int index, std::shared_ptr<T> object) {
    object->MarkStock();
    s.objects[index] = object;
    s.handles[index] = HandleTable::Insert(object);
}

std::shared_ptr<FontObject> StockFont(const char* face, int height, int weight, BYTE pitch) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = pitch;
    // The structure was zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated even when it is cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return std::make_shared<FontObject>(lf);
}

const Stock& TheStock() {
    // The language runs this initialiser once and makes other threads wait for it. Nothing called
    // from it may come back to TheStock(), because re-entering the initialisation of a static is
    // undefined.
    static const Stock* stock = [] {
        auto* s = new Stock;
        Put(*s, WHITE_BRUSH, BrushObject::Solid(RGB(255, 255, 255)));
        Put(*s, LTGRAY_BRUSH, BrushObject::Solid(RGB(192, 192, 192)));
        Put(*s, GRAY_BRUSH, BrushObject::Solid(RGB(128, 128, 128)));
        Put(*s, DKGRAY_BRUSH, BrushObject::Solid(RGB(64, 64, 64)));
        Put(*s, BLACK_BRUSH, BrushObject::Solid(RGB(0, 0, 0)));
        Put(*s, NULL_BRUSH, BrushObject::Null());
        Put(*s, WHITE_PEN, std::make_shared<PenObject>(PS_SOLID, 0, RGB(255, 255, 255)));
        Put(*s, BLACK_PEN, std::make_shared<PenObject>(PS_SOLID, 0, RGB(0, 0, 0)));
        Put(*s, NULL_PEN, std::make_shared<PenObject>(PS_NULL, 0, RGB(0, 0, 0)));
        Put(*s, OEM_FIXED_FONT, StockFont("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN));
        Put(*s, ANSI_FIXED_FONT, StockFont("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN));
        Put(*s, ANSI_VAR_FONT, StockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS));
        Put(*s, SYSTEM_FONT, StockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS));
        Put(*s, DEVICE_DEFAULT_FONT, StockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS));
        auto palette = std::make_shared<PaletteObject>(std::vector<PALETTEENTRY>(20));
        palette->MakeDefault();
        Put(*s, DEFAULT_PALETTE, palette);
        Put(*s, SYSTEM_FIXED_FONT, StockFont("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN));
        // A negative height asks for the character height, without internal leading; the positive
        // heights above are cell heights.
        Put(*s, DEFAULT_GUI_FONT, StockFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS));
        Put(*s, DC_BRUSH, BrushObject::Solid(RGB(255, 255, 255)));
        Put(*s, DC_PEN, std::make_shared<PenObject>(PS_SOLID, 0, RGB(0, 0, 0)));
        // The bitmap has no index for GetStockObject, so it sits outside the arrays and is marked
        // and inserted by hand.
        s->bitmap = BitmapObject::Create(1, 1, 1);
        s->bitmap->MarkStock();
        s->bitmapHandle = HandleTable::Insert(s->bitmap);
        return s;
    }();
    return *stock;
}

} // namespace

HGDIOBJ GetStockObject(int index) {
    // Index 9 is the gap between NULL_PEN and OEM_FIXED_FONT; no object is put there.
    if (index < 0 || index >= kStockCount || index == 9)
        return nullptr;
    return TheStock().handles[index];
}

std::shared_ptr<PaletteObject> DefaultPaletteObject() {
    // The unchecked cast relies on TheStock() having put a PaletteObject in this slot. The casts
    // in InitialDcAttributes rely on their slots in the same way.
    return std::static_pointer_cast<PaletteObject>(TheStock().objects[DEFAULT_PALETTE]);
}

HGDIOBJ DefaultBitmapHandle() { return TheStock().bitmapHandle; }

std::shared_ptr<BitmapObject> DefaultBitmapObject() { return TheStock().bitmap; }

DcAttributes InitialDcAttributes() {
    const Stock& s = TheStock();
    DcAttributes a;
    // Each handle and its object come from the same slot and must be changed together, or the DC
    // would report one object and hold another.
    a.pen = static_cast<HPEN>(s.handles[BLACK_PEN]);
    a.penObject = std::static_pointer_cast<PenObject>(s.objects[BLACK_PEN]);
    a.brush = static_cast<HBRUSH>(s.handles[WHITE_BRUSH]);
    a.brushObject = std::static_pointer_cast<BrushObject>(s.objects[WHITE_BRUSH]);
    a.font = static_cast<HFONT>(s.handles[SYSTEM_FONT]);
    a.fontObject = std::static_pointer_cast<FontObject>(s.objects[SYSTEM_FONT]);
    a.palette = static_cast<HPALETTE>(s.handles[DEFAULT_PALETTE]);
    a.paletteObject = DefaultPaletteObject();
    return a;
}
