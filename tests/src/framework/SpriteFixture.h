// Sprites for the sprite engine's tests: a rectangle inverted on the screen (XOR: drawing it
// twice restores every pixel) and a stack drawing on the screen whose device context can be
// refused, with counts of what it obtained and gave back.
#pragma once

#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"
#include "src/framework/Sprite.h"
#include "src/framework/SpriteOwner.h"

#include <cstdint>
#include <vector>

class TestStack : public TSpriteStack {
public:
    ~TestStack() override { ReleaseCanvasDC(); }
    HDC CreateDC() override {
        if (refuse)
            return nullptr;
        ++created;
        return ::GetDC(nullptr);
    }
    void ReleaseDC(HDC dc) override {
        ++released;
        ::ReleaseDC(nullptr, dc);
    }

    bool refuse = false;
    int created = 0;
    int released = 0;
};

// A window whose geographic units are its pixels: a line is one straight part, and the map covers
// the rectangle `map`.
struct PlainOwner : TSpriteOwner {
    bool HasChartMap() const override { return hasMap; }
    bool MapContains(const GeoPoint& p) const override { return map.Contains(TPoint(p.lon, p.lat)); }
    POINT GeoToWindow(const GeoPoint& p) const override { return {p.lon, p.lat}; }
    void ProjectLine(const GeoPoint& from, const GeoPoint& to, std::vector<POINT>& points,
                     std::vector<int>& partSizes) const override {
        points = {GeoToWindow(from), GeoToWindow(to)};
        partSizes = {2};
    }

    bool hasMap = true;
    TRect map{0, 0, 1 << 20, 1 << 20};
};

class InvertedBox : public TSprite {
public:
    explicit InvertedBox(TRect box) : m_drawn(box), m_new(box) {}

    void MoveTo(TRect box) {
        m_new = box;
        Flags |= kChanged;
    }
    const TRect& DrawnBox() const { return m_drawn; }

    void Draw() override {
        HDC dc = BeginDraw();
        if (!dc)
            return;
        ++draws;
        PatBlt(dc, m_drawn.left, m_drawn.top, m_drawn.Width(), m_drawn.Height(), DSTINVERT);
    }
    void Erase() override { EraseByDrawingAgain(); }
    void Update() override {
        if (IsChanged())
            m_drawn = m_new;
        Flags &= ~kChanged;
    }
    bool GetFirstRect(TRect& rect) override {
        rect = TRect(m_drawn.left, m_drawn.top, m_drawn.right - 1, m_drawn.bottom - 1);
        return true;
    }

    int draws = 0;

private:
    TRect m_drawn;
    TRect m_new;
};

inline std::vector<std::uint8_t> ScreenPixels() {
    Surface s = Screen::Instance().GetSurface();
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < s.height; ++y)
        pixels.insert(pixels.end(), s.Row(y), s.Row(y) + s.width);
    return pixels;
}

// A frame of varied indices, so that an inversion shows on every pixel.
inline std::vector<std::uint8_t> PaintFrame() {
    Surface s = Screen::Instance().GetSurface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.Row(y)[x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 251);
    return ScreenPixels();
}

// The screen the drawn flags promise: the frame with every drawn box inverted.
inline std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& frame,
                                          const std::vector<InvertedBox*>& boxes) {
    const int width = Screen::Instance().Width();
    std::vector<std::uint8_t> pixels = frame;
    for (const InvertedBox* box : boxes) {
        if (!box->IsDrawn())
            continue;
        const TRect& r = box->DrawnBox();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels[y * width + x] = static_cast<std::uint8_t>(~pixels[y * width + x]);
    }
    return pixels;
}
