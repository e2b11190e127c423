/*
 * Passes each call of the leg-check dialog on to the map window it refers to and hands the results
 * back unchanged, with no state of its own.
 */
#include "src/rps/MapLegCheckView.h"

#include "src/zev/MapWindow.h"

HWND TMapLegCheckView::GetMapHandle() const {
    return m_map.GetHandle();
}

int TMapLegCheckView::GetMapLevel() const {
    return m_map.Level;
}

void TMapLegCheckView::SetCentre(const GeoPoint& centre) {
    m_map.SetCentre(centre);
}

void TMapLegCheckView::SetScaleLevel(double scale, int level) {
    m_map.SetScaleLevel(scale, level);
}

int TMapLegCheckView::AddBlinkingSprite(TSprite* sprite) {
    return m_map.AddBlinkingSprite(sprite);
}

int TMapLegCheckView::RemoveBlinkingSprite(TSprite* sprite) {
    return m_map.RemoveBlinkingSprite(sprite);
}

// The map window is itself the sprite owner.
TSpriteOwner& TMapLegCheckView::GetSpriteOwner() {
    return m_map;
}
