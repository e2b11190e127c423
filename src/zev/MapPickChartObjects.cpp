/*
 * Turns a box on the chart into entries of the desktop's picked list. PickChartObjects clears the
 * old pick, has CollectChartObjects run the query and fill the list, and opens the information
 * panel only if something was inserted.
 */
#include "src/zev/MapPickChartObjects.h"

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/map/MapObject.h"
#include "src/ECSDesktop.h"
#include "src/zev/MapUIObjectList.h"
#include "src/zev/MapWindow.h"

#include <cmath>
#include <memory>

namespace {

// Whether the object has a shape of its own, or else its first part has one, within the box.
bool HasShapeIn(const TGdbObject& object, Geo::TMap& map, const GeoRect& box, Geo::MapObject& scratch) {
    const Geo::MapObject* built = object.newMapObject(&map, box, &scratch);
    bool shaped = built != nullptr;
    // A result of type None means the object has no shape of its own, so its first child is tried.
    // A null result ends the test without looking at children.
    if (shaped && built->type() == Geo::MapObject::None) {
        const TGdbObject* part = object.FirstChild();
        built = part ? part->newMapObject(&map, box, &scratch) : nullptr;
        shaped = built != nullptr && built->type() != Geo::MapObject::None;
    }
    // The caller reuses one scratch object for the whole query, so it is emptied after each test.
    scratch.clear();
    return shaped;
}

} // namespace

std::size_t CollectChartObjects(TGeoDb& database, Geo::TMap& map, TMapWindow* window, const GeoRect& box,
                                double scale, const TChartQueryFormula& formula, TMapUIObjectList& list) {
    TGdbQuery query(database);
    if (query.open(box, std::lround(scale), &formula) == 0)
        return 0;
    Geo::MapObject scratch(Geo::MapObject::Point, -1);
    std::size_t inserted = 0;
    while (const TGdbObject* object = query.next()) {
        if (object->HasParent() || !HasShapeIn(*object, map, box, scratch))
            continue;
        list.Insert(std::make_unique<TPV50UIObject>(object->clone(), window, TPV50UIObject::EOwnership::Owned));
        ++inserted;
    }
    return inserted;
}

void PickChartObjects(TMapWindow& window, const GeoRect& box, double scale, const TChartQueryFormula& formula) {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (desktop == nullptr)
        return;
    // Flushed before the chart and map are checked, so a pick that cannot run still removes the
    // previous result.
    desktop->FlushPickedObjects();
    if (window.ChartDb() == nullptr || !window.Map)
        return;
    if (CollectChartObjects(*window.ChartDb(), *window.Map, &window, box, scale, formula,
                            desktop->GetPickedObjects()) != 0)
        desktop->ShowObjectInfo();
}
