// The "Danger course" messages of the danger sector thread: the class "DngCrs" with its one kind
// "Danger object" (alarm level, beeps, expires after 30 s) on an indicator of its own, and the
// post of the nearest danger ahead with its name and distance.
//
// Registered from the first danger sector thread to the last; without the message server every
// operation does nothing.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <vector>

class TDangerObjectList;

// The class id, or 0 when there is no message server or the class is registered already.
DWORD RegisterDangerCourseMessages();
void UnregisterDangerCourseMessages();
// Removes every standing message of the class.
void RemoveDangerCourseMessages();
// Posts the first danger of the list that has a distance (the nearest one that does not hold
// the origin) and a name: "<name> Distance: 0.5 nm ", or "Mariner's Danger  Distance: 0.5 nm "
// for a mariner object. True when it posted a message; at most one per call.
bool PostDangerCourseMessage(const TDangerObjectList& dangers);
// Posts that the chart cells named could not be searched, so the water ahead is unknown there:
// "Chart cell US5MD1MC could not be searched". Nothing for an empty list.
void PostUnsearchedCellsMessage(const std::vector<std::string>& cells);
