// A chart database without objects whose queries count themselves and can be held at their
// first object, for the map painter's tests.
#pragma once

#include "engine/gdb/GdbDictionary.h"
#include "engine/gdb/GdbObjectIterator.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/gdb/GeoDb.h"

#include <condition_variable>
#include <mutex>

class HeldChartDb final : public TGeoDb {
public:
    HeldChartDb() : TGeoDb(m_dictionary) {}

    TGdbObjectIterator* newGdbObjectIterator(TGdbQuery& query) override { return new Iterator(*this, query); }

    void Hold() {
        std::lock_guard lock(m_mutex);
        m_hold = true;
        m_waiting = false;
    }
    // Waits on the painter's arrival at the hold itself; true once it is there.
    bool WaitUntilHeld() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting; });
        return m_waiting;
    }
    // Waits until count queries have begun.
    bool WaitForQueries(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this, count] { return m_queries >= count; });
        return true;
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_hold = false;
        m_changed.notify_all();
    }
    int Queries() {
        std::lock_guard lock(m_mutex);
        return m_queries;
    }

private:
    class Iterator final : public TGdbObjectIterator {
    public:
        Iterator(HeldChartDb& db, TGdbQuery& query) : TGdbObjectIterator(query), m_db(db) {
            std::lock_guard lock(m_db.m_mutex);
            ++m_db.m_queries;
            m_db.m_changed.notify_all();
        }
        TGdbObject* Next() override {
            std::unique_lock lock(m_db.m_mutex);
            m_db.m_waiting = m_db.m_hold;
            m_db.m_changed.notify_all();
            m_db.m_changed.wait(lock, [this] { return !m_db.m_hold; });
            return nullptr;
        }

    private:
        HeldChartDb& m_db;
    };

    TGdbDictionary m_dictionary{"Held", "."};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_waiting = false;
    int m_queries = 0;
};
