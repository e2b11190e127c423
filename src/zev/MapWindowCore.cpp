/*
 * Turns points and rectangles between the map plane and the device by fixed-point integer rotation
 * about a reference point, and copies the view state from one core to another. SetRotation turns
 * an angle into the scaled cosine and sine that both point conversions multiply by, so it has to
 * run before a turned view is converted. The rectangle conversions send their corners through the
 * point conversions and box the result.
 */
#include "src/zev/MapWindowCore.h"

#include "engine/chart/Pv50Db.h"
#include "engine/geo/Angles.h"
#include "src/AppGlobals.h"

#include <algorithm>
#include <cmath>

namespace {

// Bits 30 to 61 of a signed 64-bit sum: an arithmetic shift, flooring.
std::int32_t Shift30(std::int64_t value) {
    // Flooring goes toward minus infinity, so -0.5 becomes -1 and not 0.
    return static_cast<std::int32_t>(value >> 30);
}

// a - b in int32, wrapping as the device arithmetic does.
std::int64_t Difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace

TMapWindowCore::TMapWindowCore(double scale, const GeoPoint& centre, int level, float rotationRad,
                               const GeoPoint& refPoint, const TGeoDb* chartDb)
    : Scale(scale), Centre(centre), RefPoint{refPoint.lon, refPoint.lat}, Level(level), Contents(3) {
    const TGeoDb* db = chartDb ? chartDb : static_cast<const TGeoDb*>(g_pv50Db);
    NativeScale = db ? static_cast<double>(db->getScale(level)) : scale;
    // Sets Cos and Sin together with Rotation; the conversions read only those two.
    SetRotation(rotationRad, true);
}

// The new core starts with a lock of its own; the source's lock is not copied.
TMapWindowCore::TMapWindowCore(const TMapWindowCore& source) : Geo::TMap::TWin(), TCriticalSection() {
    CopyFrom(source);
}

TMapWindowCore::TMapWindowCore() = default;

void TMapWindowCore::CopyFrom(const TMapWindowCore& source) {
    TCriticalSection::Lock lock(*this);
    Map = source.Map;
    CopyViewFrom(source);
}

// Takes no lock, so the caller holds it. A view field added to the class must be added here too,
// or copies lose it.
void TMapWindowCore::CopyViewFrom(const TMapWindowCore& source) {
    Scale = source.Scale;
    Centre = source.Centre;
    RefPoint = source.RefPoint;
    Rotation = source.Rotation;
    Cos = source.Cos;
    Sin = source.Sin;
    Level = source.Level;
    NativeScale = source.NativeScale;
    Options = source.Options;
    Contents = source.Contents;
}

void TMapWindowCore::SetRotation(float angle, bool radians) {
    if (!radians)
        angle = static_cast<float>(static_cast<long double>(angle) *
                                   (3.14159265358979323846264338327950288L / 180.0L));
    TCriticalSection::Lock lock(*this);
    Rotation = angle;
    // Angle 0 gives exactly kTrigUnit and 0, the pair that MapToDevice tests for its north-up
    // shortcut.
    Cos = round(std::cos(static_cast<double>(angle)) * kTrigUnit, RoundNearest);
    Sin = round(std::sin(static_cast<double>(angle)) * kTrigUnit, RoundNearest);
}

double TMapWindowCore::GetRotation(bool radians) {
    return radians ? Rotation : Rotation * (180.0 / 3.14159265358979323846);
}

bool TMapWindowCore::MapToDevice(const POINT* in, POINT* out, int count) {
    const std::int64_t c = Cos, s = Sin;
    if (s == 0 && c == static_cast<std::int64_t>(kTrigUnit)) { // north up: the same sums, which leave the differences
        for (int i = 0; i < count; ++i)
            out[i] = {static_cast<LONG>(Difference(in[i].x, RefPoint.x)), static_cast<LONG>(Difference(in[i].y, RefPoint.y))};
        return true;
    }
    for (int i = 0; i < count; ++i) {
        // Both differences are taken before out is written, so in and out may be the same array,
        // as the rectangle conversions need.
        const std::int64_t dx = Difference(in[i].x, RefPoint.x);
        const std::int64_t dy = Difference(in[i].y, RefPoint.y);
        // At 30 degrees an offset of (100, 0) gives (86, 50): 86.6 is floored.
        out[i].x = Shift30(dx * c - dy * s);
        out[i].y = Shift30(dy * c + dx * s);
    }
    return true;
}

bool TMapWindowCore::DeviceToMap(const POINT* in, POINT* out, int count) {
    const std::int64_t c = Cos, s = Sin;
    for (int i = 0; i < count; ++i) {
        const std::int64_t x = in[i].x, y = in[i].y;
        // The opposite turn, with the sine's signs swapped. Flooring can cost a pixel: (86, 50) at
        // 30 degrees comes back as offset (99, 0).
        out[i].x = Shift30(x * c + y * s) + RefPoint.x;
        out[i].y = Shift30(y * c - x * s) + RefPoint.y;
    }
    return true;
}

namespace {

// The bounding box of a rect's four corners taken through a point conversion.
template <typename Convert> void ConvertRects(const RECT* in, RECT* out, int count, Convert convert) {
    for (int i = 0; i < count; ++i) {
        // All four corners are needed, since after a turn any of them can be the outermost.
        POINT corners[4] = {{in[i].left, in[i].top},
                            {in[i].right, in[i].bottom},
                            {in[i].left, in[i].bottom},
                            {in[i].right, in[i].top}};
        convert(corners);
        // The box comes out with left <= right and top <= bottom, even when the input had them
        // reversed.
        RECT box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const POINT& p : corners) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
        out[i] = box;
    }
}

} // namespace

bool TMapWindowCore::MapRectToDevice(const RECT* in, RECT* out, int count) {
    ConvertRects(in, out, count, [this](POINT* corners) { MapToDevice(corners, corners, 4); });
    return true;
}

bool TMapWindowCore::DeviceRectToMap(const RECT* in, RECT* out, int count) {
    ConvertRects(in, out, count, [this](POINT* corners) { DeviceToMap(corners, corners, 4); });
    return true;
}
