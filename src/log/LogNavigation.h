// What a new logbook event records of the navigation server: a copy of the own vessel, the
// primary and secondary aids and the targets. The live source reads the server; tests install
// their own.
#pragma once
#include "src/navigation/OwnVessel.h"

#include <cstdint>

class TLogTargetList;

class TLogNavigation {
public:
    virtual ~TLogNavigation() = default;
    // A copy of the own vessel brought up to date from the master; false when none can be had.
    virtual bool CopyOwnVessel(TOwnVesselRecord& copy) = 0;
    // Talker codes of the aids, each read under that aid's lock; -1 when there is none.
    virtual std::int32_t PrimarySource() = 0;
    virtual std::int32_t SecondarySource() = 0;
    // One record per target in list order, under the target list's lock.
    virtual void AppendTargets(TLogTargetList& targets) = 0;
};

// The installed source, the live one by default; null reinstalls the live one.
TLogNavigation& LogNavigation();
void SetLogNavigation(TLogNavigation* navigation);
