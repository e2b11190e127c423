// Dates of the proleptic Gregorian calendar as day numbers, for the tide and sun calculations.
#pragma once

#include <cstdint>

namespace tide {

// Days in the month (1..12) of the year; 0 for a month out of range.
int daysInMonth(int year, int month);

// Days from 1970-01-01 to the given date (negative before it). The date must be valid.
std::int64_t daysFromCivil(int year, int month, int day);

// Day of the year, 0 for 1 January. The date must be valid.
int dayOfYear(int year, int month, int day);

} // namespace tide
