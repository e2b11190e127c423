// Small helpers of the mariner object tests: a database over a fresh directory, positions in
// degrees, and a readable dump of a set's objects.
#pragma once

#include "engine/geo/Angles.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/MarinerDatabase.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>

namespace MarinerFixtures {

inline GeoPoint Deg(double latDeg, double lonDeg) {
    GeoPoint point;
    point.lat = deg2nrm(latDeg);
    point.lon = deg2nrm(lonDeg);
    return point;
}

// Releases the database at the end of a scope.
struct DatabaseHolder {
    explicit DatabaseHolder(TGeoDatabase* opened) : db(static_cast<TMarinerDatabase*>(opened)) {}
    ~DatabaseHolder() {
        if (db)
            db->Release();
    }
    DatabaseHolder(const DatabaseHolder&) = delete;
    DatabaseHolder& operator=(const DatabaseHolder&) = delete;
    TMarinerDatabase* operator->() const { return db; }
    TMarinerDatabase* db;
};

inline TMarinerDatabase* OpenDatabase(const TempDirectory& dir) {
    return static_cast<TMarinerDatabase*>(TMarinerDatabase::Create("MarinersDb", dir.Path().c_str()));
}

// A complete object of the class and type through the set's editing bracket, its points given.
inline TGeoObject* AddObject(TGeoDataSet& dataSet, std::int32_t classCode, std::uint32_t type,
                             std::initializer_list<GeoPoint> points) {
    TGeoObject* object = TGeoObject::Create(&dataSet, classCode, type);
    for (const GeoPoint& point : points)
        object->AppendPoint(point);
    EXPECT_TRUE(dataSet.IsEditing());
    return dataSet.AddObject(object);
}

inline std::string Points(const TGeoObject& object) {
    std::string out;
    for (const TLGeoPoint* node = object.Metrics().GetPoints().head(); node; node = TGeoPolygone::next(node))
        out += std::to_string(node->point.lat) + "," + std::to_string(node->point.lon) + " ";
    return out;
}

// Class, type, points and attributes of every object, in list order.
inline std::string Dump(TGeoDataSet& dataSet) {
    std::string out = dataSet.Name() + " cover " + std::to_string(dataSet.Cover().count()) + "\n";
    TGeoDataSet::TIterator walk(&dataSet);
    while (TGeoObject* object = walk.Next()) {
        out += std::to_string(object->GetClass()) + " type " + std::to_string(object->Metrics().GetType()) + " " +
               Points(*object);
        TGeoObject::TAttributesIterator attributes(object);
        for (TGeoAttribute* a = attributes.Current(); a; a = attributes.Next()) {
            out += "[" + std::to_string(a->GetCode()) + ":";
            for (std::int32_t i = 0; i < a->GetLength(); ++i)
                out += std::to_string(a->GetValue()[i]) + ".";
            out += "]";
        }
        out += "\n";
        object->Release();
    }
    return out;
}

// An editing bracket on the set held by another thread (an editing bracket is its thread's)
// from construction, once it is had, until destruction.
class THeldEdit {
public:
    explicit THeldEdit(TGeoDataSet& dataSet)
        : m_thread([this, &dataSet] {
              TGeoDataSet::TEditBracket edit(dataSet);
              std::unique_lock lock(m_mutex);
              m_editing = edit.Editing();
              m_had = true;
              m_changed.notify_all();
              m_changed.wait(lock, [this] { return m_released; });
          }) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_had; });
        EXPECT_TRUE(m_editing) << "the bracket got the set";
    }
    ~THeldEdit() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    THeldEdit(const THeldEdit&) = delete;
    THeldEdit& operator=(const THeldEdit&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_had = false;
    bool m_editing = false;
    bool m_released = false;
    std::thread m_thread;
};

} // namespace MarinerFixtures
