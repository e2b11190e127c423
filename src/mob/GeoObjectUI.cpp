/*
 * Ties the commands of a picked or new object to its reference count: the constructor takes a
 * reference that the destructor gives back, and the command hooks pass the drawing of a new object
 * to its append methods.
 */
#include "src/mob/GeoObjectUI.h"

#include "platform/owl/EventEntries.h"
#include "src/framework/Sprite.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoObject.h"
#include "src/mob/RubberPoint.h"

DEFINE_RESPONSE_TABLE1(TGeoObjectUI, TPvUIObj)
EV_COMMAND(CmAppendPoint, OnAppendPoint), EV_COMMAND(CmDelete, OnDelete), END_RESPONSE_TABLE;

TGeoObjectUI::TGeoObjectUI(TGeoObject* object, TMapWindow* window)
    : TGeoEditUI(kMenuId, "Object", object, window) {
    object->AddRef();
}

// EndCommand is called here, while virtual calls still reach this class's EndOwnCommand; from the
// base destructor they would not.
TGeoObjectUI::~TGeoObjectUI() {
    // The dialog and sprite hold the object: they go first.
    EndCommand();
    if (TGeoObject* object = Object())
        object->Release();
}

bool TGeoObjectUI::SetUpCommand(int command) {
    switch (command) {
    case CmAppendPoint:
        return BeginAppendPoint();
    default:
        return true;
    }
}

std::unique_ptr<TRubberPoint> TGeoObjectUI::MakeRubber(const GeoPoint& cursor) {
    return MakeAppendRubber(cursor);
}

void TGeoObjectUI::EndOwnCommand() {
    RemoveSprite();
}

void TGeoObjectUI::Cancelled() {
    DropNewObject();
}

void TGeoObjectUI::OnDelete() {
    if (Ended())
        return;
    if (TGeoDataSet* dataSet = Object()->GetDataSet()) {
        TGeoObject* object = Object();
        Edit([&] { dataSet->RemoveObject(object); });
        RedrawMap();
    }
    End();
}
