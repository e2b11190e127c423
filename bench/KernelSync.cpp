// Critical sections and kernel events: the cost of a lock or a hand-over between threads.
#include "platform/win32/kernel/CriticalSection.h"
#include "platform/win32/kernel/KernelObjects.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

CRITICAL_SECTION s_section;
long s_counter = 0;

void BM_CriticalSection(benchmark::State& state) {
    if (state.thread_index() == 0)
        InitializeCriticalSection(&s_section);
    for (auto _ : state) {
        EnterCriticalSection(&s_section);
        ++s_counter;
        LeaveCriticalSection(&s_section);
    }
    state.SetItemsProcessed(state.iterations());
}
// One thread: uncontended; several: every round is fought over.
BENCHMARK(BM_CriticalSection)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

void BM_EventSetAndTakeOneThread(benchmark::State& state) {
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    for (auto _ : state) {
        SetEvent(event);
        benchmark::DoNotOptimize(WaitForSingleObject(event, 0));
    }
    CloseHandle(event);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventSetAndTakeOneThread);

// A ping-pong between two threads over two auto-reset events: one iteration is a round trip.
void BM_EventRoundTripBetweenThreads(benchmark::State& state) {
    HANDLE ping = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE pong = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> stop{false};
    std::thread partner([&] {
        while (WaitForSingleObject(ping, INFINITE) == WAIT_OBJECT_0 && !stop.load())
            SetEvent(pong);
    });
    for (auto _ : state) {
        SetEvent(ping);
        WaitForSingleObject(pong, INFINITE);
    }
    stop = true;
    SetEvent(ping);
    partner.join();
    CloseHandle(ping);
    CloseHandle(pong);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventRoundTripBetweenThreads)->UseRealTime();

// A writer's wait for a mutex and an event together, and its release, uncontended.
void BM_WaitForMutexAndEvent(benchmark::State& state) {
    HANDLE objects[2] = {CreateMutex(nullptr, FALSE, nullptr), CreateEvent(nullptr, TRUE, TRUE, nullptr)};
    for (auto _ : state) {
        WaitForMultipleObjects(2, objects, TRUE, 10000);
        ReleaseMutex(objects[0]);
    }
    CloseHandle(objects[0]);
    CloseHandle(objects[1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WaitForMutexAndEvent);

} // namespace
