// The desktop: the program's full-screen main window. For now it is a bare frame that shows
// the chart around the own vessel at a fixed scale (DemoChartView.h), following the vessel as
// the navigation server reports it, realises the application palette when asked and opens the
// About box for command 999 (Alt+A).
#pragma once

#include "platform/owl/FrameWindow.h"

#include <memory>
#include <optional>

class TDemoChartView;
class TOwnVessel;
struct GeoPoint;

class TECSDesktop : public TFrameWindow {
public:
    TECSDesktop();
    ~TECSDesktop() override;

    const char* GetClassName() override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    // The own vessel's position and course as this window last received them.
    std::optional<GeoPoint> VesselPosition() const;
    float VesselCourse() const; // radians from north; below 0 when unknown

    LRESULT EvNavigationServerMessage(WPARAM wParam, LPARAM lParam);
    LRESULT EvQueryNewPalette(WPARAM, LPARAM);
    LRESULT EvPaletteChanged(WPARAM wParam, LPARAM);
    LRESULT EvEraseBackground(WPARAM, LPARAM);
    void EvClose();
    void CmAbout();

    DECLARE_RESPONSE_TABLE(TECSDesktop);

private:
    // True when realising the palette changed system palette entries.
    bool RealizeApplicationPalette();

    std::unique_ptr<TDemoChartView> m_chart;
    std::unique_ptr<TOwnVessel> m_vessel; // this window's copy of the master record
};
