// The NMEA 0183 sentences written to the autopilot: way point ($INWPL), route ($INRTE) and
// steering ($INAPB). Each comes back complete: "$", the fields, "*hh" (the XOR of every
// character between "$" and "*", two upper-case hex digits) and CR LF, at most 82 characters
// in all as NMEA 0183 allows. The checksum lets the receiver refuse a corrupted heading.
#pragma once

#include <string>
#include <string_view>

namespace AutoPilotSentences {

constexpr std::size_t MaxSentenceLength = 82; // "$" to LF inclusive

// The text with every character that NMEA reserves or cannot carry removed: ',', '*', '$',
// '!', '\\', '^', '~', CR, LF and any other control or non-ASCII character.
std::string SanitizedField(std::string_view text);

// "$" + body + "*hh\r\n"; body is the text between "$" and "*".
std::string Finished(std::string_view body);

// Way point: latitude and longitude in degrees (north and east positive; 0 is written as S and
// W), identifier "WP" + number.
std::string WayPoint(double latDeg, double lonDeg, int number);

// Route: sentence index of total, working route, the route's name (sanitised and shortened so
// that the sentence fits), two consecutive way points.
std::string Route(int total, int index, std::string_view routeName, int fromNumber, int toNumber);
// A route of a single way point (only the route's end is left).
std::string RouteOfOne(int total, int index, std::string_view routeName, int number);

struct Steering {
    double crossTrackNm;   // negative: the vessel is right of the track, steer left
    bool arrivalEntered;   // arrival circle entered
    bool perpendicularPassed;
    double legCourseRad;   // course of the leg in the travel direction
    int destinationNumber; // sequence number of the next way point
    double bearingRad;     // from the vessel to the next way point
    double headingToSteerRad;
};
std::string AutoPilotBearing(const Steering& steering);

// Degrees and minutes of |angle|, minutes rounded to thousandths before the split so that
// 59.9996' becomes one more degree and 0.000', never 60.000'.
struct DegreesMinutes {
    int degrees;
    double minutes;
};
DegreesMinutes SplitDegrees(double angleDeg);

// Radians to degrees in [0, 360).
double CompassDegrees(double angleRad);

} // namespace AutoPilotSentences
