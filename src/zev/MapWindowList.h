// The process-wide list of map windows. A window appends itself at the tail when it is made and
// unlinks itself when it is deleted, both under the list's lock; the head is the main map window,
// the first one the desktop makes. Every walk over all windows holds the lock for the whole walk
// (TMWListI); code on the GUI thread that needs only the main map window reads the head without
// it, since the GUI thread alone makes and deletes map windows.
#pragma once

#include "engine/core/DList.h"
#include "platform/classlib/TCriticalSection.h"
#include "src/zev/MapWindow.h"

class TMapWindow::TMWList {
public:
    static TMWList& Instance();
    // The main map window, or null while there is none.
    static TMapWindow* Main() { return Instance().Windows.head(); }

    TCriticalSection Lock;
    TGDList<TMapWindow> Windows;
};

// Holds the list's lock while it lives.
class TMapWindow::TMWListI {
public:
    TMWListI() : m_lock(TMWList::Instance().Lock), m_current(TMWList::Instance().Windows.head()) {}

    TMapWindow* Current() const { return m_current; }
    explicit operator bool() const { return m_current != nullptr; }
    // Moves on and returns the following window (null at the end).
    TMapWindow* Next() {
        if (m_current)
            m_current = TGDList<TMapWindow>::next(m_current);
        return m_current;
    }

private:
    TCriticalSection::Lock m_lock;
    TMapWindow* m_current;
};
