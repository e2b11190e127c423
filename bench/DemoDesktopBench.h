// What the desktop benchmarks stand on: a 1280 x 1024 headless screen, the demo chart's
// workspace, the program's resources, the application, and the own-vessel distribution, which
// runs for as long as this lives.
#pragma once

#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/navigation/OwnVessel.h"
#include "tests/src/app/DemoWorkspace.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

class TDemoDesktopBench {
public:
    TDemoDesktopBench() { NVS::StartDistribution(); }
    ~TDemoDesktopBench() { NVS::StopDistribution(); }
    TDemoDesktopBench(const TDemoDesktopBench&) = delete;
    TDemoDesktopBench& operator=(const TDemoDesktopBench&) = delete;

    // False, with the benchmark skipped, when the demo chart could not be written.
    bool Ready(benchmark::State& state) {
        if (workspace.Ready())
            return true;
        state.SkipWithError("the demo chart cannot be written");
        return false;
    }

    TestWindowSystem windows{1280, 1024};
    DemoWorkspace workspace;

private:
    bool m_resources = (InstallZevResources(), true);

public:
    TZevApplication application;
};
