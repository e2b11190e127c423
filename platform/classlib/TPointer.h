// An owning pointer in the class library's form: assigning a new pointer deletes the old object,
// and it converts to the raw pointer where the system passes it on.
#pragma once

#include <memory>

template <typename T> class TPointer {
public:
    TPointer(T* object = nullptr) : m_object(object) {}
    TPointer& operator=(T* object) {
        m_object.reset(object);
        return *this;
    }
    operator T*() const { return m_object.get(); }
    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }
    bool operator!() const { return !m_object; }
    // Gives up ownership.
    T* Relinquish() { return m_object.release(); }

private:
    std::unique_ptr<T> m_object;
};
