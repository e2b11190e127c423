// The voyage alarms of the route monitoring on the message server: the class "Voyage" with its
// indicator and the kinds "WPApp", "OffRt", "ExDev" and "OffCrs". The registration is shared: it
// is made by the first RegisterVoyageAlarms and removed by the matching last
// UnregisterVoyageAlarms. GUI thread only.
#pragma once

enum class TVoyageAlarm { WayPointApproached, OffRoute, ExceedingLimits, OffCourse };

void RegisterVoyageAlarms();
void UnregisterVoyageAlarms();

// Posts the alarm now, without parameter or text; nothing without a message server or before
// the alarms are registered.
void PostVoyageAlarm(TVoyageAlarm alarm);
