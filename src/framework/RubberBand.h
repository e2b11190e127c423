// Rubber objects: the sprites that follow the cursor while the user places or moves something.
// TRubberBand is the measuring band between a fixed end B (its origin) and the end A that follows
// the cursor: any combination of a line, an extended bearing line, a range ring around B, a small
// circle at A and a text label on the line, drawn in XOR on the stack's device context.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/Sprite.h"

#include <memory>
#include <vector>

class TSpriteOwner;

class TRubberObject : public TSprite {
public:
    // start: both points, or (0, 0) when null.
    TRubberObject(TSpriteOwner& owner, const GeoPoint* start);

    void SetPoint(const GeoPoint& point) {
        m_newPoint = point;
        Flags |= kChanged;
    }
    const GeoPoint& NewPoint() const { return m_newPoint; }
    const GeoPoint& DrawnPoint() const { return m_drawnPoint; }

    void Draw() override {}
    void Erase() override { EraseByDrawingAgain(); }
    void Update() override;

protected:
    TSpriteOwner& m_owner;
    GeoPoint m_drawnPoint;
    GeoPoint m_newPoint;
};

// The radii of a ring through a point dx, dy pixels from its centre that is circular on the
// glass: the distance in millimetres over each axis's millimetres per pixel, rounded. Without
// millimetres per pixel (a screen not measured) the pixels count as square.
SIZE RingRadii(int dx, int dy, double xMmPerPixel, double yMmPerPixel);

class TRubberBand : public TRubberObject {
public:
    static constexpr int kLine = 0x01;
    static constexpr int kBearingLine = 0x02;
    static constexpr int kRangeRing = 0x04;
    static constexpr int kCircle = 0x08;
    static constexpr int kLabel = 0x10;
    static constexpr int kCircleRadiusPx = 12;
    static constexpr int kLabelGapPx = 2;

    // a: the end following the cursor; b: the origin.
    TRubberBand(TSpriteOwner& owner, const GeoPoint& a, const GeoPoint& b, int options);

    void SetOrigin(const GeoPoint& b) {
        m_newB = b;
        Flags |= kChanged;
    }
    void SetOptions(int options) {
        m_newOptions = options;
        Flags |= kChanged;
    }
    // A non-empty text becomes the new label; null or empty deletes it.
    void SetLabel(const char* text);
    int Options() const { return m_drawnOptions; }
    int NewOptions() const { return m_newOptions; }
    const GeoPoint& Origin() const { return m_newB; }
    const char* Label() const { return m_drawnLabel.get(); }

    void Update() override;
    void Draw() override;

private:
    // Draws the line from A to B, leaving a gap around the label when one is drawn.
    void DrawLine(HDC dc, const SIZE* label, COLORREF colour);
    // The label's pixels into m_labelBits (rows of 16-bit words, 1 = white) and its size; false
    // when no bitmap can be made.
    bool RenderLabel(HDC dc, SIZE& size);
    // Inverts the label's white pixels with the colour, its top left corner at topLeft (logical).
    void DrawLabel(HDC dc, POINT topLeft, SIZE size, COLORREF colour);

    GeoPoint m_drawnB;
    GeoPoint m_newB;
    int m_drawnOptions;
    int m_newOptions;
    std::unique_ptr<char[]> m_drawnLabel;
    std::unique_ptr<char[]> m_newLabel;
    // Scratch of the line's projection, reused from draw to draw.
    std::vector<POINT> m_linePoints;
    std::vector<int> m_linePartSizes;
    std::vector<std::uint8_t> m_labelBits;
};
