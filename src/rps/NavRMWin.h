// TNavRMWin: the route monitoring window of a running voyage, docked in the desktop's controls
// zone: the distance to the wheel-over point with the heading to steer, the time to it, the
// cross-track error, the route with its next way point and the ETA. Each UpdateMonitoring is one
// monitoring step; at the route's end the window tells its command target (the desktop) with
// command 1032 and shows nothing new from then on.
#pragma once

#include "src/framework/PvGadgetWindow.h"
#include "src/framework/ValueGadgets.h"
#include "src/rps/VoyageInputs.h"

#include <cstddef>
#include <span>
#include <string>

class TPVControlsZone;
class TVoyagePlan;

// A text read-out sized on a date and time, in the state colours when it has state bitmaps.
class TPvTextGadget : public TValueGadget {
public:
    TPvTextGadget(const TFont& font, int id, TBorderStyle borderStyle, std::uint32_t flags,
                  std::span<const HBITMAP> stateBitmaps, unsigned numChars, const char* text);
    // Repaints when the text changes. A text wider than the gadget loses characters from the
    // middle of all but its last `keptTail` characters, marked "...", so that its beginning and
    // that tail stay readable.
    void SetValue(const std::string& text, std::size_t keptTail = 0);
    const std::string& GetValue() const { return m_text; }
    bool FormatTexts(TValueTexts& texts) const override;
    void CalcExtraSize() override;
    void FitTexts(TValueTexts& texts, int width) const override;

private:
    std::string m_text;
    std::size_t m_keptTail = 0;
};

class TNavRMWin : public TPvGadgetWindow {
public:
    enum : int { RangeId = 2, XteId = 3, TtwopId = 4, CaptionId = 5, EtaId = 6 };
    static constexpr int kEndOfVoyageCommand = 1032;
    static constexpr int kZoneOrder = 15;

    // Joins the zone's first list and has the layout arranged. The range gadget takes the first
    // font, the texts the second; the time and cross-track gadgets show the state bitmaps. The
    // command target may be null (nothing is told at the route's end).
    TNavRMWin(TPVControlsZone* zone, TWindow* commandTarget, const TFont& rangeFont, const TFont& textFont,
              std::span<const HBITMAP> stateBitmaps, int menuId = 0, int spare = 0);

    void UpdateMonitoring(const TVesselFix& fix, TVoyagePlan& plan);
    bool CalcWheelOverPoint(const TVesselFix& fix, TVoyagePlan& plan);
    bool IsFinished() const { return m_finished; }

    TRangeBearingGadget* RangeGadget() const { return m_range; }
    TPvTextGadget* TextGadget(int id) const;

    void SetupWindow() override;
    const char* GetClassName() override { return "Route Monitoring window"; }
    void EvLButtonUp(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TNavRMWin);

private:
    void RearrangeLayout();

    TPVControlsZone* m_zone;
    TWindow* m_commandTarget;
    bool m_finished = false;
    TRangeBearingGadget* m_range = nullptr;
    TPvTextGadget* m_ttwop = nullptr;
    TPvTextGadget* m_xte = nullptr;
    TPvTextGadget* m_caption = nullptr;
    TPvTextGadget* m_eta = nullptr;
};
