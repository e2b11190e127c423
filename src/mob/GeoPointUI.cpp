/*
 * Shows, moves or deletes one picked point of an object. SetUpCommand prepares a command with the
 * dialog, and with a rubber for a move, and the On methods carry it out. The point is held as a
 * bare pointer into the object's own list, so it relies on the chained TGeoObjectUI, which holds
 * the object's reference.
 */
#include "src/mob/GeoPointUI.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"
#include "src/mob/GeoObjectUI.h"
#include "src/mob/MarinerClasses.h"
#include "src/mob/MarinerFailure.h"
#include "src/mob/RubberPoint.h"
#include "src/zev/MapWindow.h"

DEFINE_RESPONSE_TABLE1(TGeoPointUI, TPvUIObj)
EV_COMMAND(CmMove, OnMove), EV_COMMAND(CmDelete, OnDelete), EV_COMMAND(CmInfo, OnInfo), END_RESPONSE_TABLE;

// The count includes the closing point of an area: the triangle A, B, C, A counts 4 and keeps them
// all, while 5 points may drop to 4. A line of 3 may drop to 2, and an object of another type
// keeps at least one.
bool MayDeletePoint(const TGeoObject& object) {
    const std::int32_t count = object.Metrics().GetPoints().count();
    switch (object.Metrics().GetType()) {
    case MarinerClasses::GeometryPoint:
        return false;
    case MarinerClasses::GeometryArea:
        return count >= 5;
    case MarinerClasses::GeometryLine:
        return count >= 3;
    default:
        return count >= 2;
    }
}

TGeoPointUI::TGeoPointUI(TLGeoPoint* point, TMapWindow* window, TGeoObject* object)
    : TGeoEditUI(kMenuId, "GeoPoint", object, window), m_point(point) {
    // The point must be a node of this very object, as moving and removing pass the bare pointer
    // back to it.
    if (point == nullptr || !object->Metrics().HasPoint(point))
        ThrowMarinerText(kInvalidObject);
    Next = std::make_unique<TGeoObjectUI>(object, window);
}

std::unique_ptr<TPopupMenu> TGeoPointUI::GetPopupMenu() {
    std::unique_ptr<TPopupMenu> menu = TPvUIObj::GetPopupMenu();
    if (menu != nullptr && !MayDeletePoint(*Object()))
        menu->DeleteMenu(CmDelete, MF_BYCOMMAND);
    return menu;
}

bool TGeoPointUI::SetUpCommand(int command) {
    switch (command) {
    case CmMove:
        ShowRubber();
        if (!OpenDialog(&m_point->point, true, CmMove)) {
            RemoveRubber();
            return false;
        }
        return true;
    case CmInfo:
        return OpenDialog(&m_point->point, true, CmInfo);
    default:
        return true;
    }
}

std::unique_ptr<TRubberPoint> TGeoPointUI::MakeRubber(const GeoPoint& cursor) {
    const TPointNeighbours neighbours = PointNeighbours(*Object(), *m_point);
    return std::make_unique<TRubberPoint>(*Window(), cursor, neighbours.previous, neighbours.next);
}

void TGeoPointUI::OnMove() {
    TGeoObject* object = Object();
    TLGeoPoint* point = m_point;
    ChangeAtPositionAndEnd([=](const GeoPoint& position) { object->MovePoint(point, position); });
}

void TGeoPointUI::OnDelete() {
    if (Ended())
        return;
    // The menu offers no Delete that would leave too few points; nor does any other way in.
    if (Object()->GetDataSet() != nullptr && MayDeletePoint(*Object())) {
        TGeoObject* object = Object();
        TLGeoPoint* point = m_point;
        // After a removal the pointer names no point of the object, so Point() gives null; a
        // refused edit leaves it as it was.
        if (Edit([&] { object->RemovePoint(point); }))
            m_point = nullptr;
        RedrawMap();
    }
    End();
}

void TGeoPointUI::OnInfo() {
    WaitForDialog();
}
