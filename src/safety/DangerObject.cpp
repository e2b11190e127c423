#include "src/safety/DangerObject.h"

#include "engine/core/TinyObjectAllocator.h"
#include "engine/gdb/GdbObject.h"
#include "engine/geo/Angles.h"

#include <new>

namespace {

constinit TNamedTinyAllocator s_dangerPool(sizeof(TDangerObject), 63);
constinit TNamedTinyAllocator s_distancePool(sizeof(TDangerObject::TDistCourse), 255);

void* FromPool(const TNamedTinyAllocator& pool) {
    void* object = newTinyObject(pool);
    if (object == nullptr)
        throw std::bad_alloc();
    return object;
}

// N goes before E when E has a distance and N either has none or is strictly nearer.
bool GoesBefore(const TDangerObject& n, const TDangerObject& e) {
    const TDangerObject::TDistCourse* eNearest = e.Nearest();
    if (eNearest == nullptr)
        return false;
    const TDangerObject::TDistCourse* nNearest = n.Nearest();
    return nNearest == nullptr || nNearest->distance < eNearest->distance;
}

// The order of both kinds of list: from the head, before the first element the new one goes
// before; from the tail, after the last element it does not go before. goesBefore is a strict
// order consistent with the list's, so both searches give the same place.
template <class List, class T, class Before>
void InsertInOrder(List& list, T* item, bool fromTail, Before goesBefore) {
    if (fromTail) {
        T* position = list.tail();
        while (position != nullptr && goesBefore(*item, *position))
            position = List::prev(position);
        list.insertAfter(position, item);
    } else {
        T* position = list.head();
        while (position != nullptr && !goesBefore(*item, *position))
            position = List::next(position);
        list.insertBefore(position, item);
    }
}

} // namespace

void* TDangerObject::TDistCourse::operator new(std::size_t) {
    return FromPool(s_distancePool);
}

void TDangerObject::TDistCourse::operator delete(void* record) {
    delTinyObject(s_distancePool, record);
}

int TDangerObject::TDistCourse::TList::InsertOrdered(TDistCourse* record, bool fromTail) {
    if (record == nullptr)
        return -1;
    InsertInOrder(*this, record, fromTail,
                  [](const TDistCourse& n, const TDistCourse& e) { return n.distance < e.distance; });
    return 0;
}

void TDangerObject::TDistCourse::TList::Flush() {
    while (TDistCourse* record = delHead())
        delete record;
}

void* TDangerObject::operator new(std::size_t) {
    return FromPool(s_dangerPool);
}

void TDangerObject::operator delete(void* danger) {
    delTinyObject(s_dangerPool, danger);
}

TDangerObject::~TDangerObject() {
    delete object;
    distances.Flush();
    bearings.clear();
}

void TDangerObject::AddDistance(double distNm, double courseRad) {
    distances.InsertOrdered(new TDistCourse(distNm, courseRad), true);
}

void TDangerObject::AddBearings(double firstCourseRad, double lastCourseRad) {
    bearings.add(GeoRect{{rad2nrm(firstCourseRad), -1}, {rad2nrm(lastCourseRad), 1}});
}

int TDangerObjectList::InsertOrdered(TDangerObject* danger, bool fromTail) {
    if (danger == nullptr)
        return -1;
    InsertInOrder(*this, danger, fromTail, GoesBefore);
    return 0;
}

void TDangerObjectList::Flush() {
    while (TDangerObject* danger = delHead())
        delete danger;
}

std::size_t DangerObjectsInUse() {
    return tinyObjectsInUse(s_dangerPool);
}

std::size_t DangerDistancesInUse() {
    return tinyObjectsInUse(s_distancePool);
}
