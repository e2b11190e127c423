// The descriptions of the talker codes, shown where a value's origin is named.
#include "src/navigation/NaviAid.h"

namespace NVS {

namespace {
struct TalkerRow {
    DWORD code;
    const char* description;
};

// GetName takes the first row whose code matches, so a code entered twice would show only the
// upper text. Otherwise the order of the rows has no effect.
constexpr TalkerRow s_talkers[] = {
    {0, "Vurtual"},
    {TalkerCode("AG"), "Autopilot General"},
    {TalkerCode("AP"), "Autopilot Magnetic"},
    {TalkerCode("DE"), "DECCA Navigator"},
    {TalkerCode("DF"), "Direction Finder"},
    {TalkerCode("EC"), "ECDIS"},
    {TalkerCode("EP"), "Emergency Position Indicating Beacon"},
    {TalkerCode("ER"), "Engineroom Monitoring Systems"},
    {TalkerCode("GP"), "Global Positioning System (GPS)"},
    {TalkerCode("HC"), "Compass, Magnetic"},
    {TalkerCode("HE"), "Gyro, North Seeking"},
    {TalkerCode("HN"), "Gyro, Non-North Seeking"},
    {TalkerCode("II"), "Integrated Instrumentation"},
    {TalkerCode("IN"), "Integrated Navigation"},
    {TalkerCode("LA"), "Loran A"},
    {TalkerCode("LC"), "Loran C"},
    {TalkerCode("OM"), "OMEGA Navigation System"},
    {TalkerCode("RA"), "Radar and/or ARPA"},
    {TalkerCode("SD"), "Sounder, depth"},
    {TalkerCode("SN"), "Electronic positioning system, other/general"},
    {TalkerCode("SS"), "Sounder, scanning"},
    {TalkerCode("TI"), "Turn Rate Indicator"},
    {TalkerCode("TR"), "TRANSIT Navigation System"},
    {TalkerCode("VD"), "VELOCITY SENSOR: Doppler, other/general"},
    {TalkerCode("VM"), "VELOCITY SENSOR: Speed Log, Water, Magnetic"},
    {TalkerCode("VW"), "VELOCITY SENSOR: Speed Log, Water, Mechanical"},
    {TalkerCode("YX"), "Transducer"},
    {TalkerCode("ZA"), "TIMEKEEPER, TIME/DATE: Atomic Clock"},
    {TalkerCode("ZC"), "TIMEKEEPER, TIME/DATE: Chronometer"},
    {TalkerCode("ZQ"), "TIMEKEEPER, TIME/DATE: Quartz"},
    {TalkerCode("ZV"), "TIMEKEEPER, TIME/DATE: Radio Update, WWV or WWVH"},
    {TalkerCode("WI"), "Weather Instruments"},
    {TALKER_DRK, "Dead reckoning"},
};
// Pins the byte order of the codes: the first letter sits in the lowest byte, so "GP" is 0x47 for
// G plus 0x50 shifted up by 8, and "DRK" fills a third byte. A change of that packing stops the
// build here.
static_assert(TalkerCode("GP") == 0x5047 && TalkerCode("DRK") == 0x4B5244);
} // namespace

// Searches the table from the top and compares the whole code, so 0x4548 ("HE") gives "Gyro, North
// Seeking". The result points to a string literal: it stays valid for the whole run and must not
// be freed.
const char* TNaviAidID::TTalkerDescriptor::TList::GetName(DWORD code) {
    for (const TalkerRow& row : s_talkers)
        if (row.code == code)
            return row.description;
    // An unlisted code still gets a text, so the result is never null.
    return "UNKNOWN";
}

} // namespace NVS
