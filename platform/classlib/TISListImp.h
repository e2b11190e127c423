// The class library's indirect sorted list: pointers kept in ascending order of the objects
// (operator< on them). An object inserted among equal ones goes in front of all of them. The
// list does not own its objects; Flush(true) deletes them.
#pragma once

#include <algorithm>
#include <vector>

template <typename T> class TISListImp {
public:
    TISListImp() = default;
    TISListImp(const TISListImp&) = delete;
    TISListImp& operator=(const TISListImp&) = delete;
    virtual ~TISListImp() = default;

    void Add(T* item) {
        auto at = std::lower_bound(m_items.begin(), m_items.end(), item, [](const T* a, const T* b) { return *a < *b; });
        m_items.insert(at, item);
    }
    bool Detach(T* item, bool deleteItem = false) {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        if (deleteItem)
            delete item;
        return true;
    }
    void Flush(bool deleteItems = false) {
        std::vector<T*> items;
        items.swap(m_items);
        if (deleteItems)
            for (T* item : items)
                delete item;
    }
    T* PeekHead() const { return m_items.empty() ? nullptr : m_items.front(); }
    unsigned GetItemsInContainer() const { return static_cast<unsigned>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    T* operator[](unsigned index) const { return m_items.at(index); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};
