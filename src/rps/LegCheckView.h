// What the leg-check dialog needs of the map window it was opened in: the chart level it shows,
// centring and scaling it on a danger, and blinking the danger's marker on its sprite stack. The
// map window implements it; the dialog reaches it only while the window's handle is a window.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

class TSprite;
class TSpriteOwner;

class TLegCheckView {
public:
    virtual HWND GetMapHandle() const = 0;
    // Chart level 0 to 7.
    virtual int GetMapLevel() const = 0;
    virtual void SetCentre(const GeoPoint& centre) = 0;
    virtual void SetScaleLevel(double scale, int level) = 0;
    // The window's blinking sprites (800 ms shown, 200 ms hidden): 0, or -1 when already there
    // (add) or not there (remove).
    virtual int AddBlinkingSprite(TSprite* sprite) = 0;
    virtual int RemoveBlinkingSprite(TSprite* sprite) = 0;
    virtual TSpriteOwner& GetSpriteOwner() = 0;

    virtual ~TLegCheckView() = default;
};
