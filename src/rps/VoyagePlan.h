// TVoyagePlan: a voyage under way on one route: the route, the travel direction, the end way
// point, the start time and ETA, and the running state (the way point the vessel heads for,
// the leg it sails, the wheel-over point). The route monitoring advances it; dialogs and the
// route table ask it for times to go.
//
// Times are whole seconds; TTime::Unreachable (0xDFFFFFFF) and above mean unknown, Passed
// (0xFFFFFFFF) a way point already passed. Travel direction: forward a way point's next leg is
// its first outgoing leg, backwards its first incoming leg.
//
// Failures are thrown as their texts; unknown times are returned, never thrown. Every walk of
// the route takes the route's read lock.
#pragma once

#include "platform/classlib/StreamableClass.h"
#include "platform/classlib/TTime.h"
#include "src/rps/Route.h"
#include "src/rps/VoyageInputs.h"

#include <cstdint>
#include <string>

class TVoyagePlan : public virtual TStreamableBase {
public:
    static constexpr std::uint32_t UnknownTime = TTime::Unreachable;
    static constexpr std::uint32_t PassedTime = TTime::Passed;

    // A plan as read from the voyage file: its stored fields only, bound to its route later.
    TVoyagePlan() = default;
    // Starts a plan at once (Start); a text thrown there leaves it without end way point and is
    // thrown on, any other failure becomes "Cannot start monitoring".
    TVoyagePlan(TRoute* route, const TTime& startTime, int reversed, TWayPoint* start, TWayPoint* end);
    TVoyagePlan(const TVoyagePlan&) = delete;
    TVoyagePlan& operator=(const TVoyagePlan&) = delete;
    ~TVoyagePlan() override = default;

    // Stream class "TVoyagePlan", version 1: route name, end index, start time, ETA, reversed,
    // remark.
    const char* streamableName() const override { return "TVoyagePlan"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;

    // Process-wide inputs; null: no fix, and an autopilot that is neither on its final leg nor
    // waiting, with ship constant 0.
    static void SetFixSource(const IVesselFixSource* source);
    static void SetSteering(const IVoyageSteering* steering);
    static const IVesselFixSource* GetFixSource();
    static const IVoyageSteering* GetSteering();

    void Start(TRoute* route, int reversed, TWayPoint* start, TWayPoint* end);
    // Sets the next way point and current leg from the given way point, or (null) from the own
    // vessel's valid, fresh position: the nearest leg of the selected way within 100 NM.
    void LocateCurrentLeg(TWayPoint* wayPoint);
    void SetEndWayPoint(TWayPoint* wayPoint);
    void SetOrder(int reversed, TWayPoint* start);
    // Advances to the way point after the next one; returns it (null at the route's end) and
    // the new current leg through the argument.
    TWayPoint* NextWayPoint(TLeg*& leg);
    TWayPoint* GetNextWayPoint(TLeg*& leg) const;
    void Reset();

    // Arrival at the way point (null: the end way point): now + time to go, or the special
    // value itself.
    TTime GetETA(TWayPoint* wayPoint);
    std::uint32_t GetTimeToGo(TWayPoint* wayPoint);
    // Cross-track error (NM, negative right of the track), bearing to the next way point
    // (degrees) and its distance (NM); arrived when it lies abeam or astern. True when the
    // cross-track error exceeds the current leg's half-width.
    bool CheckPosition(const GeoPoint& position, double& crossTrackNm, double& bearingDeg, double& distanceNm,
                       bool& arrived);
    std::uint32_t GetTimeToGoAtSpeed(double speedKn);
    // Distance along the track still to run to the wheel-over point or the next way point;
    // negative once it is passed.
    double GetDistanceToGo(const GeoPoint& position);
    // Seconds from the position to the wheel-over point (or the next way point) at the speed
    // made good; the angle between the reference course and the course, degrees.
    std::uint32_t GetTimeToNext(const GeoPoint& position, double speedKn, double courseRad, double& angleDeg,
                                bool useWheelOver = true);
    // Time to the next way point less the ship constant near a wheel-over point (never below 0),
    // and the ETA at the next way point.
    std::uint32_t GetNextETA(const GeoPoint& position, double speedKn, double courseRad, TTime& etaAtNext);

    bool IsReversed() const { return m_reversed != 0; }

    // Stored in the voyage file.
    std::string m_routeName;
    std::int32_t m_endIndex = -1;
    TTime m_startTime{0};
    TTime m_eta{0};
    std::uint32_t m_reversed = 0;
    std::string m_remark;
    // Running state.
    TRoute* m_route = nullptr;
    TWayPoint* m_endWayPoint = nullptr;
    TWayPoint* m_nextWayPoint = nullptr;
    TLeg* m_currentLeg = nullptr;
    bool m_wheelOverValid = false;
    GeoPoint m_wheelOverPoint;

private:
    double GetDistanceToGoTo(const GeoPoint& position, bool wheelOver) const;
    double TravelCourse(const TLeg* leg) const;
    TWayPoint* TravelStart(const TLeg* leg) const;
};
