/*
 * Resolves colours and brushes against a DC into a Paint of destination pixel values. Patterns are
 * expanded into scratch buffers owned by the DC and the Paint only points at them, so it must be
 * used before the next BrushPaint on the same DC and while that DC is alive.
 */
#include "platform/win32/gdi/DcPaint.h"

#include "platform/win32/gdi/DeviceContext.h"

Paint ColorPaint(const DeviceContextObject& dc, COLORREF color, int rop2) {
    Paint p;
    p.solid = true;
    p.value = dc.ResolveColor(color);
    p.rop2 = rop2;
    return p;
}

// Returns false for a null brush, meaning there is nothing to fill.
bool BrushPaint(DeviceContextObject& dc, const BrushObject& brush, int rop2, Paint& paint) {
    // The reset drops pattern pointers left in a reused Paint.
    paint = Paint{};
    paint.rop2 = rop2;
    switch (brush.GetType()) {
    case BrushObject::Type::Null: return false;
    case BrushObject::Type::Solid: paint.value = dc.ResolveColor(brush.Color()); return true;
    case BrushObject::Type::Hatched: {
        const std::uint8_t* rows = HatchRows(brush.Hatch());
        const std::uint8_t fg = dc.ResolveColor(brush.Color());
        const std::uint8_t bg = dc.ResolveColor(dc.attr.bkColor);
        const bool opaque = dc.attr.bkMode == OPAQUE;
        dc.patternScratch.resize(64);
        dc.patternMaskScratch.resize(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The top bit is the leftmost pixel: a row of 0x80 is on at x = 0 and off at the
                // other seven.
                bool on = (rows[y] >> (7 - x)) & 1;
                dc.patternScratch[y * 8 + x] = on ? fg : bg;
                dc.patternMaskScratch[y * 8 + x] = (on || opaque) ? 1 : 0;
            }
        paint.solid = false;
        paint.patternWidth = paint.patternHeight = 8;
        paint.pattern = dc.patternScratch.data();
        // A null mask stands for an opaque hatch, where the gaps are painted in the background
        // colour. In transparent mode the mask is 0 in the gaps, marking them as not drawn.
        paint.patternMask = opaque ? nullptr : dc.patternMaskScratch.data();
        break;
    }
    case BrushObject::Type::Pattern: {
        const auto& pixels = brush.PatternPixels();
        dc.patternScratch.resize(pixels.size());
        // The surface is needed for its depth, which decides how the pixels of a colour pattern
        // are converted.
        const Surface s = dc.GetSurface();
        if (brush.IsMonochrome()) {
            // 0 bits draw in the text colour, 1 bits in the background colour.
            const std::uint8_t fg = dc.ResolveColor(dc.attr.textColor);
            const std::uint8_t bg = dc.ResolveColor(dc.attr.bkColor);
            for (std::size_t i = 0; i < pixels.size(); ++i)
                dc.patternScratch[i] = pixels[i] ? bg : fg;
        } else if (s.bitsPerPixel == 1) {
            // Colour to monochrome: the background colour becomes white, all else black.
            const std::uint8_t bg = DeviceContextObject(DeviceContextObject::Target::Screen).ResolveColor(dc.attr.bkColor);
            // The stored pixels are 8-bit indices, so the background colour is resolved through a
            // temporary screen DC; this 1-bit DC would not give an index to compare with them.
            for (std::size_t i = 0; i < pixels.size(); ++i)
                dc.patternScratch[i] = pixels[i] == bg ? 1 : 0;
        } else {
            // Both sides hold 8-bit palette indices, so they are copied without matching colours.
            std::copy(pixels.begin(), pixels.end(), dc.patternScratch.begin());
        }
        paint.solid = false;
        paint.patternWidth = brush.PatternWidth();
        paint.patternHeight = brush.PatternHeight();
        paint.pattern = dc.patternScratch.data();
        break;
    }
    }
    // The pattern's origin is the brush origin in device pixels.
    paint.originX = dc.attr.brushOrg.x + dc.origin.x;
    // Adding the DC's origin turns device into surface coordinates, so the pattern moves with the
    // DC: a brush origin of 3 and a DC origin of 50 give 53. Solid brushes returned earlier, as
    // they have no pattern to align.
    paint.originY = dc.attr.brushOrg.y + dc.origin.y;
    return true;
}
