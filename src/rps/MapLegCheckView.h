// The leg-check dialog's view of a map window (TLegCheckView over TMapWindow).
#pragma once

#include "src/rps/LegCheckView.h"

class TMapWindow;

class TMapLegCheckView final : public TLegCheckView {
public:
    explicit TMapLegCheckView(TMapWindow& map) : m_map(map) {}

    HWND GetMapHandle() const override;
    int GetMapLevel() const override;
    void SetCentre(const GeoPoint& centre) override;
    void SetScaleLevel(double scale, int level) override;
    int AddBlinkingSprite(TSprite* sprite) override;
    int RemoveBlinkingSprite(TSprite* sprite) override;
    TSpriteOwner& GetSpriteOwner() override;

private:
    // Held by reference and not owned, so the map window must still exist whenever a method is
    // called; the dialog tests its window handle before using the view.
    TMapWindow& m_map;
};
