/*
 * Maps item bits to their value and tick fields, and uses that mapping to merge one parameter set
 * into another item by item.
 */
#include "src/navigation/NaviParams.h"

namespace NVS {

float* TNaviParams::FloatItem(DWORD bit) {
    switch (bit) {
    case NP_COURSE:
        return &courseRad;
    case NP_SPEED:
        return &speedKn;
    case NP_HEADING:
        return &headingRad;
    case NP_LOGSPEED:
        return &logSpeedKn;
    case NP_DRIFTSET:
        return &driftSetRad;
    case NP_DRIFTRATE:
        return &driftRateKn;
    default:
        return nullptr;
    }
}

DWORD* TNaviParams::ItemTick(DWORD bit) {
    switch (bit) {
    case NP_POSITION:
        return &positionTick;
    case NP_COURSE:
        return &courseTick;
    case NP_SPEED:
        return &speedTick;
    case NP_HEADING:
        return &headingTick;
    case NP_LOGSPEED:
        return &logSpeedTick;
    case NP_DRIFTSET:
        return &driftSetTick;
    case NP_DRIFTRATE:
        return &driftRateTick;
    case NP_TIME:
        return &timeTick;
    default:
        return nullptr;
    }
}

void TNaviParams::Merge(TNaviParams& destination, const TNaviParams& source) {
    if (&destination == &source)
        return;
    // Shifting visits each bit in the range, so every one except NP_POSITION needs a case in both
    // FloatItem and ItemTick; a null from either would be dereferenced below.
    for (DWORD bit = NP_POSITION; bit <= NP_DRIFTRATE; bit <<= 1) {
        if (source.lost & bit) {
            // Lost wins over valid. Only the flags change, so the old value and tick stay behind;
            // an item neither lost nor valid in the source leaves the destination untouched.
            destination.lost |= bit;
            destination.valid &= ~bit;
        } else if (source.valid & bit) {
            destination.lost &= ~bit;
            destination.valid |= bit;
            if (bit == NP_POSITION)
                destination.position = source.position;
            else
                *destination.FloatItem(bit) = *source.FloatItem(bit);
            *destination.ItemTick(bit) = *source.ItemTick(bit);
        }
    }
    // The correction has no flag here and is copied on every merge.
    destination.correction = source.correction;
}

} // namespace NVS
