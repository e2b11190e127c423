// TGeoPointUI: one point of a mariner object picked on the chart, popup menu #8090 "GeoPoint":
// "Info" (the object's properties), "Move" (a rubber point joined to the point's neighbours to
// click the new place with, or a position typed in the properties dialog) and "Delete" (left out
// where it would leave too few points: on a point object, an area of fewer than 5 points (a
// closed triangle is the least) and a line of fewer than 3). The object's own TGeoObjectUI is
// chained behind it.
#pragma once

#include "src/mob/GeoEditUI.h"

class TGeoPointUI : public TGeoEditUI {
public:
    static constexpr int kMenuId = 8090;
    static constexpr UINT CmMove = 8002;
    static constexpr UINT CmDelete = 8003;
    static constexpr UINT CmInfo = 8099;

    // The object's reference stays the chained TGeoObjectUI's. Throws kInvalidObject without the
    // object or the point.
    TGeoPointUI(TLGeoPoint* point, TMapWindow* window, TGeoObject* object);

    TLGeoPoint* Point() const { return m_point; }

    std::unique_ptr<TPopupMenu> GetPopupMenu() override;

    void OnMove();
    void OnDelete();
    void OnInfo();

    DECLARE_RESPONSE_TABLE(TGeoPointUI);

protected:
    bool SetUpCommand(int command) override;
    std::unique_ptr<TRubberPoint> MakeRubber(const GeoPoint& cursor) override;

private:
    TLGeoPoint* m_point;
};

// Whether a point of the object may be deleted: not of a point object, an area of fewer than 5
// points or a line of fewer than 3.
bool MayDeletePoint(const TGeoObject& object);
