// The start-up and exit tables: routines that subsystems register with a priority and that
// `main` runs before the application starts and after it has ended, so that the order is
// explicit and testable rather than left to the order of static initialisation across files.
//
// Start-up routines run by ascending priority, routines of one priority in the order they were
// added. Exit routines run by descending priority, routines of one priority in the reverse of
// the order they were added, so a pair added together (set-up at 32, tear-down at 34) unwinds
// in reverse. Each table runs once; routines added while it runs wait for the next run.
#pragma once

#include <string>
#include <vector>

class StartupTable {
public:
    using Routine = void (*)();

    void AddStartup(int priority, std::string name, Routine routine);
    void AddExit(int priority, std::string name, Routine routine);
    // A start-up exception leaves RunStartup at once (the program then ends); the exit
    // routines that belong to start-up routines that ran can still be run by RunExit.
    void RunStartup();
    // Runs every exit routine; an exception of one is reported on stderr and the rest still run.
    void RunExit();

    // The names of the routines run so far, in order (start-up, then exit).
    const std::vector<std::string>& RunLog() const { return m_log; }

    // The program's table, filled by the subsystems' registration functions that main calls.
    static StartupTable& Program();

private:
    struct Entry {
        int priority;
        std::size_t order;
        std::string name;
        Routine routine;
    };
    std::vector<Entry> m_startup;
    std::vector<Entry> m_exit;
    std::vector<std::string> m_log;
    std::size_t m_added = 0;
};
