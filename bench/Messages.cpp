// Message throughput: post and dispatch on one thread, and posts from a worker thread served
// by the GUI thread's loop.
#include "platform/win32/windows.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

// Measures the message queue with a hidden window whose procedure only counts kWork. The window
// belongs to the benchmark's thread, so that thread has to run the loop that serves the worker's
// posts and sends. Each threaded benchmark starts a new worker per iteration and joins it before
// the next.
constexpr UINT kWork = WM_USER + 1;
std::atomic<long> s_handled{0};

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWork) {
        s_handled.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeWindow() {
    // The static initializer registers the class once per process, since a second registration
    // under the same name would fail.
    static bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "ZevBenchMessages";
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, "ZevBenchMessages", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

void PostAndDispatchSameThread(benchmark::State& state) {
    HWND window = MakeWindow();
    MSG msg;
    for (auto _ : state) {
        PostMessageA(window, kWork, 0, 0);
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageA(&msg);
    }
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(window);
}
BENCHMARK(PostAndDispatchSameThread);

void PostFromWorkerDispatchInGuiThread(benchmark::State& state) {
    HWND window = MakeWindow();
    const long batch = state.range(0);
    for (auto _ : state) {
        // Reset before the worker starts; the previous batch's count would otherwise end the loop
        // at once.
        s_handled = 0;
        std::thread worker([&] {
            for (long i = 0; i < batch; ++i)
                while (!PostMessageA(window, kWork, 0, 0))
                    std::this_thread::yield(); // the queue is full: let the GUI thread catch up
        });
        MSG msg;
        // The count is tested before GetMessageA, which would block for good once the last message
        // is handled. Relaxed order is enough because CountingProc runs on this same thread.
        while (s_handled.load(std::memory_order_relaxed) < batch && GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(window);
}
BENCHMARK(PostFromWorkerDispatchInGuiThread)->Arg(10000)->UseRealTime();

void SendFromWorkerServedByGuiThread(benchmark::State& state) {
    HWND window = MakeWindow();
    const long batch = state.range(0);
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (long i = 0; i < batch; ++i)
                SendMessageA(window, kWork, 0, 0);
            // Must be set before the WM_NULL is posted. The other way round, the loop could take
            // that message, still see false and wait in GetMessageA with nothing left to wake it.
            done = true;
            PostMessageA(window, WM_NULL, 0, 0); // wakes the loop for the last check
        });
        MSG msg;
        // Sent messages are delivered to the window procedure inside GetMessageA, which does not
        // return for them; only a posted message brings the loop back to its test.
        while (!done.load() && GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        worker.join();
        // The loop may see done before it has fetched the WM_NULL. After the join that message is
        // certainly queued, so draining here keeps it out of the next iteration.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(window);
}
BENCHMARK(SendFromWorkerServedByGuiThread)->Arg(2000)->UseRealTime();

} // namespace
