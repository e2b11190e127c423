// Great-circle computations on the WGS 84 ellipsoid: geodesics after C. F. F. Karney, "Algorithms
// for geodesics", J. Geodesy 87 (2013), through GeographicLib, accurate to about 15 nm. Distances
// are nautical miles of 1852 m, courses true in radians. Thread-safe.
#pragma once

#include "engine/geo/GeoPoint.h"

inline constexpr double kMetresPerNm = 1852.0;

// Distance and initial true course [0, 2 pi) of the geodesic from `from` to `to`. Coincident points
// give 0 and 0 (north); for points exactly antipodal the course is the one GeographicLib picks
// (due north or south along a meridian). Either output may be null; reserved must be null. Returns non-zero.
int IPC(const GeoPoint& from, const GeoPoint& to, double* distNm, double* courseRad, void* reserved = nullptr);

// The point reached from `from` along the geodesic with initial true course courseRad after distNm
// nautical miles; any course, negative distances go backwards. The result is rounded to the nearest
// unit, its longitude wrapped. Returns non-zero, or 0 (out untouched) for a null out or a course or
// distance that is not finite.
int DPC(const GeoPoint& from, GeoPoint* out, double courseRad, double distNm, void* reserved = nullptr);
