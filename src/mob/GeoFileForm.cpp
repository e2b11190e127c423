/*
 * Converts positions and rectangles between memory and their fixed byte form in the data-set
 * files. Writers fill a local buffer through Put and hand it to the stream in one piece; readers
 * take the same number of bytes, decode them with Get at the same offsets and then check the
 * latitudes.
 */
#include "src/mob/GeoFileForm.h"

#include "platform/classlib/ObjectStream.h"

namespace GeoFileForm {

namespace {

// Goes through an unsigned value so that negative coordinates split the same way on any machine:
// -2 becomes FE FF FF FF.
void Put(unsigned char* bytes, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<unsigned char>(u);
    bytes[1] = static_cast<unsigned char>(u >> 8);
    bytes[2] = static_cast<unsigned char>(u >> 16);
    bytes[3] = static_cast<unsigned char>(u >> 24);
}

// Each byte is widened to 32 unsigned bits before its shift; a plain byte would become a signed
// int, and a top byte of 80 or more would reach its sign bit.
std::int32_t Get(const unsigned char* bytes) {
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

} // namespace

void WritePoint(opstream& out, const GeoPoint& point) {
    unsigned char bytes[kPointBytes];
    Put(bytes, point.lat);
    Put(bytes + 4, point.lon);
    out.writeBytes(bytes, sizeof bytes);
}

GeoPoint ReadPoint(ipstream& in) {
    unsigned char bytes[kPointBytes];
    in.readBytes(bytes, sizeof bytes);
    GeoPoint point;
    point.lat = Get(bytes);
    point.lon = Get(bytes + 4);
    // Only the latitude can be out of range: with 2^31 for 180 degrees, the 32-bit values span
    // exactly one full turn of longitude.
    if (!IsLatitude(point.lat))
        in.raise("a position's latitude is beyond 90 degrees");
    return point;
}

void WriteRect(opstream& out, const GeoRect& rect) {
    unsigned char bytes[kRectBytes];
    Put(bytes, rect.min.lat);
    Put(bytes + 4, rect.min.lon);
    Put(bytes + 8, rect.max.lat);
    Put(bytes + 12, rect.max.lon);
    out.writeBytes(bytes, sizeof bytes);
}

GeoRect ReadRect(ipstream& in) {
    unsigned char bytes[kRectBytes];
    in.readBytes(bytes, sizeof bytes);
    GeoRect rect;
    rect.min.lat = Get(bytes);
    rect.min.lon = Get(bytes + 4);
    rect.max.lat = Get(bytes + 8);
    rect.max.lon = Get(bytes + 12);
    if (!IsLatitude(rect.min.lat) || !IsLatitude(rect.max.lat))
        in.raise("an area's latitude is beyond 90 degrees");
    return rect;
}

} // namespace GeoFileForm
