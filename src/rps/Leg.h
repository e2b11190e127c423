// TLeg: the passage from one way point to the next, with its sailing data, its leg-check result
// and its channel: a band of the half-width on either side of the track. The four corners, in
// polygon order, are start-right, end-right, end-left, start-left (right = starboard looking
// from "from" to "to").
#pragma once

#include "platform/classlib/StreamableClass.h"
#include "src/rps/RouteGeo.h"

#include <cstdint>
#include <string>

class TWayPoint;

enum TLegCheckStatus : std::uint32_t { LegCheckUnknown = 0, LegCheckSafe = 1, LegCheckDanger = 2 };

class TLeg : public virtual TStreamableBase {
public:
    enum Corner { StartRight = 0, EndRight = 1, EndLeft = 2, StartLeft = 3 };
    // The widest channel a leg may have on each side: 10 nautical miles, wider than any
    // cross-track limit a passage is planned with; a file with more is damaged.
    static constexpr std::int32_t kMaxHalfWidthM = 18520;
    // Way points closer than a metre have no course between them worth the name (two clicks
    // on one spot give the same point): a leg between them gets no channel, and the editor
    // refuses to place a way point there.
    static constexpr double kMinLengthNm = RouteGeo::kNmPerMetre;
    // True only for two places on the earth closer than kMinLengthNm; a latitude beyond a pole
    // coincides with nothing.
    static bool Coincide(const GeoPoint& a, const GeoPoint& b);

    // A template leg without ends.
    TLeg(std::uint32_t sailingMethod, int halfWidthM, int speedKn, const char* label);
    // A leg between two way points with the template's sailing data; never checked. Its
    // channel is computed at once and joined with the first incoming leg of "from".
    TLeg(const TLeg& templateLeg, TWayPoint* from, TWayPoint* to);
    // An empty leg for the stream reader.
    TLeg() = default;
    TLeg(const TLeg&) = delete;
    TLeg& operator=(const TLeg&) = delete;
    ~TLeg() override = default;

    // Stream class "TLeg", version 1: sailing data, on-way, the indexes of its ends in the
    // route's way-point list (written from the route being written; read into FileFrom and
    // FileTo for the route to resolve), check status and scale.
    const char* streamableName() const override { return "TLeg"; }
    void Write(opstream& out) const override;
    void Read(ipstream& in, std::uint32_t version) override;
    std::uint32_t FileFrom() const { return m_fileFrom; }
    std::uint32_t FileTo() const { return m_fileTo; }

    // Initial course from "from" to "to" in radians, and the length in NM through the argument;
    // 0.0 (length untouched) when an end is missing.
    double GetCourse(double& lengthNm) const;
    // Seconds at the given speed (0.0: the leg's own speed), truncated; 0xDFFFFFFF (unknown)
    // for a zero or negative speed, for a missing end, or for a time beyond the 32-bit range.
    std::uint32_t GetPassageTime(double speedKn) const;
    // Knots needed to sail the leg in the given time; 0.0 for 0 seconds.
    double GetRequiredSpeed(std::uint32_t seconds) const;
    // Computes the corners and joins them with the previous leg (the first incoming leg of
    // "from"); reversed chooses which leg gives way at course changes of 45 degrees or less.
    // True when the corners are valid. Nothing is changed unless every corner could be computed.
    bool CalcChannelLimits(bool reversed);

    std::uint32_t m_sailingMethod = 0; // 0 rhumb line, other great circle
    std::int32_t m_halfWidthM = 0;     // 0: no channel; at most kMaxHalfWidthM
    std::int32_t m_speedKn = 0;
    std::string m_label;
    bool m_onWay = false;
    TWayPoint* m_from = nullptr;
    TWayPoint* m_to = nullptr;
    std::uint32_t m_checkStatus = LegCheckUnknown;
    double m_checkedScale = -1.0; // 1:N of the last check; -1 never checked
    bool m_channelComputed = false;
    GeoPoint m_corners[4] = {};

private:
    std::uint32_t m_fileFrom = 0xFFFFFFFF;
    std::uint32_t m_fileTo = 0xFFFFFFFF;
};
