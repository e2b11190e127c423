// A line or ring in the chart cells' Mercator plane (see TMap::MercatorAffine) as it lies in a cell
// file: points of two 32-bit integers, x then y, packed with no alignment, read where they lie.
// A cell keeps the bounds of its points in runs of a fixed length; a path that carries them lets
// a build pass over the runs that lie wholly off the view without reading their points.
#pragma once

#include <cstdint>
#include <cstring>

namespace Geo {

struct MercatorUnitPoint {
    std::int32_t x;
    std::int32_t y;
};

// The least and greatest x and y of a run of points; xmin > xmax when unknown (a run that
// straddles the 180-degree meridian, whose bounds in raw units say nothing).
struct MercatorUnitBox {
    std::int32_t xmin, ymin, xmax, ymax;
};

struct MercatorPath {
    static constexpr std::size_t kPointSize = 8;

    const unsigned char* points = nullptr; // count points of kPointSize bytes
    int count = 0;
    // Optional: runs[j] bounds path points [j * runLength - phase, (j + 1) * runLength - phase)
    // (and may bound points of neighbouring paths too, outside [0, count)).
    const MercatorUnitBox* runs = nullptr;
    int runLength = 0;
    int phase = 0;

    // Points [first, first + n) of this path, with their runs.
    MercatorPath subPath(int first, int n) const {
        MercatorPath part = *this;
        part.points += static_cast<std::size_t>(first) * kPointSize;
        part.count = n;
        if (runs) {
            const int offset = phase + first;
            part.runs = runs + offset / runLength;
            part.phase = offset % runLength;
        }
        return part;
    }

    MercatorUnitPoint at(int i) const {
        std::int32_t xy[2];
        std::memcpy(xy, points + static_cast<std::size_t>(i) * kPointSize, sizeof xy);
        return {xy[0], xy[1]};
    }
};

} // namespace Geo
