// The new object of TGeoObjectUI: drawn point by point on the chart (command 8201).
//
// The object is made on the "default" set and stays out of the set's list until it is complete:
// a point object when its point is placed, any other with Done. Until then this UI object (with
// its dialog and sprite) holds the only references to it, so that a cancelled object, or one
// left when the user turns to something else, goes with them and the set never sees it. Joining
// the set takes a reference of its own for the set's list.
#include "platform/win32/sound/Sound.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/framework/ShowException.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObjDlg.h"
#include "src/mob/GeoObject.h"
#include "src/mob/GeoObjectSprite.h"
#include "src/mob/GeoObjectUI.h"
#include "src/mob/MarinerClasses.h"
#include "src/mob/RubberPoint.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kNewObjectSet = "default";

// Positions of the object, each once.
std::size_t DistinctPoints(const TGeoObject& object) {
    std::vector<GeoPoint> distinct;
    const TGeoPolygone& points = object.Metrics().GetPoints();
    for (const TLGeoPoint* node = points.head(); node; node = TGeoPolygone::next(node))
        if (std::find(distinct.begin(), distinct.end(), node->point) == distinct.end())
            distinct.push_back(node->point);
    return distinct.size();
}

void Refuse() {
    MessageBeep(MB_ICONHAND);
}

} // namespace

bool TGeoObjectUI::StartNewObject(TMapWindow* window) {
    TGeoDatabase* db = g_marinerDb;
    if (window == nullptr || window->Caption == nullptr || db == nullptr)
        return false;
    TGeoDataSet* dataSet = db->GetDataSet(kNewObjectSet);
    if (dataSet == nullptr)
        return false;
    bool started = false;
    TGeoObject* object = TGeoObject::Create(dataSet, -1, MarinerClasses::GeometryNone);
    try {
        auto ui = std::make_unique<TGeoObjectUI>(object, window);
        object->Release(); // the UI object holds it now
        object = nullptr;
        TMapCaption& caption = *window->Caption;
        started = caption.SetActiveUIObj(ui.release(), CmAppendPoint);
        // The first call arms the command; the clicks on the chart then place the points.
        if (started)
            caption.RepeatCommand();
        else
            caption.SetActiveUIObj(nullptr, -1);
    } catch (...) {
        if (object != nullptr)
            object->Release();
        db->ReleaseDataSet(dataSet);
        ShowCaughtException(window->GetHandle(), "Mariner objects", "The new object could not be started");
        return false;
    }
    db->ReleaseDataSet(dataSet);
    return started;
}

bool TGeoObjectUI::IsReadyForPoint() const {
    return Dialog() != nullptr && Dialog()->IsReady();
}

bool TGeoObjectUI::IsComplete() const {
    const TGeoObject* object = Object();
    if (object == nullptr || object->GetClass() < 0)
        return false;
    switch (object->Metrics().GetType()) {
    case MarinerClasses::GeometryPoint:
        return object->Metrics().GetPoints().count() == 1;
    case MarinerClasses::GeometryLine:
        return DistinctPoints(*object) >= 2;
    case MarinerClasses::GeometryArea:
        return DistinctPoints(*object) >= 3;
    default:
        return false;
    }
}

bool TGeoObjectUI::BeginAppendPoint() {
    const GeoPoint start = CursorGeo();
    SetStartPosition(start);
    ShowRubber();
    if (!OpenDialog(&start, false, CmAppendPoint)) {
        RemoveRubber();
        return false;
    }
    auto sprite = std::make_unique<TGeoObjectSprite>(*Window(), Object());
    if (Window()->SpriteStack->Add(sprite.get()) == 0)
        m_sprite = std::move(sprite);
    return true;
}

std::unique_ptr<TRubberPoint> TGeoObjectUI::MakeAppendRubber(const GeoPoint& cursor) {
    return std::make_unique<TRubberPoint>(*Window(), cursor, Object()->Metrics().GetPoints().tail(), nullptr);
}

void TGeoObjectUI::OnAppendPoint() {
    try {
        if (!Proceed())
            return;
        if (Dialog()->GetResult() == TGeoObjDlg::kResultDone)
            FinishNewObject();
        else
            AppendNewPoint();
    } catch (...) {
        ShowCaughtException(Window()->GetHandle(), "Mariner objects", "The object was not changed");
        End();
    }
}

void TGeoObjectUI::FinishNewObject() {
    Dialog()->SetResult(TGeoObjDlg::kResultNone);
    // An object without its class, geometry or points would be stored where nothing draws it
    // and no pick reaches it.
    if (!IsComplete()) {
        Refuse();
        return;
    }
    if (!JoinSet())
        return; // refused and shown: the user may try again
    RedrawMap();
    End();
}

void TGeoObjectUI::AppendNewPoint() {
    if (!IsReadyForPoint()) {
        Dialog()->SetResult(TGeoObjDlg::kResultNone);
        Refuse();
        return;
    }
    // OK without a typed position places nothing.
    const TTakenPosition taken = TakePosition();
    if (taken.kind != TTakenPosition::Position)
        return;
    TGeoObject* object = Object();
    if (!Edit([&] { object->AppendPoint(taken.position); }))
        return;
    RemoveRubber();
    if (m_sprite != nullptr) {
        m_sprite->Flags |= TSprite::kChanged;
        Window()->SpriteStack->UpdateSprite(m_sprite.get());
    }
    if (object->Metrics().GetType() == MarinerClasses::GeometryPoint) {
        Dialog()->Apply();
        if (JoinSet()) {
            RedrawMap();
            End();
        }
        return;
    }
    ShowRubber();
}

bool TGeoObjectUI::JoinSet() {
    TGeoObject* object = Object();
    TGeoDataSet* dataSet = object->GetDataSet();
    if (dataSet == nullptr)
        return true;
    bool joined = false;
    Edit([&] {
        const TGeoPolygone& points = object->Metrics().GetPoints();
        if (object->Metrics().GetType() == MarinerClasses::GeometryArea &&
            points.head()->point != points.tail()->point)
            object->AppendPoint(points.head()->point); // the ring closed
        object->AddRef();                              // for the set's list, which takes it over
        try {
            joined = dataSet->AddObject(object) != nullptr;
        } catch (...) {
            object->Release();
            throw;
        }
        if (!joined)
            object->Release();
    });
    return joined;
}

void TGeoObjectUI::RemoveSprite() {
    if (m_sprite == nullptr)
        return;
    if (Window() != nullptr && Window()->SpriteStack != nullptr)
        Window()->SpriteStack->Remove(m_sprite.get());
    m_sprite.reset();
}

void TGeoObjectUI::DropNewObject() {
    // The drawing comes off the chart; the object, never in its set, goes with the references
    // of this object, its dialog and its sprite.
    RemoveSprite();
}
