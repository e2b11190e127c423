// A map's device side for tests and benchmarks: the view transform of a map window (fixed-point
// rotation with 2^30 scaling and 64-bit intermediates, a reference point shown at the device origin,
// y up on both sides), without a window.
#pragma once

#include "engine/geo/Angles.h"
#include "engine/map/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// m_cos and m_sin are the one matrix that both directions use, so SetRotation must set the two
// together with m_rotation.
class TRotatingWin : public Geo::TMap::TWin {
public:
    explicit TRotatingWin(float rotationRad = 0.0f, POINT refPoint = {0, 0}) : m_refPoint(refPoint) {
        SetRotation(rotationRad, true);
    }

    void SetRotation(float angle, bool radians) override {
        if (!radians)
            angle = static_cast<float>(angle * (3.14159265358979323846264338327950288L / 180.0L));
        m_rotation = angle;
        // 1073741824 is 2^30, so a cosine of 1 becomes exactly 2^30 and still fits the signed
        // 32-bit member.
        m_cos = round(std::cos(angle) * 1073741824.0, RoundNearest);
        m_sin = round(std::sin(angle) * 1073741824.0, RoundNearest);
    }
    double GetRotation(bool radians) override { return radians ? m_rotation : m_rotation * 180.0 / kPi; }

    // Each point is read into locals before its result is stored, so in and out may be the same
    // array; convertRects relies on this.
    bool MapToDevice(const POINT* in, POINT* out, int count) override {
        const std::int64_t c = m_cos, s = m_sin;
        const LONG refX = m_refPoint.x, refY = m_refPoint.y;
        for (int i = 0; i < count; ++i) {
            const std::int64_t dx = in[i].x - refX, dy = in[i].y - refY;
            // The shift rounds down and not towards zero: at 30 degrees dx = 100, dy = 0 gives
            // 86.6 and so 86, while dx = -100 gives -87.
            out[i].x = static_cast<LONG>((dx * c - dy * s) >> 30);
            out[i].y = static_cast<LONG>((dy * c + dx * s) >> 30);
        }
        return true;
    }
    bool DeviceToMap(const POINT* in, POINT* out, int count) override {
        const std::int64_t c = m_cos, s = m_sin;
        for (int i = 0; i < count; ++i) {
            const std::int64_t x = in[i].x, y = in[i].y;
            // The inverse of a rotation swaps the sign of the sine terms. The reference point is
            // added after the shift, as it is not scaled by 2^30.
            out[i].x = static_cast<LONG>((x * c + y * s) >> 30) + m_refPoint.x;
            out[i].y = static_cast<LONG>((y * c - x * s) >> 30) + m_refPoint.y;
        }
        return true;
    }
    bool MapRectToDevice(const RECT* in, RECT* out, int count) override {
        return convertRects(in, out, count, &TRotatingWin::MapToDevice);
    }
    bool DeviceRectToMap(const RECT* in, RECT* out, int count) override {
        return convertRects(in, out, count, &TRotatingWin::DeviceToMap);
    }

    std::int32_t cosFixed() const { return m_cos; }
    std::int32_t sinFixed() const { return m_sin; }

private:
    using PointConversion = bool (TRotatingWin::*)(const POINT*, POINT*, int);
    // Gives the upright box around each turned rectangle. Two opposite corners are not enough:
    // (0,0)-(100,100) turned by 45 degrees about the origin puts those two near x = 0, but the
    // other two at about -71 and 70.
    bool convertRects(const RECT* in, RECT* out, int count, PointConversion convert) {
        for (int i = 0; i < count; ++i) {
            POINT corners[4] = {{in[i].left, in[i].top}, {in[i].right, in[i].bottom}, {in[i].left, in[i].bottom},
                                {in[i].right, in[i].top}};
            (this->*convert)(corners, corners, 4);
            RECT box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
            for (const POINT& p : corners) {
                box.left = std::min(box.left, p.x);
                box.top = std::min(box.top, p.y);
                box.right = std::max(box.right, p.x);
                box.bottom = std::max(box.bottom, p.y);
            }
            out[i] = box;
        }
        return true;
    }

    POINT m_refPoint;
    float m_rotation = 0.0f;
    std::int32_t m_cos = 1073741824;
    std::int32_t m_sin = 0;
};
