// TGeoDb: a geodatabase of the engine: chart levels and their scales, and the queries over
// its objects. The chart database and the system's route, logbook and mariner databases
// derive from it. Virtual operations in this order: destructor; openGdbQuery;
// processFormula; newGdbObjectIterator (query); newGdbObjectIterator (query, data set);
// getCover (level); getCover (data set); getLevel; getScale; flush.
#pragma once

#include "engine/geo/GeoCover.h"

class TGdbDictionary;
class TGdbQuery;
class TGdbObjectIterator;

class TGeoDb {
public:
    static constexpr int kLevels = 8;

    explicit TGeoDb(TGdbDictionary& dictionary) : m_dictionary(&dictionary) {}
    virtual ~TGeoDb() = default;
    TGeoDb(const TGeoDb&) = delete;
    TGeoDb& operator=(const TGeoDb&) = delete;

    // Makes the query's iterator (newGdbObjectIterator) and hands it to the query; 0.
    virtual int openGdbQuery(TGdbQuery& query);
    // Lets the database look at the query's parameter before the walk; 0.
    virtual int processFormula(TGdbQuery& query, const void* param);
    virtual TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query);
    virtual TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query, const char* dataSet);
    // The area a level's data (or one data set) covers; false when it has none.
    virtual bool getCover(int level, GeoCover& cover) const;
    virtual bool getCover(const char* dataSet, GeoCover& cover) const;
    // Chart levels and scales. getScale gives each level's native scale (levels 0 and 1 those
    // of the built-in world charts, 10,000,000 and 2,500,000; then 1,500,000, 500,000, 150,000,
    // 50,000, 15,000 and 5,000, the largest standard scale of each level); getLevel gives the
    // most general level whose smallest standard scale is not above the scale, so that every
    // standard scale of a level maps to that level and scales between two levels go to the
    // more detailed one. Levels outside 0..7 are clamped.
    virtual int getLevel(long scale) const;
    virtual long getScale(int level) const;
    // Gives back cached data; 0.
    virtual int flush();

    TGdbDictionary& GetDictionary() const { return *m_dictionary; }

private:
    TGdbDictionary* m_dictionary;
};
