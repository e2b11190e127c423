// One danger found near a leg or ahead of the vessel, and the ordered list of them that the leg
// check and the sector threads fill and their windows read.
//
// A danger holds a clone of its chart object (null for a mariner object), the bearings from the
// search's origin at which it was seen, and its distance records in ascending distance: the first
// record is the danger's nearest point. Dangers and records come from fixed-size pools.
#pragma once

#include "engine/core/DList.h"
#include "engine/geo/GeoCover.h"

#include <cstddef>

class TGdbObject;

struct TDangerObject : TGDLink<TDangerObject> {
    struct TDistCourse : TGDLink<TDistCourse> {
        double distance = 0.0; // nautical miles from the origin
        double course = 0.0;   // radians (true) from the origin to the point

        TDistCourse(double distNm, double courseRad) : distance(distNm), course(courseRad) {}

        static void* operator new(std::size_t size);
        static void operator delete(void* record);

        // Ascending distance; a record goes behind those of equal distance. Owns its records.
        class TList : public TGSDList<TDistCourse, 0> {
        public:
            TList() = default;
            ~TList() { Flush(); }
            // 0, or -1 for a null record; fromTail only says where the search starts.
            int InsertOrdered(TDistCourse* record, bool fromTail);
            // Returns every record to its pool.
            void Flush();
        };
    };

    TGdbObject* object = nullptr; // owned clone; null for a mariner object
    // Bearing intervals from the origin: {west = first bearing, south = -1, east = last, north = 1}
    // in normalized angles (2^31 = 180 degrees).
    GeoCover bearings;
    TDistCourse::TList distances;

    TDangerObject() = default;
    ~TDangerObject();
    TDangerObject(const TDangerObject&) = delete;
    TDangerObject& operator=(const TDangerObject&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* danger);

    // A record of the distance and course from the origin (inserted in order).
    void AddDistance(double distNm, double courseRad);
    // The bearing interval between two courses (radians) from the origin.
    void AddBearings(double firstCourseRad, double lastCourseRad);
    // The nearest distance record, or null when the danger has none (an area holding the origin).
    const TDistCourse* Nearest() const { return distances.head(); }
};

// Dangers without distance records first (in insertion order), then by ascending nearest
// distance, equal distances in insertion order. Owns its dangers.
class TDangerObjectList : public TGSDList<TDangerObject, 0> {
public:
    TDangerObjectList() = default;
    ~TDangerObjectList() { Flush(); }
    // 0, or -1 for a null danger; both searches give the same order (the system searches from the
    // tail, where most new dangers go).
    int InsertOrdered(TDangerObject* danger, bool fromTail);
    // Destroys every danger.
    void Flush();
};

// Dangers and distance records handed out by their pools (for leak checks).
std::size_t DangerObjectsInUse();
std::size_t DangerDistancesInUse();
