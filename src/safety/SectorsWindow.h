// TSectorsWindow: the strip of the controls zone that shows where, in the half circle ahead, the
// safety sectors thread found dangers. The upper band shows the danger bearings over the view
// (180 degrees centred on the course while course-up), the lower strip a degree scale with the
// course marker; without an own position the whole window says "NO POSITION".
//
// Bearings are the engine's normalized angles (2^31 = 180 degrees), so the view wraps across
// north and across 180 degrees alike. A bearing maps to the column left + (bearing - from) x
// width / span with unsigned 32-bit differences; whether it is in view is the engine's
// point-in-rectangle test on (bearing, 0) against (from, -1, to, 1), ends included, which ticks,
// sector marks and the course marker all share.
//
// GUI thread only: the desktop copies the thread's cover under the thread's lock.
#pragma once

#include "engine/geo/GeoCover.h"
#include "platform/owl/Window.h"

#include <cstdint>

class TSectorsWindow : public TWindow {
public:
    static constexpr int kSectorMarks = 3;
    // Chart colours of the band. Free bearings take the deep water's colour, which every scheme
    // keeps at the far end of lightness from the danger red (white by day, black at night), so
    // that an eye adapted to the dark tells the two apart without hues.
    static constexpr int kFreeChartColour = 13;
    static constexpr int kDangerChartColour = 2;
    // Degrees between ticks: the first not smaller than what four "H" widths cover.
    static constexpr int kTickSteps[] = {1, 2, 3, 4, 5, 10, 15, 20, 30, 45, 90};

    explicit TSectorsWindow(TWindow* parent);
    ~TSectorsWindow() override;

    void SetCourse(std::int32_t course);
    void SetCourseUp(bool courseUp);
    void SetRange(std::int32_t from, std::int32_t to);
    void SetSector(int index, bool enabled, std::int32_t bearing);
    void SetDangerCover(const GeoCover& cover);
    void SetSectorsValid(bool valid);
    void SetHasPosition(bool hasPosition);

    std::int32_t GetCourse() const { return m_course; }
    std::int32_t GetViewFrom() const { return m_viewFrom; }
    std::int32_t GetViewTo() const { return m_viewTo; }
    bool HasPosition() const { return m_hasPosition; }
    bool SectorsValid() const { return m_sectorsValid; }
    const GeoCover& GetDangerCover() const { return m_dangerCover; }

    // The tick step in degrees for a view span over a client width, with "H" charWidth pixels wide.
    static int TickStep(std::uint32_t span, int width, int charWidth);

    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    void EvSize(UINT sizeType, const TSize& size);
    void EvWindowPosChanging(WINDOWPOS& windowPos);
    void EvRButtonDown(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TSectorsWindow);

private:
    std::uint32_t Span() const {
        return static_cast<std::uint32_t>(m_viewTo) - static_cast<std::uint32_t>(m_viewFrom);
    }
    bool InView(std::int32_t bearing) const;
    int ColumnOf(std::int32_t bearing, int left, int width) const;
    // With course-up: the view keeps its span and is centred on the course.
    void CentreOnCourse(std::int32_t& from, std::int32_t& to) const;
    void DrawBand(HDC dc, const RECT& band, int width) const;
    void DrawScale(HDC dc, const RECT& strip, int width, SIZE charSize) const;

    std::int32_t m_course = 0;
    std::uint32_t m_courseUp = 1;
    std::int32_t m_viewFrom = static_cast<std::int32_t>(0xC0000000u);
    std::int32_t m_viewTo = 0x40000000;
    std::int32_t m_sectorBearings[kSectorMarks] = {};
    std::uint32_t m_sectorEnabled[kSectorMarks] = {};
    bool m_hasPosition = true;
    bool m_sectorsValid = false;
    GeoCover m_dangerCover;
};
