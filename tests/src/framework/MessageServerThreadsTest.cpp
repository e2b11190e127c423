// The message server under posting threads: the GUI thread changing the registry meanwhile, a
// poster that holds a lock the GUI thread waits for, and the server going while threads post
// through the message sink. Run under ThreadSanitizer and AddressSanitizer.
#include "tests/src/framework/MessageServerFixture.h"

#include "src/framework/MessageSink.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

class TCountingClient : public TMessageServer::TClient {
public:
    using TClient::TClient;
    ~TCountingClient() override { DetachAndWait(); }
    void OnMessage(TMessageServer::TMessage* message) override {
        if (message->Kind() != nullptr)
            count.fetch_add(1);
    }
    std::atomic<int> count{0};
};

// Threads that post to the kinds in `kinds` through the message sink until stopped.
class TPosters {
public:
    TPosters(int count, std::atomic<DWORD>* kinds, int kindCount) {
        for (int t = 0; t < count; ++t)
            m_threads.emplace_back([this, kinds, kindCount, t] {
                for (unsigned n = 0; !m_stop.load(); ++n) {
                    const DWORD kind = kinds[(n + static_cast<unsigned>(t)) % static_cast<unsigned>(kindCount)].load();
                    if (WithMessageSink([&](TMessageSink& sink) { sink.Post(kind, 0, 0, "from a thread"); })) {
                        posts.fetch_add(1);
                        posts.notify_all();
                    }
                    if (n % 64 == 0)
                        std::this_thread::yield();
                }
            });
    }
    ~TPosters() { Stop(); }
    void Stop() {
        m_stop.store(true);
        for (std::thread& thread : m_threads)
            if (thread.joinable())
                thread.join();
    }
    // Waits until the threads have posted `count` more times.
    bool WaitForPosts(int count) {
        const int target = posts.load() + count;
        for (int now = posts.load(); now < target; now = posts.load())
            posts.wait(now);
        return true;
    }
    std::atomic<int> posts{0};

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

TEST(MessageServerThreads, EightPostersWhileTheGuiThreadChangesTheRegistry) {
    MessageServerFixture f;
    const int cls = f.Class("A");
    std::atomic<DWORD> kinds[2];
    for (auto& kind : kinds)
        kind.store(static_cast<DWORD>(f.Kind(cls, "k", 0)));
    TPosters posters(8, kinds, 2);
    for (int round = 0; round < 150; ++round) {
        const int sub = f.Class("B", 0, cls);
        const int index = f.server->AttachIndicator(cls, round % 2 == 0, -1);
        auto client = std::make_unique<TCountingClient>(f.server);
        client->Attach(cls);
        // Replace one kind while the threads post to it.
        const int old = static_cast<int>(kinds[round % 2].exchange(static_cast<DWORD>(f.Kind(cls, "k"))));
        f.server->UnregisterMessage(old);
        ASSERT_TRUE(posters.WaitForPosts(16));
        f.AdvanceSeconds(round % 10 == 9 ? 400 : 1);
        f.server->IdleAction(0);
        f.system.PumpUntilIdle();
        client.reset(); // detaches and waits for its calls under way
        f.server->DetachIndicator(index);
        f.server->UnregisterClass(sub);
    }
    posters.Stop();
    EXPECT_GT(posters.posts.load(), 0);
    f.system.PumpUntilIdle();
}

TEST(MessageServerThreads, APosterHoldingALockTheGuiThreadWaitsForFinishes) {
    MessageServerFixture f;
    const int cls = f.Class("DngCrs");
    const int kind = f.Kind(cls, "Danger", 0);
    const int message = f.server->AttachIndicator(cls, false, -1);
    const int klass = f.server->AttachIndicator(cls, true, -1);
    std::mutex sectorLock;
    std::atomic<bool> holding{false};
    std::thread sector([&] {
        std::lock_guard guard(sectorLock); // a sector thread holds its lock for its whole run
        holding.store(true);
        for (int i = 0; i < 50; ++i)
            WithMessageSink([&](TMessageSink& sink) { sink.Post(static_cast<DWORD>(kind), 0, 0, "danger"); });
    });
    while (!holding.load())
        std::this_thread::yield();
    // The GUI thread blocks on the lock without pumping: a poster that waited for it would hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool acquired = false;
    while (!(acquired = sectorLock.try_lock()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(acquired);
    if (acquired)
        sectorLock.unlock();
    sector.join();
    f.system.PumpUntilIdle();
    char text[64] = {};
    f.server->GetIndicator(message)->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "Danger");
    EXPECT_EQ(f.server->GetIndicator(klass)->GetLevel(), 0);
    EXPECT_EQ(f.Texts(cls).size(), 50u);
}

TEST(MessageServerThreads, TheServerGoesWhileThreadsPostThroughTheSink) {
    auto f = std::make_unique<MessageServerFixture>();
    const int cls = f->Class("INPUT");
    std::atomic<DWORD> kinds[1];
    kinds[0].store(static_cast<DWORD>(f->Kind(cls, "k")));
    f->server->AttachIndicator(cls, false, 7);
    TPosters posters(8, kinds, 1);
    ASSERT_TRUE(posters.WaitForPosts(200));
    delete f->top; // the server with it, while the threads post
    f->top = nullptr;
    EXPECT_FALSE(IsMessageSinkInstalled());
    const int after = posters.posts.load();
    std::this_thread::yield();
    posters.Stop();
    EXPECT_EQ(posters.posts.load(), after); // nothing reached a server once it began to go
}
