// Paths as the system writes them, turned into paths of the host. Settings and the system's own
// code write Windows paths: `\` or `/` separators, drive letters ("Z:\PV50\", "C:chrlist.bin")
// and names whose case varies between writers ("NMEA.INI", "NMEA.ini").
//
// - Both separators become `/`.
// - A drive letter X maps to the folder named by the environment variable ZEV_DRIVE_X (upper
//   case letter), else to the folder "X" in the working directory, so defaults keep working.
//   "X:\a" and "X:a" both name "a" in that folder.
// - Other paths stay as they are: relative ones are relative to the working directory.
// - Each existing component is matched without case when no entry of exactly that name exists,
//   so "NMEA.ini" finds "NMEA.INI"; a missing last component keeps the case as written (that
//   is the name a new file gets).
#pragma once

#include <string>
#include <string_view>

std::string HostPath(std::string_view windowsPath);
