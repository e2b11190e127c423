// The map window's cursor indicators: a small gadget window at the bottom right corner of the
// map that reads out the chart position under the cursor and, on demand, the electronic range
// and bearing line (range, bearing to the cursor, bearing back from it) and up to three fix
// points, each with its range and bearing from the own vessel. Its right-button menu switches
// the line and the fix points on and off.
//
// The indicators decide which readouts exist and make and drop the map window's bands with
// them; the map window feeds the readouts on every mouse move, adopted frame and own-vessel
// update, and fixes a fix point that follows the cursor at its next left click. The window shows
// itself while the cursor is over the map window, and stays shown while a fix point is fixed.
// All of it runs on the GUI thread.
#pragma once

#include "platform/owl/GdiObject.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "src/framework/PvGadgetWindow.h"
#include "src/zev/MapWindow.h"

#include <cstdint>

class TFloatGadget;
class TGeoCoordGadget;
class TRangeBearingGadget;

class TMapWindow::TCursorIndicators : public TPvGadgetWindow {
public:
    // IndicatorFlags.
    static constexpr std::uint32_t kPositionShown = 0x01;
    static constexpr std::uint32_t kBearingToShown = 0x02;
    static constexpr std::uint32_t kBearingFromShown = 0x04;
    static constexpr std::uint32_t kReadouts = 0x07;
    static constexpr std::uint32_t kBearings = kBearingToShown | kBearingFromShown;
    // The line's origin is a chart point; clear: the own vessel.
    static constexpr std::uint32_t kErblAtPoint = 0x08;
    // Fix point n (1 to 3) is fixed: kFirstFixPointFixed << (n - 1).
    static constexpr std::uint32_t kFirstFixPointFixed = 0x10;
    static constexpr std::uint32_t kFixPointsFixed = 0x70;
    // The readout bits set aside while the cursor is away from the map window.
    static constexpr int kSetAsideShift = 16;

    static constexpr const char* kMenuName = "TCURSORINDICATORS";
    static constexpr UINT kErblCommand = 701;
    static constexpr UINT kFirstFixPointCommand = 702; // 702 to 704
    static constexpr int kFixPoints = 3;

    // The range format follows the band of the range: whole miles, tenths, below a tenth.
    static constexpr const char* kRangeMiles = "RNG %7.2fnm";
    static constexpr const char* kRangeTenths = "RNG %7.3fnm";
    static constexpr const char* kRangeHundredths = "RNG %7.4fnm";

    // Made with the position readout only, and created at once as a child of `parent`.
    TCursorIndicators(TWindow* parent, TMapWindow* mapWindow, TModule* module = nullptr);

    // The menu of the resource table.
    static MenuSpec MenuTemplate();
    // The format of a range after `previous` was shown with `current`: it changes only when the
    // range enters another band than the one of the value shown before.
    static const char* NextRangeFormat(double rangeNm, double previousNm, const char* current);

    // Makes the position (0x01), bearing-to (0x02) and bearing-from (0x04) readouts match the
    // bits (others are ignored); the range readout exists exactly with a bearing readout, and
    // the range and bearing line with it.
    void SetIndicators(std::uint32_t bits);
    // Index 0: the cursor readouts for the point, with range and bearings from the origin when
    // one is given. Index 1 to 3: fix point n's readout, the origin being the own vessel.
    void UpdateReadouts(const GeoPoint* point, const GeoPoint* origin, int index);
    // Fix point n (1 to 3) added, following the cursor, or removed with its band and readout.
    // Nothing is added without the own vessel on the chart.
    void ToggleFixPoint(int n);

    bool HasRangeReadout() const { return RangeReadout != nullptr; }
    // The menu with "ERBL" and the fix points marked, and the other fix points greyed while one
    // follows the cursor.
    std::unique_ptr<TPopupMenu> GetPopupMenu() override;
    // Shown while the cursor is over the map window (or one of its children); with a fix point
    // fixed the window stays, and the cursor readouts are set aside while the cursor is away.
    bool IdleAction(long idleCount) override;

    std::uint32_t IndicatorFlags = 0;
    TMapWindow* MapWindow;
    // The readouts (the window's gadgets), null when absent.
    TGeoCoordGadget* PositionReadout = nullptr;
    TFloatGadget* RangeReadout = nullptr;
    TFloatGadget* BearingToReadout = nullptr;
    TFloatGadget* BearingFromReadout = nullptr;
    TRangeBearingGadget* FixPointReadouts[kFixPoints] = {nullptr, nullptr, nullptr};

protected:
    const char* GetClassName() override { return "TMapWindow::TCursorIndicators"; }
    void SetupWindow() override;
    // Sized by the gadget window, then placed at the bottom right corner of the map window.
    void EvWindowPosChanging(WINDOWPOS& windowPos);

private:
    void OnErbl();
    void OnFixPoint(WPARAM command);
    // The gadgets laid out again, the window at its desired size in its corner.
    void Relayout();
    // Deletes the gadget and clears the pointer; nothing for a null one.
    template <class TReadout> void DeleteReadout(TReadout*& readout);
    // The cursor over the map window or one of its children.
    bool CursorOverMapWindow() const;

    TFont m_font;
    // The format the range readout shows its value with.
    const char* m_rangeFormat = kRangeMiles;

    DECLARE_RESPONSE_TABLE(TCursorIndicators);
};
