/*
 * Keeps the current system colours in one process-wide table, each with a stock brush whose handle
 * stays the same for the whole run. GetSysColor and GetSysColorBrush read the table; SetSysColors
 * stores new colours, recolours the brushes and sends one notification if a value differed. The
 * table is filled from the defaults on first use, and ResetSysColors returns to them through
 * SetSysColors, so brushes and windows follow.
 */
#include "platform/win32/gdi/SystemColors.h"

#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/GdiHooks.h"

#include <array>
#include <atomic>

namespace {

// Indexed by the COLOR_ constants, so the order must match theirs: entry 24 is COLOR_INFOBK,
// RGB(255, 255, 225).
constexpr COLORREF kDefaults[kSystemColorCount] = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(192, 192, 192), // 3-D light
    RGB(0, 0, 0),       // tool tip text
    RGB(255, 255, 225), // tool tip background
};

struct SystemColors {
    std::array<std::atomic<COLORREF>, kSystemColorCount> colors;
    std::array<HBRUSH, kSystemColorCount> brushes{};
    std::array<std::shared_ptr<BrushObject>, kSystemColorCount> brushObjects;
};

// Built on the first call and never deleted, so the table is still there while static objects are
// destroyed at exit.
SystemColors& TheColors() {
    static SystemColors* colors = [] {
        auto* c = new SystemColors;
        for (int i = 0; i < kSystemColorCount; ++i) {
            c->colors[i].store(kDefaults[i]);
            c->brushObjects[i] = BrushObject::Solid(kDefaults[i]);
            c->brushObjects[i]->MarkStock();
            c->brushes[i] = InsertGdiObject<HBRUSH>(c->brushObjects[i]);
        }
        return c;
    }();
    return *colors;
}

} // namespace

COLORREF DefaultSysColor(int index) { return index >= 0 && index < kSystemColorCount ? kDefaults[index] : 0; }

DWORD GetSysColor(int index) {
    if (index < 0 || index >= kSystemColorCount)
        return 0;
    return TheColors().colors[index].load(std::memory_order_relaxed);
}

// An index out of range is skipped and the call still returns TRUE; for a repeated index the last
// colour wins.
BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors) {
    if (count < 0 || (count > 0 && (!indices || !colors)))
        return FALSE;
    SystemColors& c = TheColors();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        int index = indices[i];
        if (index < 0 || index >= kSystemColorCount)
            continue;
        // Keeps the three colour bytes only: 0x02C0C0C0 is stored as 0x00C0C0C0.
        COLORREF rgb = colors[i] & 0xFFFFFF;
        if (c.colors[index].exchange(rgb) != rgb)
            changed = true;
        c.brushObjects[index]->SetSystemColor(rgb);
    }
    // Sent once after the loop, so a window that repaints finds the whole new set in place.
    if (changed)
        NotifySystemColorsChanged();
    return TRUE;
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kSystemColorCount)
        return nullptr;
    return TheColors().brushes[index];
}

void ResetSysColors() {
    int indices[kSystemColorCount];
    for (int i = 0; i < kSystemColorCount; ++i)
        indices[i] = i;
    SetSysColors(kSystemColorCount, indices, kDefaults);
}
