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

int32_t Longitude(int32_t xMetres) { return rad2nrm(xMetres / kSphereRadiusM); }
int32_t Latitude(int32_t yMetres) { return rad2nrm(2.0 * std::atan(std::exp(yMetres / kSphereRadiusM)) - M_PI / 2.0); }

uint32_t ReadU32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

TChartCatalog::TChartCatalog(const char* chartRoot) {
    std::string path;
    if (chartRoot && *chartRoot) {
        path.assign(chartRoot, std::min<size_t>(std::strlen(chartRoot), 248));
        char last = path.back();
        if (last != '\\' && last != '/' && last != ':')
            path += '\\';
    }
    path += "chrlist.bin";
    FILE* file = std::fopen(HostPath(path).c_str(), "rb");
    if (!file) {
        Clear();
        return;
    }
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        std::fclose(file);
        Clear();
        return;
    }
    m_count[0] = m_count[1] = 2;
    for (int level = 2; level < kLevels; ++level)
        m_count[level] = header[(level - 2) * 2] | header[(level - 2) * 2 + 1] << 8;
    for (int level = 0; level < kLevels; ++level)
        if (m_count[level] > 0)
            m_entries[level] = new TEntry[m_count[level]]();
    const uint32_t builtInScale[2] = {10000000, 2500000};
    for (int level = 0; level < 2; ++level) {
        m_entries[level][0].Bounds = {{0, static_cast<int32_t>(0xC0000000u)},
                                      {static_cast<int32_t>(0x80000000u), 0x40000000}};
        m_entries[level][1].Bounds = {{static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0xC0000000u)},
                                      {0, 0x40000000}};
        m_entries[level][0].Scale = m_entries[level][1].Scale = builtInScale[level];
    }
    // A file that ends before the records its header announces leaves the missing entries
    // zero-filled: their empty bounds at (0, 0) and scale 0 are never the best chart of a
    // point away from there, and no record is read past the end.
    for (int level = 2; level < kLevels; ++level) {
        for (int i = 0; i < m_count[level]; ++i) {
            unsigned char record[27];
            if (std::fread(record, 1, sizeof record, file) != sizeof record)
                break;
            TEntry& e = m_entries[level][i];
            e.Bounds = {{Longitude(static_cast<int32_t>(ReadU32(record))), Latitude(static_cast<int32_t>(ReadU32(record + 4)))},
                        {Longitude(static_cast<int32_t>(ReadU32(record + 8))),
                         Latitude(static_cast<int32_t>(ReadU32(record + 12)))}};
            e.Scale = (record[16] | record[17] << 8) * 1000u;
            e.Kind = record[18];
            for (int k = 0; k < 8 && record[19 + k]; ++k)
                e.Name[k] = static_cast<char>(record[19 + k]);
        }
    }
    std::fclose(file);
}

void TChartCatalog::Clear() {
    for (int level = 0; level < kLevels; ++level) {
        delete[] m_entries[level];
        m_entries[level] = nullptr;
        m_count[level] = 0;
    }
}

uint32_t TChartCatalog::FindScale(int level, const GeoPoint& point) const {
    if (static_cast<unsigned>(level) >= kLevels)
        return 0;
    for (int i = 0; i < m_count[level]; ++i)
        if (point & m_entries[level][i].Bounds)
            return m_entries[level][i].Scale;
    return 0;
}

const TChartCatalog::TEntry* TChartCatalog::FindBestChart(const GeoPoint& point, int* level, int maxLevel) const {
    if (maxLevel < 0)
        return nullptr;
    for (int l = std::min(maxLevel, kLevels - 1); l >= 0; --l)
        for (int i = 0; i < m_count[l]; ++i)
            if (point & m_entries[l][i].Bounds) {
                if (level)
                    *level = l;
                return &m_entries[l][i];
            }
    return nullptr;
}

bool TChartCatalog::TIterator::Set(int level, int start) {
    if (level < 0 || level >= kLevels || m_catalog.Count(level) == 0)
        return false;
    m_level = level;
    m_index = std::clamp(start, 0, m_catalog.Count(level));
    return true;
}

const TChartCatalog::TEntry* TChartCatalog::TIterator::Next(int* level) {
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
