/*
 * Turns values into text with snprintf and passes each body through one framing step that adds the
 * "$", the checksum and the line end. The two route builders share a helper that shortens the
 * route name alone, so the way point numbers after it always survive. Positions become absolute
 * degrees and minutes plus a hemisphere letter, courses become compass degrees. Nothing is kept
 * between calls.
 */
#include "src/apilot/AutoPilotSentences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace AutoPilotSentences {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// "*hh\r\n" after the body, "$" before it.
constexpr std::size_t kFrameLength = 6;
// A cross-track error beyond this is written as this: the field stays bounded and any receiver
// sees a vessel far off its track.
constexpr double kMaxCrossTrackNm = 999.999;

std::string Printed(const char* format, auto... values) {
    char buffer[128];
    // snprintf returns the length it wanted, not the length it wrote, and a negative value on
    // error. Clamping gives an empty string for -1 and the 127 characters that fit for 200.
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer, std::size_t(std::clamp(n, 0, int(sizeof buffer) - 1)));
}

bool Reserved(unsigned char c) {
    // The control test comes first and so keeps 0 from strchr, which would find it as the
    // terminator. The parameter is unsigned so that bytes from 0x80 up compare above 0x7E.
    return c < 0x20 || c > 0x7E || std::strchr(",*$!\\^~", c) != nullptr;
}

} // namespace

std::string SanitizedField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        if (!Reserved(c))
            out += char(c);
    return out;
}

std::string Finished(std::string_view body) {
    unsigned checksum = 0;
    for (unsigned char c : body)
        checksum ^= c;
    std::string sentence = "$";
    sentence += body;
    sentence += Printed("*%02X\r\n", checksum);
    return sentence;
}

DegreesMinutes SplitDegrees(double angleDeg) {
    // Works in thousandths of a minute: 12.5 degrees gives 750000, which splits into 12 and
    // 30.000. The sign is lost here, so the caller writes the hemisphere letter.
    const long long thousandths = std::llround(std::fabs(angleDeg) * 60000.0);
    return {int(thousandths / 60000), double(thousandths % 60000) / 1000.0};
}

double CompassDegrees(double angleRad) {
    double deg = std::fmod(angleRad * kDegreesPerRadian, 360.0);
    if (deg < 0)
        deg += 360.0;
    // fmod of a value just below 0 can round up to 360 itself.
    return deg >= 360.0 ? 0.0 : deg;
}

std::string WayPoint(double latDeg, double lonDeg, int number) {
    const DegreesMinutes lat = SplitDegrees(latDeg);
    const DegreesMinutes lon = SplitDegrees(lonDeg);
    return Finished(Printed("INWPL,%02d%06.3f,%c,%03d%06.3f,%c,WP%d", lat.degrees, lat.minutes, latDeg > 0 ? 'N' : 'S',
                            lon.degrees, lon.minutes, lonDeg > 0 ? 'E' : 'W', number));
}

namespace {

std::string RouteWithTail(int total, int index, std::string_view routeName, const std::string& tail) {
    const std::string head = Printed("INRTE,%d,%d,w,", total, index);
    std::string name = SanitizedField(routeName);
    // With the head "INRTE,1,1,w," (12) and the tail ",WP1,WP2" (8) the name gets 82 - 6 - 12 - 8
    // = 56 characters.
    const std::size_t room = MaxSentenceLength - kFrameLength - head.size() - tail.size();
    if (name.size() > room)
        name.resize(room);
    return Finished(head + name + tail);
}

} // namespace

std::string Route(int total, int index, std::string_view routeName, int fromNumber, int toNumber) {
    return RouteWithTail(total, index, routeName, Printed(",WP%d,WP%d", fromNumber, toNumber));
}

std::string RouteOfOne(int total, int index, std::string_view routeName, int number) {
    return RouteWithTail(total, index, routeName, Printed(",WP%d", number));
}

std::string AutoPilotBearing(const Steering& s) {
    // A cross-track error that is not finite is written as the maximum, since "nan" or "inf" is no
    // number to a receiver.
    const double xte = std::isfinite(s.crossTrackNm) ? std::min(std::fabs(s.crossTrackNm), kMaxCrossTrackNm)
                                                      : kMaxCrossTrackNm;
    return Finished(Printed("INAPB,A,A,%.3f,%c,N,%c,%c,%.3f,T,WP%d,%.3f,T,%.3f,T", xte, s.crossTrackNm < 0 ? 'L' : 'R',
                            s.arrivalEntered ? 'A' : 'V', s.perpendicularPassed ? 'A' : 'V',
                            CompassDegrees(s.legCourseRad), s.destinationNumber, CompassDegrees(s.bearingRad),
                            CompassDegrees(s.headingToSteerRad)));
}

} // namespace AutoPilotSentences
