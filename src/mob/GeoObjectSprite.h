// TGeoObjectSprite: the mariner object being drawn point by point, shown on the map window's
// sprite stack: the segments between its points and a circle of radius 3 around each, with a
// 2-pixel pen of chart colour 22 in XOR. It draws a copy of the object's points; whoever adds a point marks
// the sprite changed and has the stack update it, which takes the new points. It holds a
// reference to the object for its life.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/Sprite.h"
#include "src/framework/XorFigure.h"

#include <vector>

class TGeoObject;
class TSpriteOwner;

class TGeoObjectSprite : public TSprite {
public:
    static constexpr int kColour = 22;
    static constexpr int kPenWidthPx = 2;
    static constexpr int kCircleRadiusPx = 3;

    // Copies the object's points; a null object draws nothing.
    TGeoObjectSprite(TSpriteOwner& window, TGeoObject* object);
    ~TGeoObjectSprite() override;

    void Draw() override;
    // Drawing again takes the XOR image off.
    void Erase() override { EraseByDrawingAgain(); }
    // When marked changed, copies the object's points again.
    void Update() override;

    const std::vector<GeoPoint>& Points() const { return m_points; }

private:
    void CopyPoints();

    TGeoObject* m_object;
    std::vector<GeoPoint> m_points;
    TXorFigure m_figure;
};
