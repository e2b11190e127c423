// Keep-on-moving: carries the own vessel forward between and after fixes of the primary aid by
// extrapolating the last good fix with its course, speed and an estimated drift, published as
// a virtual source (talker code 0) with that course and speed. It carries a fix for a bounded
// time only and then reports its items lost, so that after a sensor loss the own position does
// go lost, at once.
#pragma once

#include "src/navigation/NaviThread.h"

namespace NVS {

struct TData;

class TKeepOnMovingThread final : public TPacedNaviThread {
public:
    // periodMs 0: no timer. carryLimitMs: how long after the last good fix it still publishes.
    TKeepOnMovingThread(UINT periodMs, DWORD carryLimitMs = 60000,
                        TThreadStart start = TThreadStart::Running);
    ~TKeepOnMovingThread() override;

    void Step(DWORD now) override;
    // Navigation-server callback for keys 1 and 0x7fff.
    void OnNaviData(DWORD key, TData* record);

    TNaviSource output{TALKER_VIRTUAL, "KOM", false};
    TNaviSource base{TALKER_VIRTUAL, "KOM", false}; // the last good primary fix and the drift

private:
    DWORD m_carryLimitMs;
};

// The largest drift rate believed, knots; larger differences are sensor jumps.
constexpr double kMaxDriftKn = 10.0;

} // namespace NVS
