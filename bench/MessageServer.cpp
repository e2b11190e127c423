// The message server: posts per second from one and from eight threads through the message sink
// with an indicator attached to the class, and one expiry pass over 10,000 stored messages.
#include "platform/win32/windows.h"
#include "src/framework/MessageClasses.h"
#include "src/framework/MessageIndicator.h"
#include "src/framework/MessageSink.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

// Sets up a message server inside a visible top window, with one class, one message kind and an
// indicator, for the two benchmarks below. The class is registered first because its id is needed
// for both the kind and the indicator. Clear empties the class and pumps the window system until
// idle, so one round's messages and pending window work do not spill into the next.
struct Server {
    Server() : top(new TWindow(nullptr, "Top")) {
        top->Attr.Style = WS_POPUP | WS_VISIBLE;
        top->Attr.W = 220;
        top->Attr.H = 60;
        server = new TMessageServer(top);
        top->Create();
        server->MoveWindow(0, 0, 203, 41, true);
        const TMessageServer::TMessageDescriptor cls{"INPUT", "INPUT", 0, 0, 0};
        classId = server->RegisterClass(&cls, -1);
        const TMessageServer::TMessageDescriptor kind{"CHECKSUM", "Checksum error", 0, 0, 0};
        kindId = server->RegisterMessage(&kind, classId);
        server->AttachIndicator(classId, false, 7);
        system.PumpUntilIdle();
    }
    ~Server() { delete top; }
    void Clear() {
        server->RemoveMessages(classId, nullptr, 0, false);
        system.PumpUntilIdle();
    }

    // Declared first, so it exists before top is created in the initializer list and outlives the
    // delete of top in the destructor.
    TestWindowSystem system{640, 480};
    TWindow* top;
    TMessageServer* server;
    int classId = 0;
    int kindId = 0;
};

// Runs on each poster thread and goes through WithMessageSink anew for every post, so the cost of
// reaching the sink is part of the result.
void PostThrough(DWORD kind, int count) {
    for (int i = 0; i < count; ++i)
        WithMessageSink([&](TMessageSink& sink) { sink.Post(kind, 0, 0, "Channel:0 Talker:GP Sentence:$GPGLL,32,31"); });
}

void BM_PostsFromThreads(benchmark::State& state) {
    Server s;
    const int threads = static_cast<int>(state.range(0));
    constexpr int kPostsPerThread = 2000;
    for (auto _ : state) {
        // Starting and joining the threads is timed too, spread over 2,000 posts per thread; with
        // eight threads a round is 16,000 posts.
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t)
            posters.emplace_back(PostThrough, static_cast<DWORD>(s.kindId), kPostsPerThread);
        for (std::thread& poster : posters)
            poster.join();
        state.PauseTiming();
        s.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * threads * kPostsPerThread);
}
// Real time is used because the posting happens on other threads, whose work the main thread's CPU
// time would leave out.
BENCHMARK(BM_PostsFromThreads)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ExpiryPassOver10000(benchmark::State& state) {
    Server s;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i)
            s.server->Post(s.kindId, 0, "stored", 0);
        // The clock moves on after the posts, so all 10,000 messages have aged by the time the
        // timed pass starts.
        s.system.Advance(301 * 1000);
        state.ResumeTiming();
        s.server->ExpireMessages();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ExpiryPassOver10000)->Unit(benchmark::kMicrosecond);

} // namespace
