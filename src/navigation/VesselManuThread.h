// The manual ship: a GPS source steered from the keyboard (arrows change speed and course, P
// or F1 pause the publications), moved along its course at its speed on every wake-up. Its
// keys act only where the focus lets them (a map window, or no window that reads keys): the map
// window registers the predicate that says so; until then no window qualifies.
#pragma once

#include "src/navigation/NaviThread.h"

namespace NVS {

using TFocusPredicate = bool (*)();

class TVesselManuThread final : public TPacedNaviThread {
public:
    // Degrees, degrees, knots, radians.
    TVesselManuThread(double latDeg, double lonDeg, double speedKn, double courseRad,
                      TThreadStart start = TThreadStart::Running);
    ~TVesselManuThread() override;

    void Step(DWORD now) override;
    // A key from the keyboard hook (GUI thread): hook code, virtual key, key data.
    void OnKey(int code, WPARAM virtualKey, LPARAM keyData);

    // The keyboard hook procedure: hands the key to every manual ship.
    static void OnKeyboardHook(int code, WPARAM virtualKey, LPARAM keyData);
    static void SetFocusPredicate(TFocusPredicate predicate);

    TNaviSource gps{TalkerCode("GP"), "GPS", true};
};

} // namespace NVS
