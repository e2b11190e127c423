/*
 * Shows the readouts of route monitoring in a column of gadgets: range and heading to steer, time
 * to go, cross-track error, a caption and the ETA. UpdateMonitoring has RunMonitoringStep work out
 * the figures from a vessel fix and the voyage plan, then writes them into the gadgets and
 * switches the alarm states. The text gadgets remember their text and repaint only on a change.
 * When the route ends, the command target is told once and later updates do nothing.
 */
#include "src/rps/NavRMWin.h"

#include "platform/win32/windows.h"
#include "src/apilot/AutoPilot.h"
#include "src/framework/MiddleElision.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "src/framework/TimeTexts.h"
#include "src/rps/NavRMWinStep.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WheelOver.h"

#include <cstdio>

namespace {

// Gives every text gadget its extra size, and is the ETA gadget's first text.
constexpr const char* kTimeSample = "00.00.00 00:00";
constexpr unsigned kNormal = 1;
constexpr unsigned kAlarm = 2;

std::string EtaText(const TTime& eta) {
    char text[64] = "";
    FormatEtaText(eta, text, sizeof text);
    return std::string("ETA ") + text;
}

std::string TimeToGoText(std::uint32_t seconds) {
    char text[64] = "";
    const unsigned long value = seconds;
    FormatTimeSpanText(value, text, sizeof text);
    return std::string("TTWOP ") + text;
}

} // namespace

TPvTextGadget::TPvTextGadget(const TFont& font, int id, TBorderStyle borderStyle, std::uint32_t flags,
                             std::span<const HBITMAP> stateBitmaps, unsigned numChars, const char* text)
    : TValueGadget(font, id, borderStyle, flags, stateBitmaps, Left, numChars), m_text(text ? text : "") {
    CalcExtraSize();
}

// The kept tail is compared too, because the same text can be shortened differently with another
// tail.
void TPvTextGadget::SetValue(const std::string& text, std::size_t keptTail) {
    if (text == m_text && keptTail == m_keptTail)
        return;
    m_text = text;
    m_keptTail = keptTail;
    Invalidate();
}

// Shortens the text in the middle until it fits both the width and the buffer. The size test is
// strict because the terminating zero needs a byte of its own.
void TPvTextGadget::FitTexts(TValueTexts& texts, int width) const {
    const std::string shown = ElideMiddle(m_text, m_keptTail, [&](const std::string& text) {
        return text.size() < sizeof texts.First && SampleExtent(text.c_str()).cx <= width;
    });
    std::snprintf(texts.First, sizeof texts.First, "%s", shown.c_str());
}

bool TPvTextGadget::FormatTexts(TValueTexts& texts) const {
    std::snprintf(texts.First, sizeof texts.First, "%s", m_text.c_str());
    return true;
}

// Measures the fixed sample and not the gadget's text, so the size does not depend on the value
// shown. A sample of 100 by 16 pixels with frame metrics of 4 adds 112 by 20.
void TPvTextGadget::CalcExtraSize() {
    const TSize extent = SampleExtent(kTimeSample);
    AddExtraSize(extent.cx + 3 * GetSystemMetrics(SM_CXSIZEFRAME),
                 extent.cy + GetSystemMetrics(SM_CYSIZEFRAME));
}

DEFINE_RESPONSE_TABLE1(TNavRMWin, TPvGadgetWindow)
EV_WM_LBUTTONUP, END_RESPONSE_TABLE;

TNavRMWin::TNavRMWin(TPVControlsZone* zone, TWindow* commandTarget, const TFont& rangeFont,
                     const TFont& textFont, std::span<const HBITMAP> stateBitmaps, int menuId, int spare)
    : TPvGadgetWindow(zone, Vertical, TRect(2, 2, 2, 2), menuId, spare, kNoFrame, TEqualWidth::On),
      m_zone(zone), m_commandTarget(commandTarget) {
    // \xB0 is the degree sign in the Windows Western code page; the space after it also ends the
    // hex escape.
    m_range = new TRangeBearingGadget(RangeId, rangeFont, "DTWOP %3.2f NM", "HTS %5.1f\xB0     ",
                                      TGeoCoordGadget::TLines::Two, TGadget::Recessed);
    m_range->SetHasValue(false); // until the first monitoring step works one out
    m_ttwop = new TPvTextGadget(textFont, TtwopId, TGadget::Recessed, TPvGadget::HasStateBitmaps,
                                stateBitmaps, 26, "");
    m_xte = new TPvTextGadget(textFont, XteId, TGadget::Recessed, TPvGadget::HasStateBitmaps, stateBitmaps,
                              26, "XTE");
    m_caption = new TPvTextGadget(textFont, CaptionId, TGadget::Recessed, 0, {}, 26, "");
    m_eta = new TPvTextGadget(textFont, EtaId, TGadget::Recessed, 0, {}, 26, kTimeSample);
    // The casts give the braced list a single element type, without which the loop would not
    // compile. The order here is the order in the vertical window.
    for (TGadget* gadget :
         {static_cast<TGadget*>(m_range), static_cast<TGadget*>(m_ttwop), static_cast<TGadget*>(m_xte),
          static_cast<TGadget*>(m_caption), static_cast<TGadget*>(m_eta)})
        Insert(*gadget);
    // Without a zone the gadgets are made, but the window is neither created nor placed.
    if (m_zone) {
        Create();
        m_zone->AddControl(this, 0, kZoneOrder);
        RearrangeLayout();
    }
}

TPvTextGadget* TNavRMWin::TextGadget(int id) const {
    switch (id) {
    case TtwopId:
        return m_ttwop;
    case XteId:
        return m_xte;
    case CaptionId:
        return m_caption;
    case EtaId:
        return m_eta;
    default:
        return nullptr;
    }
}

void TNavRMWin::SetupWindow() {
    TPvGadgetWindow::SetupWindow();
    RearrangeLayout();
}

// The base class handles the click first, so the layout is arranged with whatever that changed.
void TNavRMWin::EvLButtonUp(UINT modKeys, const TPoint& point) {
    TPvGadgetWindow::EvLButtonUp(modKeys, point);
    RearrangeLayout();
}

void TNavRMWin::RearrangeLayout() {
    if (m_zone && m_zone->GetLayout())
        m_zone->GetLayout()->Rearrange();
}

// False without an autopilot. The leading :: is needed, as the plain name would find this method
// and not the free function.
bool TNavRMWin::CalcWheelOverPoint(const TVesselFix& fix, TVoyagePlan& plan) {
    return g_autoPilot && ::CalcWheelOverPoint(fix, plan, *g_autoPilot);
}

void TNavRMWin::UpdateMonitoring(const TVesselFix& fix, TVoyagePlan& plan) {
    if (m_finished || !g_autoPilot)
        return;
    const TMonitoringReadout out = RunMonitoringStep(fix, plan, *g_autoPilot);
    m_caption->SetValue(out.caption, out.captionKeptTail);
    // Without a way point only the caption is new; the other readouts keep what the last step gave
    // them.
    if (out.step == TMonitoringReadout::NoWayPoint)
        return;
    // A step that worked out no heading to steer shows none, rather than a course of 0 degrees.
    m_range->SetHasValue(out.rangeUpdated);
    m_range->SetValues(float(out.dtwopNm), float(out.htsDeg));
    m_eta->SetValue(EtaText(out.eta));
    m_ttwop->SetValue(TimeToGoText(out.ttwopS));
    m_ttwop->SetState(out.approaching ? kAlarm : kNormal);
    // At the route's end the distance, ETA and time to go have been updated above, while the
    // cross-track gadget keeps its last value and state.
    if (out.step == TMonitoringReadout::RouteEnd) {
        // The command is posted, so its handler runs after this update has returned.
        if (m_commandTarget && m_commandTarget->GetHandle())
            m_commandTarget->PostMessage(WM_COMMAND, kEndOfVoyageCommand, 0);
        // Set even when there was no target window to tell, so the end is handled once in either
        // case.
        m_finished = true;
        return;
    }
    m_xte->SetState(out.exceeded ? kAlarm : kNormal);
    m_xte->SetValue(CrossTrackText(out.xteNm));
}
