// TMapUIObjectList: the chart objects the last pick found, which the desktop keeps for the whole
// run and steps through in its object information panel. It owns what it holds: emptying the list
// deletes the objects. A new object goes in front of those already listed (the pick inserts in
// display priority, objects of equal priority in front), and every insertion and emptying puts
// the current position back to the first object, so that no position outlives its object.
#pragma once

#include "src/framework/PvUIObj.h"

#include <cstddef>
#include <memory>
#include <vector>

class TMapUIObjectList {
public:
    void Insert(std::unique_ptr<TPvUIObj> object) {
        m_objects.insert(m_objects.begin(), std::move(object));
        Current = 0;
    }
    void Flush() {
        m_objects.clear();
        Current = 0;
    }
    std::size_t Count() const { return m_objects.size(); }
    TPvUIObj* At(std::size_t index) const {
        return index < m_objects.size() ? m_objects[index].get() : nullptr;
    }

    // The object at the current position, the position then moving on; after the last object the
    // first again. Null for an empty list.
    TPvUIObj* TakeNext() {
        if (m_objects.empty())
            return nullptr;
        if (Current >= m_objects.size())
            Current = 0;
        return m_objects[Current++].get();
    }

    std::size_t Current = 0; // the position of the next object to show

private:
    std::vector<std::unique_ptr<TPvUIObj>> m_objects;
};
