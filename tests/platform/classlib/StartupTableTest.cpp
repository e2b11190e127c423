/*
 * Runs start-up and exit routines through a StartupTable and compares the order in which they ran.
 * Each routine appends its number to the shared s_ran, which a test clears before each run it
 * wants to look at on its own.
 */
#include "platform/classlib/StartupTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_ran;

// The number is a label, not a priority: Note<33> is registered second at priority 32.
template <int N> void Note() { s_ran.push_back(std::to_string(N)); }

TEST(StartupTable, PrioritiesAndTableOrderAsTheSystemStartsAndStops) {
    s_ran.clear();
    StartupTable table;
    // As the navigation subsystem and its neighbours register: static set-up 32 and tear-down 34
    // (the server's, then the own-vessel globals), server start 95 and stop 97, inputs at 100.
    table.AddStartup(100, "netbios start", Note<100>);
    table.AddStartup(32, "navigation globals", Note<32>);
    table.AddExit(34, "navigation globals down", Note<34>);
    table.AddStartup(32, "own vessel globals", Note<33>);
    table.AddExit(34, "own vessel globals down", Note<35>);
    table.AddStartup(95, "navigation start", Note<95>);
    table.AddExit(97, "navigation stop", Note<97>);
    table.AddStartup(100, "nmea start", Note<101>);
    table.RunStartup();
    EXPECT_EQ(s_ran, (std::vector<std::string>{"32", "33", "95", "100", "101"}));
    s_ran.clear();
    table.RunExit();
    // Exit goes from high priority to low, and within 34 the routine added last runs first, the
    // reverse of start-up.
    EXPECT_EQ(s_ran, (std::vector<std::string>{"97", "35", "34"}));
    EXPECT_EQ(table.RunLog().size(), 8u);
    EXPECT_EQ(table.RunLog().front(), "navigation globals");
    EXPECT_EQ(table.RunLog().back(), "navigation globals down");
    s_ran.clear();
    table.RunStartup(); // each routine runs once
    table.RunExit();
    EXPECT_TRUE(s_ran.empty());
}

void Fails() { throw std::runtime_error("cannot open port"); }

TEST(StartupTable, AFailingExitRoutineDoesNotStopTheOthers) {
    s_ran.clear();
    StartupTable table;
    // At 97 this runs before the routine at 34, so the throw comes while work is still left.
    table.AddExit(97, "fails", Fails);
    table.AddExit(34, "after", Note<34>);
    table.RunExit();
    EXPECT_EQ(s_ran, (std::vector<std::string>{"34"}));
    table.AddStartup(10, "fails", Fails);
    EXPECT_THROW(table.RunStartup(), std::runtime_error);
}

} // namespace
