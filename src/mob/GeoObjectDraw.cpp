// Drawing of a mariner object: its points made into the device geometry of the frame and
// handed to its class's routine.
#include "engine/core/Locker.h"
#include "engine/map/MapObject.h"
#include "engine/pres/MapContext.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"
#include "src/mob/GeoPresentation.h"
#include "src/mob/MarinerClasses.h"

namespace {

// Serialises the building and drawing of mariner geometry across the painters and the GUI
// thread; made on first use, it lasts until the program ends.
TOS::TLocker& DrawLock() {
    static TOS::TLocker lock;
    return lock;
}

} // namespace

void TGeoObject::Draw(TMapContext& context) {
    const std::int32_t type = MarinerClasses::EngineGeometry(m_metrics->GetType());
    if (type == Geo::MapObject::None || !m_owner || !context.getMap())
        return;
    TGeoDatabase* database = m_owner->GetDatabase();
    TGeoPresentation* presentation = database ? database->GetPresentation() : nullptr;
    const TGeoDrawRoutine routine = presentation ? presentation->GetDrawRoutine(m_class) : nullptr;
    if (!routine)
        return;
    const TOS::TLocker::TGuard guard(DrawLock());
    Geo::MapObject geometry(*context.getMap(), context.getArea(), m_metrics->GetPoints(), type);
    if (geometry.type() == Geo::MapObject::None)
        return;
    routine(&context, this, &geometry);
}

bool TGeoObject::IsInScaleRange(const TMapContext& context) const {
    const auto scale = static_cast<std::uint32_t>(context.scale());
    const std::int32_t minimum = ScaleLimit(TGeoAttribute::CodeScaleMinimum);
    const std::int32_t maximum = ScaleLimit(TGeoAttribute::CodeScaleMaximum);
    if (minimum > 0 && scale > static_cast<std::uint32_t>(minimum))
        return false;
    if (maximum > 0 && scale < static_cast<std::uint32_t>(maximum))
        return false;
    return true;
}
