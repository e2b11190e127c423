// The date of a tide prediction: how a date typed into the dialog is made one that exists, and
// what "today" is at a station.
#pragma once

#include "engine/tide/TideWave.h"

// Brings the date into its month: a month above 12 becomes 12 and a day or month below 1
// becomes 1; then the day is capped at the month's length, February having 29 days when
// year % 4 == 0 (so 29 February 1900 stays, and the prediction refuses it). True when
// anything changed.
bool ValidateTideDate(t_date& date);

// Today at a station whose standard time is UTC + zoneHours, by the system clock: tide curves
// are drawn on the station's clock, so "today" is the station's date, not the computer's.
t_date StationToday(int zoneHours);
