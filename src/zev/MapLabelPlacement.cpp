/*
 * Tries eight label positions in order of preference and writes the first whose quadrants are all
 * free.
 */
#include "src/zev/MapLabelPlacement.h"

void PlaceMapLabel(unsigned taken, int px, int py, int& x, int& y, SIZE size, int r) {
    using namespace MapLabelQuadrant;
    const int w = static_cast<int>(size.cx), h = static_cast<int>(size.cy);
    const int centredX = px - (w + 1) / 2, centredY = py - (h + 1) / 2;
    const int aboveY = py + r + 2, belowY = py - r - 2 - h;
    const struct {
        unsigned free;
        int x, y;
    } rules[] = {
        {NorthEast | NorthWest, centredX, aboveY},     {NorthEast | SouthEast, px + r + 2, centredY},
        {SouthEast | SouthWest, centredX, belowY},     {NorthWest | SouthWest, px - r - 2 - w, centredY},
        {NorthEast, px, aboveY},                       {SouthEast, px, belowY},
        {NorthWest, px - w, aboveY},                   {SouthWest, px - w, belowY},
    };
    // A centred position needs two free quadrants, a corner position one. With only NorthEast
    // taken, above and right both fail, and the label goes centred below.
    for (const auto& rule : rules) {
        if ((taken & rule.free) == 0) {
            x = rule.x;
            y = rule.y;
            return;
        }
    }
}
