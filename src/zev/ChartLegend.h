// ChartLegend: the reference data of the chart at a point, as the legend pick reads them from
// the chart's meta object and the map window's display, completed by the desktop with its
// safety contour and depth. A field without a value stays empty (the legend dialog then keeps
// its own template text).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

struct ChartLegend {
    enum EField : std::size_t {
        DepthUnits,
        HeightUnits,
        SoundingDatum,
        HorizontalDatum,
        ProductionDate,
        LastUpdate,
        Source,
        QualityRating,
        CompilationScale,
        DisplayScale,
        Projection,
        SafetyContour,
        SafetyDepth,
        kFields
    };

    std::array<std::optional<std::string>, kFields> Fields;

    std::optional<std::string>& operator[](EField field) { return Fields[field]; }
    const std::optional<std::string>& operator[](EField field) const { return Fields[field]; }
};
