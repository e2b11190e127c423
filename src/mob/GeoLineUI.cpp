/*
 * Handles the commands on one picked segment, adding a point to it or showing its object's
 * properties. SetUpCommand prepares the rubber and the dialog, and the handlers leave the steps of
 * the protocol to the base class. The segment is held as a pointer to its first element, and its
 * end is looked up from there when needed.
 */
#include "src/mob/GeoLineUI.h"

#include "platform/owl/EventEntries.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"
#include "src/mob/GeoObjectUI.h"
#include "src/mob/MarinerFailure.h"
#include "src/mob/RubberPoint.h"
#include "src/zev/MapWindow.h"

DEFINE_RESPONSE_TABLE1(TGeoLineUI, TPvUIObj)
EV_COMMAND(CmInsert, OnInsert), EV_COMMAND(CmInfo, OnInfo), END_RESPONSE_TABLE;

TGeoLineUI::TGeoLineUI(TLGeoPoint* start, TMapWindow* window, TGeoObject* object)
    : TGeoEditUI(kMenuId, "GeoLine", object, window), m_start(start) {
    // The base constructor has already refused a null object, so it can be used here. The last
    // point of the list begins no segment and is refused too.
    if (start == nullptr || !object->Metrics().HasPoint(start) || TGeoPolygone::next(start) == nullptr)
        ThrowMarinerText(kInvalidObject);
    Next = std::make_unique<TGeoObjectUI>(object, window);
}

bool TGeoLineUI::SetUpCommand(int command) {
    switch (command) {
    case CmInsert:
        SetStartPosition(CursorGeo());
        ShowRubber();
        // The rubber is already on the map by now, so a dialog that fails to open has to take it
        // off again.
        if (!OpenDialog(&*StartPosition(), true, CmInsert)) {
            RemoveRubber();
            return false;
        }
        return true;
    case CmInfo:
        return OpenDialog(&m_start->point, true, CmInfo);
    default:
        return true;
    }
}

std::unique_ptr<TRubberPoint> TGeoLineUI::MakeRubber(const GeoPoint& cursor) {
    return std::make_unique<TRubberPoint>(*Window(), cursor, m_start, TGeoPolygone::next(m_start));
}

void TGeoLineUI::OnInsert() {
    TGeoObject* object = Object();
    TLGeoPoint* start = m_start;
    ChangeAtPositionAndEnd([=](const GeoPoint& position) { object->InsertPoint(position, start); });
}

void TGeoLineUI::OnInfo() {
    WaitForDialog();
}
