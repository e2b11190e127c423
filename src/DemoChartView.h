// The chart around the own vessel as the desktop shows it until its map window exists: one chart frame at a
// fixed scale drawn into a memory bitmap through the map painter's frame drawing, blitted to a window, with
// the own vessel's mark and course line drawn over it. The frame is drawn again, centred on the vessel, only
// when the vessel leaves the middle half of the view.
#pragma once

#include "engine/chart/Pv50Db.h"
#include "engine/map/Map.h"
#include "platform/owl/Window.h"
#include "platform/win32/WinTypes.h"
#include "src/zev/MapWindowCore.h"

#include <memory>
#include <optional>

class TOwnVessel;

class TDemoChartView {
public:
    // 1:50,000: the demo chart's approach cell fills the view.
    static constexpr long kScale = 50000;

    // Draws the chart database's objects with its dictionary's presentation.
    explicit TDemoChartView(TPv50Db& db) : m_db(&db) {}
    ~TDemoChartView();
    TDemoChartView(const TDemoChartView&) = delete;
    TDemoChartView& operator=(const TDemoChartView&) = delete;

    // Draws the frame of width x height pixels centred on `centre` when there is none of that
    // size yet or `vessel` lies outside its middle half. False when no map can be made.
    bool Follow(const GeoPoint& vessel, int width, int height);
    // Copies the frame to (0, 0) of dc and draws the vessel with its course (radians from
    // north; below 0 when unknown) over it.
    void Paint(HDC dc, const std::optional<GeoPoint>& vessel, float courseRad) const;
    // The frame's pixel (column, row) of a geographic point; false while there is no frame.
    bool PixelOf(const GeoPoint& p, int& column, int& row) const;

private:
    bool Draw(const GeoPoint& centre, int width, int height);
    void FreeFrame();

    TPv50Db* m_db;
    TMapWindowCore m_core;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HPALETTE m_oldPalette = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// The window the desktop puts in its layout's client zone in place of a map window: the demo
// chart view of the application's chart database, following the own vessel as the navigation
// server reports it. Until the first fix it is centred on the position it was made with.
class TDemoChartWindow : public TWindow {
public:
    TDemoChartWindow(TWindow* parent, const GeoPoint& centre);
    ~TDemoChartWindow() override;

    const char* GetClassName() override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    // The frame drawn so far, for tests; null before the first.
    const TDemoChartView* View() const { return m_chart.get(); }

    LRESULT EvNavigationServerMessage(WPARAM wParam, LPARAM lParam);
    LRESULT EvEraseBackground(WPARAM, LPARAM);

    DECLARE_RESPONSE_TABLE(TDemoChartWindow);

private:
    std::optional<GeoPoint> VesselPosition() const;
    float VesselCourse() const;

    std::unique_ptr<TDemoChartView> m_chart;
    std::unique_ptr<TOwnVessel> m_vessel;
    GeoPoint m_centre;
};
