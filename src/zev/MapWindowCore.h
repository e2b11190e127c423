// The view state of one map view and the device side of its engine map: scale, centre,
// rotation, chart level and the display words, and the conversions between the map plane
// (north up, device pixels) and the device (origin at the view's centre, y up), turned by the
// view rotation for course-up display. A map window is one; its background painter is a copy
// of the window's, and the window takes the painter's core back with each frame it shows.
//
// The view lock guards the fields. SetRotation and CopyFrom take the lock of the core they
// write (CopyFrom does not lock its source); the conversions take none: the painter holds its
// lock for the whole frame and a window's own core is used on the GUI thread only.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "engine/map/Map.h"
#include "platform/classlib/TCriticalSection.h"
#include "platform/owl/Geometry.h"

#include <cstdint>

class TGeoDb;
class TDC;

class TMapWindowCore : public Geo::TMap::TWin, public TCriticalSection {
public:
    // 2^30: the fixed-point unit of Cos and Sin.
    static constexpr double kTrigUnit = 1073741824.0;

    // No map yet, Options 0, Contents 3; NativeScale is chartDb's scale of the level (the
    // process's chart database when chartDb is null, the scale itself when there is none).
    TMapWindowCore(double scale, const GeoPoint& centre, int level, float rotationRad,
                   const GeoPoint& refPoint, const TGeoDb* chartDb = nullptr);
    // An empty core followed by CopyFrom: the source's map comes with it.
    TMapWindowCore(const TMapWindowCore& source);
    // Every field zero except Cos (2^30) and Level (-1).
    TMapWindowCore();
    ~TMapWindowCore() override = default;
    TMapWindowCore& operator=(const TMapWindowCore&) = delete;

    // Under this core's lock: the source's map moves here, the view fields are copied.
    void CopyFrom(const TMapWindowCore& source);

    void SetRotation(float angle, bool radians) override;
    double GetRotation(bool radians) override;
    bool MapToDevice(const POINT* in, POINT* out, int count) override;
    bool MapRectToDevice(const RECT* in, RECT* out, int count) override;
    bool DeviceToMap(const POINT* in, POINT* out, int count) override;
    bool DeviceRectToMap(const RECT* in, RECT* out, int count) override;
    // The latitude/longitude grid of view ({x1 left, y1 bottom, x2 right, y2 top}, the frame's
    // centre-origin, y-up rectangle) with its frame and distance bar; nothing without a map.
    virtual void DrawGrid(TDC& dc, const TRect& view);

    double Scale = 0;
    GeoPoint Centre{};
    POINT RefPoint{0, 0};
    float Rotation = 0;
    std::int32_t Cos = 1 << 30;
    std::int32_t Sin = 0;
    std::int32_t Level = -1;
    double NativeScale = 0;
    std::uint32_t Options = 0;
    std::uint32_t Contents = 0;

private:
    void CopyViewFrom(const TMapWindowCore& source);
};
