// TGdbQuery: one query of a geodatabase: an area (a rectangle or a cover of rectangles), a
// chart level or a scale, and the database's parameter (a TChartQueryFormula for charts).
// Any number of queries may run at once, each in one thread.
//
// Virtual operations in this order: destructor; open (cover, scale); open (rect, scale); open
// (cover, level); open (rect, level); open (names); close; next; setFormula; then the hooks
// the database's iterator calls while it walks, which subclasses override:
// preprocessScaleLevel, postprocessScaleLevel, preprocessPriorityLayer,
// postprocessPriorityLayer, preprocessDataSet, postprocessDataSet.
#pragma once

#include "engine/geo/GeoCover.h"
#include "engine/geo/GeoRect.h"

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class TGeoDb;
class TGdbObject;
class TGdbObjectIterator;

class TGdbQuery {
public:
    explicit TGdbQuery(TGeoDb& database);
    // Keeps area, scale and parameter for a later open; opens nothing.
    TGdbQuery(TGeoDb& database, const GeoRect& area, long scale, const void* param);
    virtual ~TGdbQuery();
    TGdbQuery(const TGdbQuery&) = delete;
    TGdbQuery& operator=(const TGdbQuery&) = delete;

    // Each open closes what was open; a null param keeps the one set before (setFormula).
    // Returns non-zero when objects may follow. A level outside 0..7 is taken as a scale, so
    // a scale rounded to an int finds its level.
    virtual int open(const GeoCover& area, long scale, const void* param = nullptr);
    virtual int open(const GeoRect& area, long scale, const void* param = nullptr);
    virtual int open(const GeoCover& area, int level, const void* param = nullptr);
    virtual int open(const GeoRect& area, int level, const void* param = nullptr);
    // The whole of the named data sets (chart cells, routes).
    virtual int open(const std::vector<std::string>& names, const void* param = nullptr);
    virtual void close();
    virtual TGdbObject* next();
    // The parameter used by the next open; the pointed-to record must outlive the query.
    virtual void setFormula(const void* param);

    virtual void preprocessScaleLevel(int level);
    virtual void postprocessScaleLevel(int level);
    virtual void preprocessPriorityLayer(uint32_t priority);
    virtual void postprocessPriorityLayer(uint32_t priority);
    virtual void preprocessDataSet(const char* name);
    virtual void postprocessDataSet(const char* name);

    // Scales of other arithmetic types (unsigned, double) go to the scale forms.
    template <typename Area, typename Scale>
        requires(std::is_arithmetic_v<Scale> && !std::is_same_v<Scale, int> && !std::is_same_v<Scale, long>)
    int open(const Area& area, Scale scale, const void* param = nullptr) {
        return open(area, static_cast<long>(std::llround(static_cast<double>(scale))), param);
    }

    TGeoDb& GetDatabase() const { return *m_database; }
    const GeoCover& GetArea() const { return m_area; }
    GeoRect GetBounds() const { return m_area.bounds(); }
    int GetLevel() const { return m_level; }
    long GetScale() const { return m_scale; }
    const void* GetParam() const { return m_param; }
    const std::vector<std::string>& GetNames() const { return m_names; }
    bool IsOpen() const { return m_iterator != nullptr; }
    // The data sets the last open could not read (TGdbObjectIterator::unreadDataSets); valid
    // until close, also after an open that found nothing.
    const std::vector<std::string>& unreadDataSets() const;
    // Called by the database's openGdbQuery: the query owns its iterator.
    void setIterator(TGdbObjectIterator* iterator);
    TGdbObjectIterator* GetIterator() const { return m_iterator.get(); }

private:
    int Start();

    TGeoDb* m_database;
    GeoCover m_area;
    int m_level = 0;
    long m_scale = 0;
    const void* m_param = nullptr;
    std::vector<std::string> m_names;
    std::unique_ptr<TGdbObjectIterator> m_iterator;
};
