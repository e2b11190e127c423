/*
 * Rates a scale against the chart catalogue and turns view changes into indicator messages.
 * PostIndicator is the common gate: it drops the message unless ReportIndicators is above 0, while
 * AtBestLevel is kept up to date regardless. The scale posts compare with ScaleLampIndex, so they
 * must run before the caller moves the lamp.
 */
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ScaleState.h"
#include "src/zev/ShadowPainter.h"

int TMapCaption::GetScaleState(const GeoPoint* point, double scale, int& level) const {
    if (!m_catalog)
        return ScaleState::Normal;
    const GeoPoint at =
        point ? *point : (MapWindow && MapWindow->Painter ? MapWindow->Painter->Centre : GeoPoint{});
    return ::GetScaleState(*m_catalog, at, scale, level);
}

int TMapCaption::LampIndexOfState(int state) {
    return state == ScaleState::Normal ? 1 : (state == ScaleState::UnderScale ? 2 : 3);
}

void TMapCaption::PostIndicator(ECaptionClass captionClass, std::optional<ECaptionKind> kind) {
    if (ReportIndicators > 0)
        ReplaceCaptionMessage(captionClass, kind);
}

void TMapCaption::PostDisplayIndicator() {
    if (MapWindow)
        PostIndicator(ECaptionClass::Display, DisplayKindOf(MapWindow->Contents));
}

void TMapCaption::PostScaleLevelIndicators(const GeoPoint& point, int level, int state) {
    if (LampIndexOfState(state) != ScaleLampIndex)
        PostIndicator(ECaptionClass::Scale, ScaleKindOf(state));
    // Without a catalogue any level counts as best. With best level 5 at the point, a change from
    // level 5 to 3 turns 1 into 0 and posts once; further levels below 5 there post nothing.
    const int atBest = !m_catalog || BestChartLevel(*m_catalog, point) == level ? 1 : 0;
    if (atBest != AtBestLevel) {
        AtBestLevel = atBest;
        PostIndicator(ECaptionClass::ScaleState,
                      atBest ? std::nullopt : std::optional(ECaptionKind::LargerScaleAvailable));
    }
}

void TMapCaption::PostBestScaleIndicators() {
    if (ScaleLampIndex != 1)
        PostIndicator(ECaptionClass::Scale, ECaptionKind::NormalScale);
    if (AtBestLevel == 0)
        PostIndicator(ECaptionClass::ScaleState, std::nullopt);
    AtBestLevel = 1;
}

void TMapCaption::PostFollowIndicator(std::uint32_t modeBefore) {
    if (WorkMode != 0 || !MapWindow)
        return;
    // Only the follow bit is compared, so other Mode changes post nothing.
    const std::uint32_t follows = MapWindow->Mode & MapMode::Follow;
    if (follows != (modeBefore & MapMode::Follow))
        PostIndicator(ECaptionClass::Mode, follows ? ECaptionKind::Following : ECaptionKind::NotFollowing);
}
