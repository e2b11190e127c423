// The text of one coordinate in the position entry: a latitude or a longitude as an angle of
// 2^31 units = 180 degrees (one unit is 8.38e-8 degrees, 0.0093 m of latitude), shown as whole
// degrees, minutes with three decimals (1.9 m of latitude) and the hemisphere letter, as the
// system writes positions everywhere: "53 17.364 N", "002 34.345 W".
#pragma once

#include "platform/base/ErrorOr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class GeoAxis { Latitude, Longitude };
// What an entry takes: one axis, or either, told by the hemisphere letter typed.
enum class GeoAxisChoice { Latitude, Longitude, Either };

struct GeoCoordinate {
    std::int32_t angleNrm;
    GeoAxis axis;
    bool operator==(const GeoCoordinate&) const = default;
};

// Reads what a mariner types: degrees alone (decimals allowed), degrees and minutes, or degrees,
// minutes and seconds, separated by blanks, the degree sign (0xB0 or its UTF-8 form), ' and ";
// only the last number may have a decimal point or comma; the hemisphere letter (either case)
// before or after the numbers. Without a letter the value is north or east, or south or west with
// a leading minus; an entry taking either axis needs the letter. Minutes and seconds must be below
// 60, a latitude at most 90 degrees and a longitude at most 180 (180 W and 180 E are the same
// meridian, -2^31). Anything else, or a letter of the other axis, is refused with what is wrong,
// worded for the mariner after the field's name: "minutes must be below 60 and a latitude is at
// most 90 degrees" (every part out of range at once), "a latitude takes N or S", or the form to
// type with an example.
ErrorOr<GeoCoordinate> ReadGeoCoordinate(std::string_view text, GeoAxisChoice choice);
// The same without the reason: nullopt for a refused text.
std::optional<GeoCoordinate> ParseGeoCoordinate(std::string_view text, GeoAxisChoice choice);

// The text of an angle on an axis, rounded to a thousandth of a minute; empty when the angle is
// beyond the axis (a latitude past a pole, such as the no-position mark 0x41000000).
std::string FormatGeoCoordinate(std::int32_t angleNrm, GeoAxis axis);
