/*
 * Builds a column of gadgets and fills them from an own-vessel record. UpdateFromOwnVessel derives
 * a state for each item from the record's flags, hands it to the gadget and passes a value of zero
 * when nothing is to be shown. The two correction gadgets take their value from TOwnVessel's
 * position correction instead of the record. The slot number ties these parts together: it indexes
 * the settings arrays and decides which gadget class a pointer is cast to.
 */
#include "src/navigation/NavSensorsWin.h"

#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "src/framework/ValueGadgets.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/OwnVessel.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Minutes of arc per angle unit: 10800 / 2^31.
constexpr double kMinutesPerUnit = 5.029142e-06;

// A null font is replaced by the stock system font, which need not be deleted.
HFONT FontOrSystem(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The state of an item of the own-vessel record: lost, valid, carried by keep-on-moving (shown
// as reckoned, never as a sensor's value) or no data.
unsigned ItemState(const TOwnVessel& r, DWORD bit) {
    // The lost flag is tested first, so an item with both flags set counts as lost. The carried
    // mask matters only for an item that is given.
    if (r.flags & (bit << OV_LOST_SHIFT))
        return TNavSensorsWin::Lost;
    if (!(r.flags & bit))
        return TNavSensorsWin::NoData;
    return (r.carried & bit) ? TNavSensorsWin::DeadReckoning : TNavSensorsWin::Valid;
}

bool Shows(unsigned state) {
    return state == TNavSensorsWin::Valid || state == TNavSensorsWin::DeadReckoning;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TNavSensorsWin, TPvGadgetWindow)
EV_WM_LBUTTONUP, END_RESPONSE_TABLE;

TNavSensorsWin::TNavSensorsWin(TPVControlsZone* zone, int menuId, int spare,
                               std::span<const HBITMAP> stateBitmaps)
    : TPvGadgetWindow(zone, Vertical, TRect(2, 2, 2, 2), menuId, spare, kNoFrame, TEqualWidth::On),
      m_zone(zone), m_largeFont(FontOrSystem(GetLargeFont())), m_normalFont(FontOrSystem(GetNormalFont())) {
    const auto border = TGadget::Recessed;
    const std::uint32_t flags = TPvGadget::HasStateBitmaps;
    auto* position = new TGeoCoordGadget(1, m_largeFont, TGeoCoordGadget::TCoordForm::Minutes,
                                         TGeoCoordGadget::TLines::Two, border, flags, stateBitmaps);
    position->SetDecimals(3);
    // The order must be that of the slot enumeration, because UpdateFromOwnVessel casts each
    // pointer by slot without a check. The first constructor argument does not follow it: COG has
    // 3 and SOG has 2.
    TPvGadget* gadgets[] = {
        position,
        new TCourseGadget(3, m_largeFont, "COG %5.1f", border, flags, stateBitmaps),
        new TSpeedGadget(2, m_largeFont, "SOG %4.1f kn", border, flags, stateBitmaps),
        new TCourseGadget(4, m_largeFont, "HDG %5.1f", border, flags, stateBitmaps),
        new TSpeedGadget(5, m_largeFont, "Log %4.1f kn", border, flags, stateBitmaps),
        new TFloatGadget(6, m_normalFont, "DLAT %4.2f'", 0.0f, border, flags, stateBitmaps),
        new TFloatGadget(7, m_normalFont, "DLON %4.2f'", 0.0f, border, flags, stateBitmaps),
    };
    // Seven of the ten slots are filled; the rest keep false and null, which GetGadgetState
    // answers with 0.
    for (int slot = 0; slot < static_cast<int>(std::size(gadgets)); ++slot) {
        m_settings.available[slot] = m_settings.inserted[slot] = true;
        m_settings.sourceMode[slot] = 2; // "GPS"
        m_settings.gadget[slot] = gadgets[slot];
        Insert(*gadgets[slot]);
    }
    // Without a zone the window is not created here, yet the gadgets are made and inserted.
    if (m_zone) {
        Create();
        m_zone->AddControl(this, 0, kZoneOrder);
        RearrangeLayout();
    }
}

unsigned TNavSensorsWin::GetGadgetState(int slot) const {
    if (slot < 0 || slot >= kSlotCount || !m_settings.inserted[slot] || !m_settings.gadget[slot])
        return 0;
    return m_settings.gadget[slot]->GetState();
}

void TNavSensorsWin::SetupWindow() {
    TPvGadgetWindow::SetupWindow();
    // The zeros are ignored because of the two flags; only the stacking order changes.
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TNavSensorsWin::EvLButtonUp(UINT modKeys, const TPoint& point) {
    TPvGadgetWindow::EvLButtonUp(modKeys, point);
    RearrangeLayout();
}

void TNavSensorsWin::RearrangeLayout() {
    if (m_zone && m_zone->GetLayout())
        m_zone->GetLayout()->Rearrange();
}

void TNavSensorsWin::UpdateFromOwnVessel(const TOwnVessel& r) {
    const NVS::TNaviSource* primary = NVS::PrimaryAid();
    const bool deadReckoning = primary && primary->id.code == NVS::TALKER_DRK;
    // With DRK as primary, an item that would show as valid becomes dead reckoning; lost and no
    // data stay as they are. Heading and log speed pass false and so keep the state of their own
    // flags.
    auto state = [&](DWORD bit, bool byDeadReckoning) {
        const unsigned s = ItemState(r, bit);
        return byDeadReckoning && deadReckoning && Shows(s) ? unsigned(DeadReckoning) : s;
    };
    auto gadget = [&](int slot) -> TPvGadget* {
        return m_settings.available[slot] ? m_settings.gadget[slot] : nullptr;
    };

    if (auto* g = static_cast<TGeoCoordGadget*>(gadget(PositionSlot))) {
        const unsigned s = state(OV_POSITION, true);
        g->SetState(s);
        g->SetHasValue(Shows(s));
        g->SetPosition(Shows(s) ? r.position.value : GeoPoint{0, 0});
    }
    if (auto* g = static_cast<TCourseGadget*>(gadget(CogSlot))) {
        const unsigned s = state(OV_COURSE, true);
        double cog = Shows(s) ? r.course.value : 0.0;
        // Brings a negative course into the positive circle: -90 degrees becomes 270.
        if (cog < 0)
            cog += kTwoPi;
        g->SetState(s);
        g->SetHasValue(Shows(s));
        g->SetCourse(cog, TCourseGadget::TAngleUnit::Radians);
    }
    if (auto* g = static_cast<TSpeedGadget*>(gadget(SogSlot))) {
        const unsigned s = state(OV_SPEED, true);
        g->SetState(s);
        g->SetHasValue(Shows(s));
        g->SetSpeed(Shows(s) ? r.speed.value : 0.0f);
    }
    if (auto* g = static_cast<TCourseGadget*>(gadget(HeadingSlot))) {
        const unsigned s = state(OV_HEADING, false);
        g->SetState(s);
        g->SetHasValue(Shows(s));
        g->SetCourse(Shows(s) ? r.heading.value : 0.0, TCourseGadget::TAngleUnit::Radians);
    }
    if (auto* g = static_cast<TSpeedGadget*>(gadget(LogSlot))) {
        const unsigned s = state(OV_LOGSPEED, false);
        g->SetState(s);
        g->SetHasValue(Shows(s));
        g->SetSpeed(Shows(s) ? r.logSpeed.value : 0.0f);
    }
    const NVS::TGeoDelta correction = TOwnVessel::GetPositionCorrection();
    const std::int32_t differences[2] = {correction.dlat, correction.dlon};
    for (int slot : {DLatSlot, DLonSlot}) {
        auto* g = static_cast<TFloatGadget*>(gadget(slot));
        if (!g)
            continue;
        // Maps DLatSlot to index 0 and DLonSlot to 1. A difference of 198848 units is about 1.00
        // minute.
        const std::int32_t units = differences[slot - DLatSlot];
        g->SetState(units == 0 ? NoData : Lost);
        g->SetValue(static_cast<float>(units * kMinutesPerUnit));
    }
}
