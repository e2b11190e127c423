// TMapUIObjectList: the chart objects the last pick found, which the desktop keeps for the whole
// run and steps through in its object information panel. It owns what it holds: emptying the
// list deletes the objects. The list is sorted by display priority, lowest first; a new object
// goes in front of those of equal priority, so that of equal objects the one found last is
// shown first. Every insertion and emptying puts the current position back to the first object,
// so that no position outlives its object.
#pragma once

#include "src/zev/MapUIObject.h"

#include <cstddef>
#include <memory>
#include <vector>

class TMapUIObjectList {
public:
    void Insert(std::unique_ptr<TMapUIObject> object);
    void Flush();
    std::size_t Count() const { return m_objects.size(); }
    bool IsEmpty() const { return m_objects.empty(); }
    TMapUIObject* At(std::size_t index) const {
        return index < m_objects.size() ? m_objects[index].get() : nullptr;
    }

    // The object at the current position, the position then moving on; after the last object the
    // first again. Null for an empty list.
    TMapUIObject* TakeNext();

    std::size_t Current = 0; // the position of the next object to show

private:
    std::vector<std::unique_ptr<TMapUIObject>> m_objects;
};
