// The start-up and exit of the navigation subsystem: the server's static set-up and tear-down,
// the start routine that reads the navigation settings and creates the threads, the network
// and NMEA starts, and the stop routine that deletes every thread in order of creation.
#pragma once

#include "src/navigation/NaviThread.h"

#include <string>
#include <vector>

class StartupTable;

namespace NVS {

// Adds the routines to the program's tables: set-up 32, tear-down 34, Start 95, Stop 97,
// the network and NMEA starts 100.
void RegisterStartup(StartupTable& table);

void InitNavigationServer();
void DoneNavigationServer();
// Reads the navigation settings (".\NAVI.INI") and creates dead reckoning, keep-on-moving and
// the emulators.
void Start(const char* settingsFile = ".\\NAVI.INI");
// One network thread per NBIO: source description.
void StartNetBios(const char* settingsFile = ".\\NAVI.INI");
// The NMEA thread and its ports, when a source description begins with NMEA.
void StartNmea(const char* nmeaFile = ".\\NMEA.INI");
// Deletes every navigation thread, in order of creation, and forgets the descriptions.
void Stop();

// The threads and source descriptions while they run (for tests and the dialogs).
const std::vector<TNaviThread*>& NaviThreads();
const std::vector<std::string>& SourceDescriptions();

} // namespace NVS
