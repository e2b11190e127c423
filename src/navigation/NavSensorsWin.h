// TNavSensorsWin: the desktop's read-out of the own vessel's navigation data, docked in the
// controls zone: position, COG, SOG, heading, log speed and the two components of the position
// correction, one gadget each, stacked vertically. Each gadget shows its state by its state bitmap
// and text colour: 0 no data, 1 valid, 2 lost (also a non-zero correction), 3 dead reckoning.
#pragma once

#include "platform/owl/GdiObject.h"
#include "src/framework/PvGadgetWindow.h"

#include <span>

class TOwnVessel;
class TPVControlsZone;
class TPvGadget;

class TNavSensorsWin : public TPvGadgetWindow {
public:
    static constexpr int kSlotCount = 10;
    static constexpr int kZoneOrder = 10;
    static constexpr int kMenuId = 300;
    enum : unsigned { NoData = 0, Valid = 1, Lost = 2, DeadReckoning = 3 };
    enum : int { PositionSlot, CogSlot, SogSlot, HeadingSlot, LogSlot, DLatSlot, DLonSlot };

    struct TGadgetSettings {
        bool available[kSlotCount] = {};
        bool inserted[kSlotCount] = {};
        unsigned sourceMode[kSlotCount] = {}; // index of "Disabled", "Dead reckoning", "GPS"
        TPvGadget* gadget[kSlotCount] = {};
    };

    // Joins the zone's first list and has the layout arranged when `zone` is given. The gadgets
    // take the application's large and normal fonts (the system font when they are not made) and
    // show the state bitmaps, which must outlive the window.
    TNavSensorsWin(TPVControlsZone* zone, int menuId, int spare, std::span<const HBITMAP> stateBitmaps);

    void UpdateFromOwnVessel(const TOwnVessel& vessel);
    // The state of an inserted gadget, 0 otherwise.
    unsigned GetGadgetState(int slot) const;
    TPvGadget* Gadget(int slot) const {
        return slot >= 0 && slot < kSlotCount ? m_settings.gadget[slot] : nullptr;
    }

    const char* GetClassName() override { return "TNavSensorsWin"; }
    void SetupWindow() override;
    void EvLButtonUp(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TNavSensorsWin);

private:
    void RearrangeLayout();

    TPVControlsZone* m_zone;
    TFont m_largeFont;
    TFont m_normalFont;
    TGadgetSettings m_settings;
};
