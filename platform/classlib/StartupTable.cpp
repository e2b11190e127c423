/*
 * Collects function pointers in two lists and runs each list sorted by priority. Both lists number
 * their entries from one shared counter, which settles the order among equal priorities. A run
 * first takes the list away from the object, then logs and calls its routines one by one.
 */
#include "platform/classlib/StartupTable.h"

#include <algorithm>
#include <cstdio>
#include <exception>

void StartupTable::AddStartup(int priority, std::string name, Routine routine) {
    m_startup.push_back({priority, m_added++, std::move(name), routine});
}

void StartupTable::AddExit(int priority, std::string name, Routine routine) {
    m_exit.push_back({priority, m_added++, std::move(name), routine});
}

void StartupTable::RunStartup() {
    std::vector<Entry> routines;
    // Empties the member before the first call, so a routine may call AddStartup without
    // disturbing the loop below. If a routine throws, the ones not yet reached are dropped with
    // this local vector.
    routines.swap(m_startup);
    std::stable_sort(routines.begin(), routines.end(), [](const Entry& a, const Entry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    for (const Entry& entry : routines) {
        // Logged before the call, so a routine that throws still appears, as the last name of this
        // run.
        m_log.push_back(entry.name);
        entry.routine();
    }
}

void StartupTable::RunExit() {
    std::vector<Entry> routines;
    routines.swap(m_exit);
    std::stable_sort(routines.begin(), routines.end(), [](const Entry& a, const Entry& b) {
        // Mirrors RunStartup: entries of priority 32 with orders 0 and 2 run as 2, then 0.
        return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
    });
    for (const Entry& entry : routines) {
        m_log.push_back(entry.name);
        try {
            entry.routine();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "exit routine %s failed: %s\n", entry.name.c_str(), error.what());
        } catch (...) {
            std::fprintf(stderr, "exit routine %s failed\n", entry.name.c_str());
        }
    }
}

StartupTable& StartupTable::Program() {
    static StartupTable table;
    return table;
}
