// The one block-transfer loop behind BitBlt, StretchBlt, PatBlt and the DIB transfers: clip
// once against the destination's clip and the source's bounds, then per row convert the
// source to the destination's depth and colours, expand the brush, and apply the ternary
// operation (callers clip nothing).
#pragma once

#include "platform/win32/gdi/DeviceContextObject.h"

#include <cstdint>
#include <vector>

struct BlitSource {
    Surface surface;
    const std::vector<RGBQUAD>* colorTable = nullptr; // null or empty: system palette indices
    std::uint8_t backgroundValue = 0; // colour to monochrome: this value becomes 1 (white)
};

struct BlitRequest {
    RECT destinationRect{}; // device pixels of the destination DC, normalised
    std::uint8_t rop = 0xCC;
    bool hasSource = false;
    BlitSource source;
    RECT sourceRect{}; // surface pixels of the source, normalised
    bool mirrorX = false;
    bool mirrorY = false;
    int stretchMode = 3; // BLACKONWHITE 1 and WHITEONBLACK 2 merge when shrinking; others sample
};

// The source side of a request from a DC and a rectangle in its device pixels.
void SetBlitSource(BlitRequest& request, DeviceContextObject& source, const RECT& deviceRect);
// False only when the request cannot be carried out (it is then left undone).
bool RunBlit(DeviceContextObject& destination, const BlitRequest& request);
