// TGeoLineUI: one segment of a mariner object picked on the chart, popup menu #8190 "GeoLine":
// "Info" (the object's properties) and "Insert" (a rubber point joined to the segment's ends to
// click the new point's place with, or a position typed in the properties dialog). The object's
// own TGeoObjectUI is chained behind it.
#pragma once

#include "src/mob/GeoEditUI.h"

class TGeoLineUI : public TGeoEditUI {
public:
    static constexpr int kMenuId = 8190;
    static constexpr UINT CmInsert = 8101;
    static constexpr UINT CmInfo = 8199;

    // start: the element where the segment begins (it ends at the following one). The object's
    // reference stays the chained TGeoObjectUI's. Throws kInvalidObject without the object or
    // the element.
    TGeoLineUI(TLGeoPoint* start, TMapWindow* window, TGeoObject* object);

    TLGeoPoint* SegmentStart() const { return m_start; }

    void OnInsert();
    void OnInfo();

    DECLARE_RESPONSE_TABLE(TGeoLineUI);

protected:
    bool SetUpCommand(int command) override;
    std::unique_ptr<TRubberPoint> MakeRubber(const GeoPoint& cursor) override;

private:
    TLGeoPoint* m_start;
};
