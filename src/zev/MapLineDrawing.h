// Lines of the chart's overlays: a line geometry of the chart engine drawn with the device
// context's pen, and the pen of one presentation routine.
#pragma once

#include "engine/map/Forward.h"
#include "platform/win32/WinTypes.h"

class TMapContext;

// The context's pen of a chart colour, a hollow brush and, when the context draws in XOR, the XOR
// raster operation, selected for one routine and put back at the end.
class TMapStroke {
public:
    TMapStroke(TMapContext& context, int chartColour, int width, int penStyle = 0 /* PS_SOLID */);
    ~TMapStroke();
    TMapStroke(const TMapStroke&) = delete;
    TMapStroke& operator=(const TMapStroke&) = delete;

private:
    HDC m_dc;
    bool m_xor;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    int m_oldRop;
};

// Every part of a line geometry in one PolyPolyline call; other geometry draws nothing.
void DrawMapLineParts(HDC dc, const Geo::MapObject& geometry);
