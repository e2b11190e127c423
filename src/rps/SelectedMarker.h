// TSelectedMarker: the blinking circle that marks the danger the leg-check dialog shows: 12 pixels
// in radius around its position, a pen 2 pixels wide in chart colour 22, drawn in XOR on the map
// window's sprite stack.
#pragma once

#include "src/framework/RubberBand.h"

class TSelectedMarker : public TRubberObject {
public:
    static constexpr int kRadiusPx = 12;
    static constexpr int kPenWidthPx = 2;
    static constexpr int kChartColour = 22;

    TSelectedMarker(TSpriteOwner& owner, const GeoPoint& position) : TRubberObject(owner, &position) {}

    void Draw() override;
};
