/*
 * Keeps objects sorted by priority and hands them out one after another in a cycle.
 */
#include "src/zev/MapUIObjectList.h"

#include <algorithm>

void TMapUIObjectList::Insert(std::unique_ptr<TMapUIObject> object) {
    // Stops at the first entry not below the new one: a 5 added to 3, 5, 8 lands before the old 5.
    const auto at = std::find_if(m_objects.begin(), m_objects.end(),
                                 [&](const std::unique_ptr<TMapUIObject>& listed) { return !(*listed < *object); });
    m_objects.insert(at, std::move(object));
    Current = 0;
}

void TMapUIObjectList::Flush() {
    m_objects.clear();
    Current = 0;
}

TMapUIObject* TMapUIObjectList::TakeNext() {
    if (m_objects.empty())
        return nullptr;
    // Reached after the last object was taken.
    if (Current >= m_objects.size())
        Current = 0;
    return m_objects[Current++].get();
}
