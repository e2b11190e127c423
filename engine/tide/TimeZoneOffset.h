// The standard-time offset of a time zone of the tz database, which the tide data name per station
// (":America/Los_Angeles"). Tide tables are kept in standard time all year, so daylight saving
// time is ignored on purpose.
#pragma once

#include "platform/base/ErrorOr.h"

#include <string>
#include <string_view>

namespace tide {

// Minutes east of UTC of the zone's standard time, read from the POSIX rule at the end of its
// compiled zone file (TZif version 2 or later) under zoneInfoDir. A leading ':' is ignored. Names
// that could leave zoneInfoDir ("..", absolute paths) are refused.
ErrorOr<int> standardUtcOffsetMinutes(std::string_view zoneName,
                                      const std::string& zoneInfoDir = "/usr/share/zoneinfo");

// Minutes east of UTC of the standard time in a POSIX TZ rule ("PST8PDT,M3.2.0,M11.1.0" gives
// -480, "<+0530>-5:30" gives 330).
ErrorOr<int> posixRuleStandardOffsetMinutes(std::string_view rule);

} // namespace tide
