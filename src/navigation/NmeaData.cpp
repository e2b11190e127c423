/*
 * Checks a sentence's formatter and writes the parsed values into the talker's source. Derived
 * handlers fill the field mask and the items; the write runs under the source's lock, and
 * publication follows once it is released.
 */
#include "src/navigation/NmeaData.h"

#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"

#include <mutex>

namespace NVS {

int TNmeaData::Parse(std::string_view text) {
    // The shortest text that passes is "$ttfff,", so Fields may cut seven characters afterwards.
    // The two talker characters are not compared.
    if (text.size() < 7 || text[0] != '$' || text[6] != ',')
        return NMEA_BAD;
    DWORD code = static_cast<DWORD>(static_cast<unsigned char>(text[3])) |
                 static_cast<DWORD>(static_cast<unsigned char>(text[4])) << 8 |
                 static_cast<DWORD>(static_cast<unsigned char>(text[5])) << 16;
    return code == formatter ? NMEA_PARSED : NMEA_BAD;
}

void TNmeaData::Store(const TItems& items) {
    if (!source || mask == 0)
        return;
    {
        std::lock_guard guard(source->Locker());
        TNaviParams& p = source->params;
        // After this, the item bits in the updated mask name this sentence's values only, while
        // valid keeps those of earlier sentences.
        p.updated &= ~NP_ALL;
        auto write = [&](DWORD bit) {
            *p.ItemTick(bit) = tick;
            p.valid |= bit;
            p.updated |= bit;
            p.lost &= ~bit;
        };
        if (items.bits & NP_POSITION) {
            p.position = items.position;
            write(NP_POSITION);
        }
        for (DWORD bit : {NP_COURSE, NP_SPEED, NP_HEADING, NP_LOGSPEED}) {
            if (!(items.bits & bit))
                continue;
            float value = bit == NP_COURSE    ? items.courseRad
                          : bit == NP_SPEED   ? items.speedKn
                          : bit == NP_HEADING ? items.headingRad
                                              : items.logSpeedKn;
            *p.FloatItem(bit) = value;
            write(bit);
        }
    }
    // Outside the guard's scope, and reached even when no item bit was given.
    PublishSource(source);
}

} // namespace NVS
