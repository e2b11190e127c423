#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include "engine/gdb/GdbObject.h"
#include "engine/pres/GdText.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Rules {

namespace {

// A sounding as the chart writes it: whole metres, and decimetres as a subscript below 31 m
// (deeper water has no use for them); a drying height is underlined. The pieces go into the
// label being built; returns the label's size and, in wholeSize, the whole metres' own.
SIZE DepthPieces(TLabelPlacement& labels, double depthM, int colour, SIZE& wholeSize) {
    // Cells hold no depth beyond a few thousand metres (their reader refuses them); whatever
    // else reaches here, NaN included, is capped so that the whole metres fit their integer.
    constexpr double kLargestShownM = 99999;
    const bool drying = depthM < 0;
    const double magnitude = std::fabs(depthM);
    const double shown = magnitude < kLargestShownM ? magnitude : kLargestShownM;
    int metres = static_cast<int>(std::floor(shown + (shown >= 31 ? 0.5 : 0.0)));
    int decimetres = shown < 31 ? static_cast<int>(std::lround((shown - metres) * 10)) : 0;
    if (decimetres == 10) {
        ++metres;
        decimetres = 0;
    }
    char whole[16];
    std::snprintf(whole, sizeof whole, "%d", metres);
    wholeSize = GD_TextExtent(kGdDefaultFont, whole);
    const int ascent = GD_TextAscent(kGdDefaultFont);
    labels.addText(0, 0, kGdDefaultFont, colour, whole);
    SIZE size = wholeSize;
    if (decimetres > 0) {
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, "%d", decimetres);
        const SIZE fractionSize = GD_TextExtent(kGdRemarkFont, fraction);
        // Its baseline 3 pixels below the metres'.
        const int top = ascent + 3 - GD_TextAscent(kGdRemarkFont);
        labels.addText(wholeSize.cx, top, kGdRemarkFont, colour, fraction);
        size.cx += fractionSize.cx;
        size.cy = std::max<LONG>(size.cy, top + fractionSize.cy);
    }
    if (drying) {
        labels.addRule(0, ascent + 2, wholeSize.cx, colour);
        size.cy = std::max<LONG>(size.cy, ascent + 3);
    }
    return size;
}

void WriteDepth(TMapContext* c, POINT at, double depthM, int colour, ELabelPriority priority) {
    SIZE whole{};
    const SIZE size = DepthPieces(c->labels(), depthM, colour, whole);
    // The metres centred on the point: half their height above, half below.
    const POINT p = FramePixel(c, at);
    const POINT place{p.x - whole.cx / 2, p.y + whole.cy / 2 - 2 - GD_TextAscent(kGdDefaultFont)};
    c->labels().endLabel(priority, size.cx, size.cy, std::span<const POINT>(&place, 1));
}

} // namespace

void Sounding(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || g->type() != Geo::MapObject::Point || c->isXor())
        return;
    const auto depthM = Number(o, kValSou);
    if (!depthM)
        return;
    if (*depthM > c->soundingLimitM() && !c->isFullDetail())
        return;
    // Shallower than the safety depth in black, deeper in grey: the eye finds the danger.
    const bool shallow = *depthM <= c->safetyContourM();
    WriteDepth(c, g->point(), *depthM, shallow ? Colour::kBlack : Colour::kGrey,
               shallow ? ELabelPriority::ShallowSounding : ELabelPriority::DeepSounding);
}

void WriteDangerDepth(TMapContext* c, const TLabelBox& symbol, double depthM) {
    if (c->isXor())
        return;
    SIZE whole{};
    const SIZE size = DepthPieces(c->labels(), depthM, Colour::kBlack, whole);
    c->labels().endLabel(ELabelPriority::DangerDepth, size.cx, size.cy,
                         TLabelPlacement::PlacesAround(symbol, size.cx, size.cy));
}

} // namespace Rules
