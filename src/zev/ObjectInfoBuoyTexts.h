// The descriptions of aids to navigation, of buoys and beacons, and of lighted buoys (built
// from the buoy, its lights and its other parts). Each writes a whole document.
#pragma once

#include <string>

class TGdbObject;

void FillAidInfo(const TGdbObject& object, std::string& rtf);
void FillBuoyInfo(const TGdbObject& object, std::string& rtf);
void FillLightedBuoyInfo(const TGdbObject& object, std::string& rtf);
