/*
 * Filters the stations of a data file down to those that can be predicted and makes them
 * searchable by position. build makes one pass to map record numbers to stations, then a second
 * that rejects or copies each station, logging the rejected tide stations. It finally sorts the
 * position keys, which find depends on for its binary search.
 */
#include "engine/tide/StationIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace tide {

namespace {

constexpr std::int16_t kArcMinPer180Deg = 180 * 60;

std::int32_t positionKey(std::int16_t latArcMin, std::int16_t lonArcMin) {
    // 180 degrees east and west are one meridian.
    if (lonArcMin == kArcMinPer180Deg)
        lonArcMin = -kArcMinPer180Deg;
    // Latitude fills the high 16 bits and longitude the low 16. The unsigned cast keeps a negative
    // longitude from borrowing from the latitude: 1 and -1 give 65536 + 65535 = 131071.
    return static_cast<std::int32_t>(latArcMin) * 65536 + static_cast<std::uint16_t>(lonArcMin);
}

// The result fits 16 bits for any valid position, as 180 degrees is 10800 minutes.
std::int16_t roundedArcMin(double deg) {
    return static_cast<std::int16_t>(std::lround(deg * 60.0));
}

std::string describe(const TcdStation& station) {
    return "\"" + station.name + "\" (record " + std::to_string(station.record) + ")";
}

} // namespace

StationIndex StationIndex::build(const std::vector<TcdStation>& stations, std::vector<std::string>& log) {
    // These pointers refer to the caller's vector and are used only during build; the index keeps
    // copies.
    std::unordered_map<std::int32_t, const TcdStation*> byRecord;
    for (const TcdStation& station : stations)
        byRecord.emplace(station.record, &station);
    // Looks the reference up by record number, so a subordinate station may come before its
    // reference in the file.
    const auto isPredictableReference = [&](std::int32_t record) {
        const auto found = byRecord.find(record);
        return found != byRecord.end() && found->second->isReference && found->second->isTide &&
               found->second->phasesReferToUtc;
    };

    StationIndex index;
    std::unordered_map<std::int32_t, const TcdStation*> byPosition;
    for (const TcdStation& station : stations) {
        if (!station.isTide)
            continue; // a current station: nothing to say
        if (station.isReference && !station.phasesReferToUtc) {
            log.push_back(describe(station) + " is not offered: its phases are not referred to UTC");
            continue;
        }
        if (!station.isReference && !isPredictableReference(station.referenceRecord)) {
            log.push_back(describe(station) + " is not offered: its reference station is missing");
            continue;
        }
        const std::int16_t latArcMin = roundedArcMin(station.latDeg);
        const std::int16_t lonArcMin = roundedArcMin(station.lonDeg);
        // Only stations that passed the checks above reach this point, so a rejected one never
        // occupies a position.
        const auto [existing, inserted] = byPosition.emplace(positionKey(latArcMin, lonArcMin), &station);
        if (!inserted) {
            log.push_back(describe(station) + " is not offered: " + describe(*existing->second) +
                          " is on the same minute of position");
            continue;
        }
        // The braces zero the point, so the name, cut to TD_MAX_PORT_NAME - 1 bytes below, is
        // still followed by a zero byte.
        TideStation offered{};
        offered.point.kind = station.isReference ? 1 : 2;
        offered.point.latArcMin = latArcMin;
        offered.point.lonArcMin = lonArcMin;
        offered.point.record = station.record;
        const size_t length = std::min(station.name.size(), static_cast<size_t>(TD_MAX_PORT_NAME - 1));
        std::memcpy(offered.point.name, station.name.data(), length);
        offered.referenceRecord = station.referenceRecord;
        offered.zoneName = station.zoneName;
        // size() is read before the station is appended, so it equals the index the station is
        // about to get. Swapping these two lines would make every entry point one too far.
        index.m_byPosition.emplace_back(positionKey(latArcMin, lonArcMin), index.size());
        index.m_stations.push_back(std::move(offered));
    }
    std::sort(index.m_byPosition.begin(), index.m_byPosition.end());
    return index;
}

const TideStation* StationIndex::find(std::int16_t latArcMin, std::int16_t lonArcMin) const {
    const std::int32_t key = positionKey(latArcMin, lonArcMin);
    // Indexes start at 0, so (key, 0) sorts no later than any entry with that key, and lower_bound
    // lands on it if there is one.
    const auto found = std::lower_bound(m_byPosition.begin(), m_byPosition.end(), std::make_pair(key, 0));
    if (found == m_byPosition.end() || found->first != key)
        return nullptr;
    return &m_stations[found->second];
}

} // namespace tide
