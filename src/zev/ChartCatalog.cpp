/*
 * Loads the chart list into memory once and answers from it which charts cover a point and at what
 * scale. The constructor reads the whole file, shares its records out among levels 2 to 7 in file
 * order and converts their projected metres to the engine's angles. The searches and the iterator
 * then walk those vectors in order without touching the file again. Entry pointers handed out lead
 * into the vectors, so they hold until Clear or the end of the catalogue.
 */
#include "src/zev/ChartCatalog.h"

#include "engine/geo/Angles.h"
#include "platform/win32/kernel/PathMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr double kSphereRadiusM = 6378388.0;

int32_t Longitude(int32_t xMetres) {
    return rad2nrm(xMetres / kSphereRadiusM);
}
// Inverse of the spherical Mercator northing: 0 m gives 2 * atan(1) - pi / 2 = 0, and 6378388 m
// gives about 0.866 rad, or 49.6 degrees north.
int32_t Latitude(int32_t yMetres) {
    return rad2nrm(2.0 * std::atan(std::exp(yMetres / kSphereRadiusM)) - M_PI / 2.0);
}

// Little-endian, at any alignment. The top byte is widened before its shift, because 0x80 or more
// shifted by 24 does not fit an int.
uint32_t ReadU32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

TChartCatalog::TChartCatalog(const char* chartRoot) {
    std::string path;
    if (chartRoot && *chartRoot) {
        // With the root cut to 248 characters, a separator and the 11-character file name bring
        // the path to 260 at most.
        path.assign(chartRoot, std::min<size_t>(std::strlen(chartRoot), 248));
        char last = path.back();
        if (last != '\\' && last != '/' && last != ':')
            path += '\\';
    }
    path += "chrlist.bin";
    FILE* file = std::fopen(HostPath(path).c_str(), "rb");
    // This returns before the built-in levels are filled, and Problem() stays empty.
    if (!file)
        return;
    std::string bytes;
    char chunk[8192];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.append(chunk, got);
    std::fclose(file);
    constexpr std::size_t kHeaderBytes = 12, kRecordBytes = 27;
    if (bytes.size() < kHeaderBytes) {
        m_problem = "chart catalogue " + path + " is " + std::to_string(bytes.size()) +
                    " bytes, shorter than its header";
        return;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The header's counts are not trusted: each level gets the records the file holds.
    std::size_t available = (bytes.size() - kHeaderBytes) / kRecordBytes, announced = 0;
    int count[kLevels] = {2, 2};
    for (int level = 2; level < kLevels; ++level) {
        // The header is six little-endian 16-bit counts, the first for level 2. If the file holds
        // 100 whole records and the counts begin with 60 and 70, level 2 gets 60, level 3 the
        // remaining 40 and the later levels none.
        const std::size_t header = data[(level - 2) * 2] | data[(level - 2) * 2 + 1] << 8;
        announced += header;
        count[level] = static_cast<int>(std::min(header, available));
        available -= static_cast<std::size_t>(count[level]);
    }
    if (announced * kRecordBytes > bytes.size() - kHeaderBytes)
        m_problem = "chart catalogue " + path + " is cut: its header announces " + std::to_string(announced) +
                    " charts, the file holds " + std::to_string((bytes.size() - kHeaderBytes) / kRecordBytes);
    const uint32_t builtInScale[2] = {10000000, 2500000};
    for (int level = 0; level < 2; ++level) {
        m_entries[level].resize(2);
        // The 32-bit range is the full circle: 0x40000000 is 90 degrees and 0x80000000 is 180. The
        // first half runs east from 0 to 180, the second from 180 to 0, both from pole to pole.
        m_entries[level][0].Bounds = {{0, static_cast<int32_t>(0xC0000000u)},
                                      {static_cast<int32_t>(0x80000000u), 0x40000000}};
        m_entries[level][1].Bounds = {{static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0xC0000000u)},
                                      {0, 0x40000000}};
        m_entries[level][0].Scale = m_entries[level][1].Scale = builtInScale[level];
    }
    const unsigned char* record = data + kHeaderBytes;
    for (int level = 2; level < kLevels; ++level) {
        m_entries[level].resize(static_cast<std::size_t>(count[level]));
        for (TEntry& e : m_entries[level]) {
            // A record holds two corners as signed x and y metres, then the scale in thousands (50
            // becomes 50000), the kind byte and eight name bytes.
            e.Bounds = {{Longitude(static_cast<int32_t>(ReadU32(record))),
                         Latitude(static_cast<int32_t>(ReadU32(record + 4)))},
                        {Longitude(static_cast<int32_t>(ReadU32(record + 8))),
                         Latitude(static_cast<int32_t>(ReadU32(record + 12)))}};
            e.Scale = (record[16] | record[17] << 8) * 1000u;
            e.Kind = record[18];
            for (int k = 0; k < 8 && record[19 + k]; ++k)
                e.Name[k] = static_cast<char>(record[19 + k]);
            record += kRecordBytes;
        }
    }
}

void TChartCatalog::Clear() {
    for (auto& level : m_entries)
        level.clear();
}

uint32_t TChartCatalog::FindScale(int level, const GeoPoint& point) const {
    // The cast turns a negative level into a very large one, so one comparison covers both ends.
    if (static_cast<unsigned>(level) >= kLevels)
        return 0;
    for (const TEntry& entry : m_entries[level])
        if (point & entry.Bounds)
            return entry.Scale;
    return 0;
}

const TChartCatalog::TEntry* TChartCatalog::FindBestChart(const GeoPoint& point, int* level,
                                                          int maxLevel) const {
    if (maxLevel < 0)
        return nullptr;
    // Going down from the highest allowed level finds the most detailed cover first; within a
    // level the first entry wins. A maxLevel of 9 starts at 7. When nothing is found, the caller's
    // level is left unwritten.
    for (int l = std::min(maxLevel, kLevels - 1); l >= 0; --l)
        for (const TEntry& entry : m_entries[l])
            if (point & entry.Bounds) {
                if (level)
                    *level = l;
                return &entry;
            }
    return nullptr;
}

bool TChartCatalog::TIterator::Set(int level, int start) {
    // On failure the iterator keeps its earlier position.
    if (level < 0 || level >= kLevels || m_catalog.Count(level) == 0)
        return false;
    m_level = level;
    // A start equal to the count is valid: Next finds nothing left in this level and goes on to
    // the following one.
    m_index = std::clamp(start, 0, m_catalog.Count(level));
    return true;
}

const TChartCatalog::TEntry* TChartCatalog::TIterator::Next(int* level) {
    // Levels without entries are stepped over. A new iterator stands at level 8, so Next gives
    // null until Set has succeeded.
    while (m_level < kLevels) {
        if (m_index < m_catalog.Count(m_level)) {
            if (level)
                *level = m_level;
            return &m_catalog.Entries(m_level)[m_index++];
        }
        ++m_level;
        m_index = 0;
    }
    return nullptr;
}
