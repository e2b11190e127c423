/*
 * Gives a chart object a rank for sorting and a view of its description. The rank is worked out
 * once, at construction, so that comparing needs neither the engine object nor its database.
 */
#include "src/zev/MapUIObject.h"

#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GeoDb.h"
#include "platform/owl/Static.h"
#include "src/zev/ObjectInfoDocument.h"
#include "src/zev/PvRichEdit.h"

std::uint32_t ChartDisplayPriority(const TGdbObject& object) {
    const TGeoDb* database = object.GetDatabase();
    // The cast tells a chart dictionary from other kinds; without one, or without a database, the
    // object's own priority counts.
    const auto* dictionary = database ? dynamic_cast<const TPv50Dictionary*>(&database->GetDictionary()) : nullptr;
    if (dictionary == nullptr)
        return object.GetPriority();
    return dictionary->GetPriority(static_cast<std::uint32_t>(object.GetLabel()));
}

TMapUIObject::TMapUIObject(TGdbObject* object, TMapWindow* window)
    : TPvUIObj(0, "Unknown", nullptr, THandlerChoice::SharedWhenNone), Object(object), MapWindow(window),
      m_priority(object ? ChartDisplayPriority(*object) : 0) {}

TMapUIObject::~TMapUIObject() = default;

void TMapUIObject::CreateInfoWindow(TWindow* parent, const TRect& area) {
    auto* text = new TStatic(parent, -1, "Unknown object", area.left, area.top, area.Width(), area.Height());
    text->Create();
    text->Show(SW_SHOW);
}

TPV50UIObject::TPV50UIObject(TGdbObject* object, TMapWindow* window, EOwnership ownership)
    : TMapUIObject(object, window), OwnsObject(ownership == EOwnership::Owned) {}

TPV50UIObject::~TPV50UIObject() {
    // A borrowed object is left to its owner.
    if (OwnsObject)
        delete Object;
    Object = nullptr;
}

void TPV50UIObject::CreateInfoWindow(TWindow* parent, const TRect& area) {
    if (Object == nullptr)
        return;
    // Kept in a member, so the text outlasts this call; a further call replaces it.
    Rtf = BuildObjectInfoDocument(*Object);
    CreateObjectInfoView(Rtf, parent, area);
}
