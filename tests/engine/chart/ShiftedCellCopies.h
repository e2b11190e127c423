// Copies of a chart cell moved across the cell plane under new names, for chart roots of many
// cells made from the few real ones: every object, attribute, point, part and complex link of
// the source, each point shifted by (dx, dy). Header-only; the source must be loaded.
#pragma once

#include "engine/chart/CellData.h"
#include "engine/chart/CellFile.h"

#include <cstdint>
#include <string>

inline TCellData ShiftedCellCopy(const TCellFile& source, const std::string& name, int32_t dx, int32_t dy) {
    TCellData cell;
    cell.Name = name;
    cell.Level = source.Level();
    cell.Kind = source.Kind();
    cell.Scale = source.Scale();
    const TPlaneRect& b = source.Bounds();
    cell.Bounds = {b.xmin + dx, b.ymin + dy, b.xmax + dx, b.ymax + dy};
    cell.Objects.resize(source.ObjectCount());
    TCellAttrRef attrs[CellFormat::kMaxAttributesPerObject];
    for (uint32_t i = 0; i < source.ObjectCount(); ++i) {
        TCellObject& o = cell.Objects[i];
        o.Class = source.Class(i);
        o.Geometry = source.GeometryType(i);
        o.Flags = source.Flags(i);
        o.Priority = source.Priority(i);
        o.Parent = source.Parent(i);
        for (uint32_t c = 0; c < source.ChildCount(i); ++c)
            o.Children.push_back(source.Child(i, c));
        const uint32_t count = source.Attributes(i, attrs, CellFormat::kMaxAttributesPerObject);
        for (uint32_t a = 0; a < count; ++a)
            o.Attrs.push_back({attrs[a].Code, attrs[a].Type,
                               std::string(reinterpret_cast<const char*>(attrs[a].Value), attrs[a].Length)});
        for (uint32_t p = 0; p < source.PartCount(i); ++p)
            o.Parts.push_back(source.PartPointCount(i, p));
        for (uint32_t p = 0; p < source.PointCount(i); ++p) {
            const TPlanePoint point = source.Point(i, p);
            o.Points.push_back({point.x + dx, point.y + dy});
        }
    }
    return cell;
}
