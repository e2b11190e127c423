/*
 * Compares each own-vessel record with the remembered states and tells the message server only
 * what changed. An item counts as given while its flag is set and its lost flag is clear.
 */
#include "src/navigation/FixStates.h"

#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/OwnVessel.h"

namespace {

bool Given(const TOwnVessel& vessel, DWORD bit) {
    return (vessel.flags & bit) != 0 && (vessel.flags & (bit << OV_LOST_SHIFT)) == 0;
}

} // namespace

void TFixStates::Update(const TOwnVessel& vessel) {
    EPosition position = EPosition::Lost;
    if (Given(vessel, OV_POSITION))
        position = (vessel.carried & OV_POSITION) != 0 ? EPosition::Carried : EPosition::Live;
    else if (m_position == EPosition::Unknown)
        position = EPosition::Unknown;
    if (position != m_position) {
        // Both states are sent on any change: going from Lost to Carried clears the first and sets
        // the second.
        NVS::ShowFixState(NVS::TFixState::PositionLost, position == EPosition::Lost);
        NVS::ShowFixState(NVS::TFixState::PositionCarried, position == EPosition::Carried);
        m_position = position;
    }

    const bool heading = Given(vessel, OV_HEADING);
    m_headingSeen = m_headingSeen || heading;
    const bool headingLost = m_headingSeen && !heading;
    if (headingLost != m_headingLost) {
        NVS::ShowFixState(NVS::TFixState::HeadingLost, headingLost);
        m_headingLost = headingLost;
    }
}
