// TVessel: the own vessel on one map window, a sprite drawn in XOR over the chart frame. Its
// second base is its live copy of the own-vessel record, refreshed from the master by
// UpdateFromOwnVessel, which also samples the past track (a second sprite the vessel owns) and
// works out the symbol's device geometry for the window's current view.
//
// What is on the screen is described by the drawn geometry and the snapshot (the record the image
// was drawn from): Erase draws exactly that once more, and only then does Update take over the new
// geometry and the live copy. The image: three circles or the true-scale outline, the course line
// with its marks and speed arrow, the heading line, the ARPA circles (range ring with bearing marks,
// rings 2 and 3, radar sectors) and the secondary aid's position.
//
// GUI thread only.
#pragma once

#include "platform/win32/WinTypes.h"
#include "src/framework/PvUIObj.h"
#include "src/framework/Sprite.h"
#include "src/framework/Track.h"
#include "src/navigation/OwnVessel.h"

#include <cstdint>
#include <iterator>

class TDC;
class TMapWindowCore;
class TSpriteOwner;
class TWindow;

// The device geometry of the vessel's image, compared and copied as one block.
struct TVesselGeometry {
    POINT centre;
    POINT p[17]; // p[0] is p1 of the symbol table
    DWORD headingLine;
    DWORD speedClass; // 1, 2 or 3
    DWORD arpaCircles;
    DWORD spare;
};
static_assert(sizeof(TVesselGeometry) == 160, "the geometry is compared as 160 bytes");

// The past-track sampling intervals the properties dialog offers.
struct TTrackInterval {
    const char* label;
    DWORD periodMs;
};
inline constexpr TTrackInterval kTrackIntervals[] = {
    {"10s", 10000},  {"30s", 30000},  {"1m", 60000},    {"2m", 120000},   {"5m", 300000},
    {"10m", 600000}, {"15m", 900000}, {"20m", 1200000}, {"30m", 1800000},
};
inline constexpr int kTrackIntervalCount = static_cast<int>(std::size(kTrackIntervals));

class TVessel : public TSprite, public TOwnVessel {
public:
    class TUI;
    class TPropertiesDlg;

    static constexpr int kTrackPoints = 200;
    static constexpr int kTrackColour = 25;

    // `view` converts and turns (the map window's core, with its engine map); `trackOwner` places
    // the track's points; `window` is the parent of the properties dialog. None is owned.
    TVessel(TMapWindowCore& view, TSpriteOwner& trackOwner, TWindow* window);
    ~TVessel() override;

    // Refreshes the live copy, samples the track and computes the new geometry.
    void UpdateFromOwnVessel();
    // The ARPA circles of the next geometry (the map window's mode bit).
    void SetArpaCircles(bool shown) { m_new.arpaCircles = shown ? 1 : 0; }

    void Release() override;
    void Draw() override;
    void Erase() override;
    void Update() override;
    // Erase, Update, Draw, only when the image would change.
    void Redraw() override;

    void Paint(TDC& dc);
    void DrawRangeRing(TDC& dc, double radiusNm, int ticks, bool marks);

    TTrack& Track() { return m_track; }
    TMapWindowCore& View() const { return m_view; }
    TWindow* Window() const { return m_window; }
    bool TrackShown() const { return m_trackShown; }
    // Switches the past track on (onto the vessel's stack) or off (off its stack).
    void ShowTrack(bool shown);
    int IntervalIndex() const { return m_intervalIndex; }
    void SetIntervalIndex(int index);
    const TVesselGeometry& DrawnGeometry() const { return m_drawn; }
    const TVesselGeometry& NewGeometry() const { return m_new; }
    const TOwnVessel& Snapshot() const { return m_snapshot; }

    // Every own-vessel sprite in a stack takes the master's data and goes to the screen at once
    // (after a change of the secondary aid).
    static void RefreshAll();

    // The pens live from the first paint to this call (at the program's exit).
    static void FreePens();

private:
    // Geographic point to the view's device pixels (map plane, then the core's turn).
    bool ToDevice(const GeoPoint& point, POINT& out) const;
    void PaintOutline(TDC& dc, double directionRad);
    // Whether the live data would paint other rings, sectors, secondary-aid circles or outline
    // than the snapshot on the screen (with the same geometry).
    bool PaintedDataDiffers() const;
    void PaintSectors(TDC& dc);

    TMapWindowCore& m_view;
    TWindow* m_window;
    DWORD m_lastSampleTick = 0;
    TTrack m_track;
    bool m_trackShown = true;
    int m_intervalIndex = 0;
    double m_rotationSin = 0;
    double m_rotationCos = 1;
    TVesselGeometry m_drawn;
    TVesselGeometry m_new;
    TOwnVessel m_snapshot;
    // The vessels alive, for RefreshAll (GUI thread only).
    TVessel* m_nextVessel = nullptr;
};

// The own vessel as a picked UI object: it has no menu, so picking it runs Properties at once.
class TVessel::TUI : public TPvUIObj {
public:
    // `handler` null: the shared handler. `picked` may be null.
    TUI(TVessel* vessel, TWindow* handler, const POINT* picked);

    void OnProperties();

    TVessel* Vessel;
    POINT Picked{-1, -1};

    DECLARE_RESPONSE_TABLE(TUI);
};
