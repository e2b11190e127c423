// The class library's arrays, over std::vector:
//   TArrayAsVector<T>    values in insertion order
//   TSArrayAsVector<T>   values kept sorted by operator< (equal values in insertion order);
//                        TSortedStringArray is the sorted list of strings
//   TIArrayAsVector<T>   pointers in insertion order, owning them unless told otherwise
// Find gives the index or -1. The capacity arguments only reserve room.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

template <typename T> class TArrayAsVector {
public:
    // The two unnamed arguments are accepted and ignored.
    explicit TArrayAsVector(unsigned capacity = 10, unsigned = 0, unsigned = 0) { m_items.reserve(capacity); }

    void Add(const T& item) { m_items.push_back(item); }
    bool AddAt(const T& item, unsigned index) {
        // An index equal to the size is allowed and appends: with 3 items, 3 is accepted and 4
        // refused.
        if (index > m_items.size())
            return false;
        m_items.insert(m_items.begin() + index, item);
        return true;
    }
    // Removes the first item equal to `item`.
    bool Detach(const T& item) {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        return true;
    }
    bool DetachAt(unsigned index) {
        // Stricter than AddAt, since the index must name an existing item: with 3 items, 2 is the
        // last one accepted.
        if (index >= m_items.size())
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    int Find(const T& item) const {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    bool HasMember(const T& item) const { return Find(item) >= 0; }
    void Flush() { m_items.clear(); }

    // Bounds are checked: at() throws std::out_of_range instead of growing the array.
    T& operator[](unsigned index) { return m_items.at(index); }
    const T& operator[](unsigned index) const { return m_items.at(index); }
    unsigned GetItemsInContainer() const { return static_cast<unsigned>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    template <typename F> void ForEach(F f) {
        for (T& item : m_items)
            f(item);
    }
    // The pointer leads into the vector's own storage, so adding or removing items can invalidate
    // it. Null means that no item matched.
    template <typename P> T* FirstThat(P predicate) {
        auto it = std::find_if(m_items.begin(), m_items.end(), predicate);
        return it == m_items.end() ? nullptr : &*it;
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

protected:
    std::vector<T> m_items;
};

// Items are handed out only as const, because changing one in place could break the order that the
// binary searches in Add and Find depend on.
template <typename T> class TSArrayAsVector {
public:
    explicit TSArrayAsVector(unsigned capacity = 10, unsigned = 0, unsigned = 0) { m_items.reserve(capacity); }

    // upper_bound gives the place after the last equal item, which keeps equal values in insertion
    // order: adding 3 to 1, 3, 3, 5 puts it at index 3.
    void Add(const T& item) { m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), item), item); }
    // Of several equal items, the first goes, as Find returns the lowest index.
    bool Detach(const T& item) {
        int index = Find(item);
        if (index < 0)
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    int Find(const T& item) const {
        auto it = std::lower_bound(m_items.begin(), m_items.end(), item);
        // lower_bound stops at the first item not less than the one sought, so a second comparison
        // the other way round establishes equality using operator< alone. Seeking 4 in 1, 3, 5
        // stops at 5, and as 4 < 5 the result is -1.
        return it != m_items.end() && !(item < *it) ? static_cast<int>(it - m_items.begin()) : -1;
    }
    bool HasMember(const T& item) const { return Find(item) >= 0; }
    void Flush() { m_items.clear(); }

    const T& operator[](unsigned index) const { return m_items.at(index); }
    unsigned GetItemsInContainer() const { return static_cast<unsigned>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
};

using TSortedStringArray = TSArrayAsVector<std::string>;

template <typename T> class TIArrayAsVector {
public:
    enum TOwnership { NoDelete, Delete };
    explicit TIArrayAsVector(unsigned capacity = 10, unsigned = 0, unsigned = 0) { m_items.reserve(capacity); }
    ~TIArrayAsVector() { Flush(); }
    // Two arrays holding the same pointers would both delete them, so copying is ruled out.
    TIArrayAsVector(const TIArrayAsVector&) = delete;
    TIArrayAsVector& operator=(const TIArrayAsVector&) = delete;

    // The flag is read only by Flush, and so also by the destructor. Detach goes by its own
    // argument instead.
    void OwnsElements(bool owns) { m_owns = owns; }
    bool OwnsElements() const { return m_owns; }

    // While the array owns its items, a pointer must not be in it twice, since Flush deletes once
    // for each entry.
    void Add(T* item) { m_items.push_back(item); }
    // Removes the pointer (deleting the item only with Delete).
    bool Detach(T* item, TOwnership ownership = NoDelete) {
        // Compares addresses, not the objects' values. A pointer that isn't found is not deleted,
        // even with Delete.
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        if (ownership == Delete)
            delete item;
        return true;
    }
    // Deletes the item even when OwnsElements is false.
    bool Destroy(T* item) { return Detach(item, Delete); }
    int Find(const T* item) const {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    bool HasMember(const T* item) const { return Find(item) >= 0; }
    // Empties the array, deleting the items when it owns them.
    void Flush() {
        std::vector<T*> items;
        // The array is already empty when the first item is deleted, so a destructor that looks at
        // the array finds no dangling pointers.
        items.swap(m_items);
        if (m_owns)
            for (T* item : items)
                delete item;
    }

    T* operator[](unsigned index) const { return m_items.at(index); }
    unsigned GetItemsInContainer() const { return static_cast<unsigned>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    template <typename P> T* FirstThat(P predicate) const {
        // The predicate receives the object, not the pointer, so searching needs every stored
        // pointer up to the match to be non-null.
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](T* item) { return predicate(*item); });
        return it == m_items.end() ? nullptr : *it;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
    bool m_owns = true;
};
