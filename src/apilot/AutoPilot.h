// TAutoPilot: drives an external autopilot over a serial port with NMEA 0183 sentences while
// the user has started it and a voyage is active: the remaining route as $INRTE and $INWPL once
// after each start, the steering data as $INAPB at most once per APB period. It also holds the
// autopilot settings of [AutoPilot] in NMEA.INI and the steering state of the current leg that
// the route monitoring drives.
//
// Output: stopped -> running (Start, needs an active voyage; opens the port and its writer
// thread) -> stopped (Stop, or SetVoyageActive(false) at the voyage's end). Each start re-sends
// the route. Sentences go through the writer thread, so a stalled port never holds the GUI.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/classlib/TTime.h"
#include "platform/win32/WinTypes.h"
#include "src/apilot/AutoPilotWriter.h"
#include "src/rps/VoyageInputs.h"

#include <memory>
#include <string>

class TLeg;
class TVoyagePlan;

class TAutoPilot final : public IVoyageSteering {
public:
    // Reads the settings (throws the first missing requirement) from the INI file.
    explicit TAutoPilot(const char* iniFile = ".\\NMEA.ini");
    ~TAutoPilot() override;
    TAutoPilot(const TAutoPilot&) = delete;
    TAutoPilot& operator=(const TAutoPilot&) = delete;

    // The message server's alarm for output that does not reach the autopilot; null: none.
    static void SetAlarm(IAutoPilotAlarm* alarm);

    void ReadSettings();
    void SaveSettings();

    // False when no voyage is active; otherwise opens the port (throws its texts) and runs.
    bool Start();
    void Stop();
    void SetVoyageActive(bool active);
    bool IsVoyageActive() const { return m_voyageActive; }
    bool IsRunning() const { return m_running; }
    bool IsPresent() const { return m_present; }

    // Leg state.
    void ResetLeg();
    void ClearReset() { m_resetPending = false; }
    bool IsResetPending() const override { return m_resetPending; }
    void SetFinalLeg() { m_finalLeg = true; }
    void ClearFinalLeg() { m_finalLeg = false; }
    bool IsFinalLeg() const override { return m_finalLeg; }
    void SetLeg(TLeg* leg, int reversed);
    void RecalcCourse(int reversed);
    // Watches for the perpendicular through the leg's target way point (position and course
    // over ground in radians).
    void CheckPerpendicular(const GeoPoint& position, double courseOverGroundRad);
    // The route monitoring's probe between two legs: whether the vessel has passed the
    // perpendicular now, whatever an earlier check found; the leg watch is left off.
    bool ProbePerpendicular(const GeoPoint& position, double courseOverGroundRad);
    // The leg without the start of a new watch (the route monitoring after a probe passed).
    void AssignLeg(TLeg* leg, int reversed);
    void SetLegStartTarget(bool target) { m_legStartTarget = target; }
    bool IsLegStartTarget() const { return m_legStartTarget; }
    // Which side of the track the vessel joined from, once known on a watched leg.
    bool IsSideKnown() const { return m_sideKnown; }
    bool IsRightOfTrack() const { return m_rightOfTrack; }
    void SetSide(bool rightOfTrack) {
        m_sideKnown = true;
        m_rightOfTrack = rightOfTrack;
    }
    bool IsRouteSent() const { return m_routeSent; }
    bool IsPerpendicularPassed() const { return m_perpendicularPassed; }
    bool IsLegWatched() const { return m_legWatch; }
    double GetLegCourse() const { return m_legCourseRad; }
    TLeg* GetLeg() const { return m_leg; }

    // Sentences (nothing is written unless running).
    void SendWPL(const GeoPoint& position, int number);
    void SendRTE(int total, int index, const std::string& routeName, int wayPointNumber);
    void SendAPB(double crossTrackNm, double legCourseRad, int nextNumber, double bearingRad,
                 double headingRad);
    // The remaining route of the voyage from its next way point to its end, when due.
    void SendRoute(const TVoyagePlan& plan);
    // Blocks until the writer has written everything queued (tests, shut-down).
    void Flush();

    std::uint32_t GetApbPeriod() const { return m_apbPeriodS; }
    void SetApbPeriod(std::uint32_t seconds) { m_apbPeriodS = seconds; }
    std::uint32_t GetPreTurnAlarm() const { return m_preTurnAlarmS; }
    void SetPreTurnAlarm(std::uint32_t seconds) { m_preTurnAlarmS = seconds; }
    std::uint32_t GetShipConstant() const override { return m_shipConstantS; }
    void SetShipConstant(std::uint32_t seconds) { m_shipConstantS = seconds; }
    double GetLeftBoard() const { return m_leftBoard; }
    void SetLeftBoard(double tenthsNm) { m_leftBoard = tenthsNm; }
    double GetStarBoard() const { return m_starBoard; }
    void SetStarBoard(double tenthsNm) { m_starBoard = tenthsNm; }
    std::uint32_t GetBitRate() const { return m_bitRate; }
    void SetBitRate(std::uint32_t baud) { m_bitRate = baud; }
    const char* GetComName() const { return m_comName; }
    void SetComName(const char* name);

private:
    void OpenPort();
    void ClosePort();
    void Write(std::string sentence);

    std::string m_iniFile;
    bool m_legWatch = false;
    bool m_sideKnown = false;
    bool m_rightOfTrack = false;
    bool m_routeSent = true;
    bool m_legStartTarget = false;
    bool m_perpendicularPassed = false;
    TLeg* m_leg = nullptr;
    std::uint32_t m_reversed = 0;
    bool m_running = false;
    bool m_voyageActive = false;
    bool m_finalLeg = false;
    bool m_resetPending = false;
    bool m_arrivalEntered = false;
    HANDLE m_port = INVALID_HANDLE_VALUE;
    std::unique_ptr<TAutoPilotWriter> m_writer;
    std::uint32_t m_apbPeriodS = 10;
    std::uint32_t m_preTurnAlarmS = 30;
    TTime m_lastApbTime;
    double m_leftBoard = 0.0; // port turning circle radius, 0.1 NM
    double m_starBoard = 0.0; // starboard turning circle radius, 0.1 NM
    std::uint32_t m_shipConstantS = 0;
    double m_legCourseRad = 0.0; // [0, 2 pi)
    bool m_present = false;
    char m_comName[10] = {};
    std::uint32_t m_bitRate = 0;
};

// The one autopilot of the application (null before start-up and after shut-down).
extern TAutoPilot* g_autoPilot;
