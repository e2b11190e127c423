// TObjectInfoWindow: the panel of the desktop's object information zone that shows one picked
// chart object. It covers its parent (the zone) inside one fixed frame, and asks the object to
// build its view in the area inside a second frame. A left click shows the next picked object,
// a right click closes the panel and its zone (both through the desktop).
#pragma once

#include "platform/owl/Window.h"

class TPvUIObj;

class TObjectInfoWindow : public TWindow {
public:
    // The object is the desktop's list's; it is read only while the panel is set up.
    TObjectInfoWindow(TPvUIObj* object, TWindow* parent, TModule* module = nullptr);
    ~TObjectInfoWindow() override;

    TPvUIObj* GetUIObject() const { return UIObject; }
    const TRect& GetInfoArea() const { return InfoArea; }
    // The object is about to be deleted: the panel keeps what it shows and never reaches it.
    void ForgetUIObject() { UIObject = nullptr; }

    const char* GetClassName() override;
    void SetupWindow() override;

    void EvLButtonDown(UINT modKeys, const TPoint& point);
    void EvRButtonDown(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TObjectInfoWindow);

private:
    TRect InfoArea;
    TPvUIObj* UIObject;
};
