/*
 * Runs a program entry with small recording functions and checks the exit status and the order of
 * calls. Start-up functions run from the lowest number to the highest, then the main function,
 * then the exit functions from the highest to the lowest. An exception from start-up or main does
 * not escape but turns into status 1, and the exit functions still run.
 */
#include "platform/classlib/StartupTable.h"
#include "platform/owl/ProgramEntry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_order;

void SetUpA() { g_order.push_back("start a"); }
void SetUpB() { g_order.push_back("start b"); }
void FailingSetUp() { throw std::runtime_error("no palette"); }
void TearDownA() { g_order.push_back("exit a"); }
void TearDownB() { g_order.push_back("exit b"); }

int GoodMain(int argc, char**) {
    g_order.push_back("main " + std::to_string(argc));
    return 7;
}
int ThrowingMain(int, char**) {
    g_order.push_back("main");
    throw std::runtime_error("escaped");
}

} // namespace

TEST(ProgramEntry, StartupThenOwlMainThenExit) {
    struct Case {
        const char* name;
        bool failStartup;
        TOwlMainFunc owlMain;
        int status;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"normal run", false, &GoodMain, 7, {"start a", "start b", "main 1", "exit b", "exit a"}},
        {"OwlMain throws", false, &ThrowingMain, 1, {"start a", "start b", "main", "exit b", "exit a"}},
        {"start-up fails", true, &GoodMain, 1, {"start a", "exit b", "exit a"}},
    };
    // When start-up b fails, main is skipped, yet b's exit function runs as well as a's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_order.clear();
        StartupTable table;
        // Added with the higher number first, so the expected order can only come from sorting,
        // not from the order of adding.
        table.AddStartup(30, "b", c.failStartup ? &FailingSetUp : &SetUpB);
        table.AddStartup(10, "a", &SetUpA);
        table.AddExit(10, "exit a", &TearDownA);
        table.AddExit(30, "exit b", &TearDownB);
        char program[] = "zev";
        char* argv[] = {program, nullptr};
        EXPECT_EQ(RunOwlProgram(table, c.owlMain, 1, argv), c.status);
        EXPECT_EQ(g_order, c.order);
    }
}
