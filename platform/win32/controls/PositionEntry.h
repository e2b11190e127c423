// The position entry "TGeoPosition32": one latitude or longitude typed as degrees, minutes with
// decimals and the hemisphere letter ("53 17.364 N"), over the EDIT control. Dialogs talk to it
// with four messages; the value is an int32 angle of 2^31 units = 180 degrees.
//
// Which coordinate it holds: the style GPS_LATITUDE or GPS_LONGITUDE, else the window text it is
// created with ("Lat" or "Lon", as the system's dialog templates give it; the entry then starts
// empty), else either, told by the hemisphere letter typed. Text that does not read as a
// coordinate of its axis is kept for the mariner to correct and reads as no value.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr const char* GEOPOSITION_CLASS = "TGeoPosition32";

// Styles, beside the EDIT styles the entry passes on.
constexpr DWORD GPS_LATITUDE = 0x4000;
constexpr DWORD GPS_LONGITUDE = 0x8000;

// lParam: address of the int32 that receives the angle; answers non-zero only for a valid value.
constexpr UINT GPM_GETVALUE = 0x0800;
// lParam: the int32 angle; answers non-zero when it was in range and is shown (an angle beyond the
// axis, such as a latitude past a pole, empties the entry and answers 0).
constexpr UINT GPM_SETVALUE = 0x0801;
// Answers non-zero once the user has changed the text since it was last set.
constexpr UINT GPM_ISENTERED = 0x0802;
// wParam: size of the buffer at lParam. Copies there why the text gives no value, in the words of
// ReadGeoCoordinate ("minutes must be below 60"), cut to fit; answers the length of the whole
// reason, or 0 when the text gives a value.
constexpr UINT GPM_GETPROBLEM = 0x0803;

// Registers "TGeoPosition32"; called from RegisterSystemClasses.
void RegisterPositionEntryClass();
