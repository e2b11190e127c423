// The new object of TGeoObjectUI: drawn point by point on the chart (command 8201).
#include "src/mob/GeoObjectUI.h"

#include "src/framework/Sprite.h"
#include "src/mob/RubberPoint.h"

bool TGeoObjectUI::StartNewObject(TMapWindow*) {
    return false;
}

bool TGeoObjectUI::IsReadyForPoint() const {
    return false;
}

bool TGeoObjectUI::IsComplete() const {
    return false;
}

bool TGeoObjectUI::BeginAppendPoint() {
    return false;
}

std::unique_ptr<TRubberPoint> TGeoObjectUI::MakeAppendRubber(const GeoPoint&) {
    return nullptr;
}

void TGeoObjectUI::OnAppendPoint() {}

void TGeoObjectUI::FinishNewObject() {}

void TGeoObjectUI::AppendNewPoint() {}

void TGeoObjectUI::RemoveSprite() {}

void TGeoObjectUI::DropNewObject() {}
