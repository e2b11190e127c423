/*
 * Runs a query in a fixed sequence: an open form closes the previous walk, stores its area, level,
 * scale and names, and ends in Start, which has the database install an iterator and then prepares
 * it. Objects come from that iterator until close ends the walk. The pre- and postprocess hooks do
 * nothing unless a subclass overrides them.
 */
#include "engine/gdb/GdbQuery.h"

#include "engine/gdb/GdbObjectIterator.h"
#include "engine/gdb/GeoDb.h"

TGdbQuery::TGdbQuery(TGeoDb& database) : m_database(&database) {}

TGdbQuery::TGdbQuery(TGeoDb& database, const GeoRect& area, long scale, const void* param)
    : m_database(&database), m_area(area), m_scale(scale), m_param(param) {
    m_level = database.getLevel(scale);
}

// In a destructor this call reaches TGdbQuery's own close, not a subclass's override.
TGdbQuery::~TGdbQuery() { close(); }

int TGdbQuery::open(const GeoCover& area, long scale, const void* param) {
    close();
    m_area.copy(area);
    m_scale = scale;
    m_level = m_database->getLevel(scale);
    m_names.clear();
    if (param)
        m_param = param;
    return Start();
}

int TGdbQuery::open(const GeoRect& area, long scale, const void* param) { return open(GeoCover(area), scale, param); }

int TGdbQuery::open(const GeoCover& area, int level, const void* param) {
    // An int scale such as 50000 goes to the long form, where TGeoDb::getLevel turns it into level
    // 5.
    if (level < 0 || level > 7)
        return open(area, static_cast<long>(level), param);
    close();
    m_area.copy(area);
    m_level = level;
    m_scale = m_database->getScale(level);
    m_names.clear();
    if (param)
        m_param = param;
    return Start();
}

int TGdbQuery::open(const GeoRect& area, int level, const void* param) { return open(GeoCover(area), level, param); }

int TGdbQuery::open(const std::vector<std::string>& names, const void* param) {
    close();
    m_area.clear();
    m_area.add(GeoRect::wholeWorld());
    m_names = names;
    // Names choose the data here, so level -1 and scale 0 stand for no level and no scale.
    m_level = -1;
    m_scale = 0;
    if (param)
        m_param = param;
    return Start();
}

int TGdbQuery::Start() {
    m_database->openGdbQuery(*this);
    // Without an iterator the query stays closed: IsOpen is false and next gives null.
    if (!m_iterator)
        return 0;
    m_database->processFormula(*this, m_param);
    m_iterator->init(*this);
    // The order matters: Reset runs only after SetParam has accepted the parameter.
    if (m_iterator->SetParam(m_param) != 0 || m_iterator->Reset() != 0) {
        return 0;   // stays open so that close gives back what the iterator took
    }
    return 1;
}

void TGdbQuery::close() {
    if (m_iterator) {
        // Done must come before the iterator is deleted, since it gives back what the walk holds.
        m_iterator->Done();
        m_iterator.reset();
    }
}

const std::vector<std::string>& TGdbQuery::unreadDataSets() const {
    static const std::vector<std::string> kNone;
    return m_iterator ? m_iterator->unreadDataSets() : kNone;
}

TGdbObject* TGdbQuery::next() { return m_iterator ? m_iterator->Next() : nullptr; }

void TGdbQuery::setFormula(const void* param) { m_param = param; }

// Replacing an iterator deletes the old one without calling Done, which is why the open forms call
// close first.
void TGdbQuery::setIterator(TGdbObjectIterator* iterator) { m_iterator.reset(iterator); }

void TGdbQuery::preprocessScaleLevel(int) {}
void TGdbQuery::postprocessScaleLevel(int) {}
void TGdbQuery::preprocessPriorityLayer(uint32_t) {}
void TGdbQuery::postprocessPriorityLayer(uint32_t) {}
void TGdbQuery::preprocessDataSet(const char*) {}
void TGdbQuery::postprocessDataSet(const char*) {}
