#include "src/rps/Leg.h"

#include "src/rps/WayPoint.h"

#include <cmath>

namespace {
constexpr std::uint32_t kUnknownTime = 0xDFFFFFFF;
}

TLeg::TLeg(std::uint32_t sailingMethod, int halfWidthM, int speedKn, const char* label)
    : m_sailingMethod(sailingMethod), m_halfWidthM(halfWidthM), m_speedKn(speedKn), m_label(label ? label : "") {}

TLeg::TLeg(const TLeg& templateLeg, TWayPoint* from, TWayPoint* to)
    : m_sailingMethod(templateLeg.m_sailingMethod), m_halfWidthM(templateLeg.m_halfWidthM),
      m_speedKn(templateLeg.m_speedKn), m_label(templateLeg.m_label), m_from(from), m_to(to) {
    CalcChannelLimits(false);
}

bool TLeg::Coincide(const GeoPoint& a, const GeoPoint& b) {
    // A latitude past a pole is no place (the no-position mark 0x41000000 is one): the inverse
    // would call two equal ones coincident, and gives no distance to anything else.
    if (!IsLatitude(a.lat) || !IsLatitude(b.lat))
        return false;
    // A distance that is not a number compares false: no coincidence either.
    return RouteGeo::Inverse(a, b).distNm < kMinLengthNm;
}

double TLeg::GetCourse(double& lengthNm) const {
    if (!m_from || !m_to)
        return 0.0;
    const RouteGeo::Vector v = RouteGeo::Inverse(m_from->m_position, m_to->m_position);
    lengthNm = v.distNm;
    return v.courseRad;
}

std::uint32_t TLeg::GetPassageTime(double speedKn) const {
    const double speed = speedKn != 0.0 ? speedKn : double(m_speedKn);
    if (!(speed > 0.0) || !m_from || !m_to)
        return kUnknownTime;
    double lengthNm = 0.0;
    GetCourse(lengthNm);
    const double seconds = std::trunc(lengthNm / speed * 3600.0);
    return seconds < double(kUnknownTime) ? std::uint32_t(seconds) : kUnknownTime;
}

double TLeg::GetRequiredSpeed(std::uint32_t seconds) const {
    if (seconds == 0)
        return 0.0;
    double lengthNm = 0.0;
    GetCourse(lengthNm);
    return lengthNm / (seconds / 3600.0);
}
