/*
 * Finds the chart information object under a box and copies its attributes into the legend as
 * text. FindChartLegend restricts the query to one class and stops at the first object that yields
 * a shape; FillChartLegend then reads the attributes, passing dates through LegendDate.
 */
#include "src/zev/MapPickLegend.h"

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/map/MapObject.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ChartLegend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Keeps a missing attribute apart from an empty text, so that callers can supply a default or
// leave the field unset.
std::optional<std::string> AttributeText(const TGdbObject& object, std::uint32_t code) {
    const TGdbAttribute* attribute = object.GetAttr(code);
    if (attribute == nullptr)
        return std::nullopt;
    return ValueText(*attribute);
}

} // namespace

std::string LegendDate(std::string_view value) {
    // Only length and digits are checked, not the calendar: 12345678 becomes 1234/56/78. The cast
    // is needed because isdigit is undefined for negative char values.
    const bool digits =
        value.size() == 8 && std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!digits)
        return std::string(value);
    std::string date(value.substr(0, 4));
    date += '/';
    date += value.substr(4, 2);
    date += '/';
    date += value.substr(6, 2);
    return date;
}

void FillChartLegend(const TGdbObject& object, double displayScale, ChartLegend& legend) {
    legend[ChartLegend::DepthUnits] = AttributeText(object, 152).value_or("Meters");
    legend[ChartLegend::HeightUnits] = AttributeText(object, 154).value_or("Meters");
    legend[ChartLegend::SoundingDatum] = AttributeText(object, 121);
    legend[ChartLegend::HorizontalDatum] = AttributeText(object, 75);
    if (auto produced = AttributeText(object, 174))
        legend[ChartLegend::ProductionDate] = LegendDate(*produced);
    // Must come after the production date is stored, because the fallback copies that field in its
    // finished form.
    if (auto updated = AttributeText(object, 156))
        legend[ChartLegend::LastUpdate] = LegendDate(*updated);
    else
        legend[ChartLegend::LastUpdate] = legend[ChartLegend::ProductionDate];
    legend[ChartLegend::Source] = AttributeText(object, 108);
    legend[ChartLegend::QualityRating] = AttributeText(object, 175);
    legend[ChartLegend::CompilationScale] = AttributeText(object, 151);
    legend[ChartLegend::DisplayScale] = std::to_string(std::lround(displayScale));
}

bool FindChartLegend(TGeoDb& database, Geo::TMap& map, const GeoRect& box, double queryScale, double displayScale,
                     ChartLegend& legend) {
    // The formula holds a pointer to this array, not a copy, so the array must outlive the query.
    static const std::uint32_t kClasses[] = {kChartInformationClass};
    TChartQueryFormula formula;
    formula.Contents = -1;
    formula.Category = -1;
    formula.Complex = 2;
    formula.Meta = 1;
    formula.Ordered = 1;
    formula.ClassCount = 1;
    formula.Classes = kClasses;
    TGdbQuery query(database);
    if (query.open(box, std::lround(queryScale), &formula) == 0)
        return false;
    Geo::MapObject scratch(Geo::MapObject::Point, -1);
    while (const TGdbObject* object = query.next()) {
        // The label is compared again on each result, and an object whose shape cannot be built in
        // the box is passed over in favour of the next.
        if (object->GetLabel() != kChartInformationClass || object->newMapObject(&map, box, &scratch) == nullptr)
            continue;
        FillChartLegend(*object, displayScale, legend);
        return true;
    }
    return false;
}
