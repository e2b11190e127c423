/*
 * Gives a geodatabase's base behaviour: two tables translate between scales and levels, and
 * openGdbQuery hands a new iterator to the query. The base factory returns null, so queries find
 * nothing until a database overrides it.
 */
#include "engine/gdb/GeoDb.h"

#include "engine/gdb/GdbQuery.h"

#include <algorithm>

namespace {

// The standard scales of each level run from the native scale down to these.
constexpr long kSmallestStandardScale[TGeoDb::kLevels] = {10000000, 2000000, 750000, 200000, 75000, 20000, 7500, 1500};
// Each native scale must lead getLevel back to its own level: 150000 is below 200000 but reaches
// 75000, level 4.
constexpr long kNativeScale[TGeoDb::kLevels] = {10000000, 2500000, 1500000, 500000, 150000, 50000, 15000, 5000};

}  // namespace

int TGeoDb::openGdbQuery(TGdbQuery& query) {
    query.setIterator(newGdbObjectIterator(query));
    return 0;
}

int TGeoDb::processFormula(TGdbQuery&, const void*) { return 0; }

TGdbObjectIterator* TGeoDb::newGdbObjectIterator(TGdbQuery&) { return nullptr; }

TGdbObjectIterator* TGeoDb::newGdbObjectIterator(TGdbQuery& query, const char*) { return newGdbObjectIterator(query); }

bool TGeoDb::getCover(int, GeoCover& cover) const {
    cover.clear();
    return false;
}

bool TGeoDb::getCover(const char*, GeoCover& cover) const {
    cover.clear();
    return false;
}

int TGeoDb::getLevel(long scale) const {
    // Limits fall as levels rise, so the first match is the right one; scales below 1500 get level
    // 7.
    for (int level = 0; level < kLevels; ++level)
        if (kSmallestStandardScale[level] <= scale)
            return level;
    return kLevels - 1;
}

long TGeoDb::getScale(int level) const { return kNativeScale[std::clamp(level, 0, kLevels - 1)]; }

int TGeoDb::flush() { return 0; }
