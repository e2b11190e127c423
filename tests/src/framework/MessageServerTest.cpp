// The message server's registry, posting and expiry over its edge cases, on the manual clock
// with the sound recorder; the clock stepped back and forth; the message sink it installs.
#include "tests/src/framework/MessageServerFixture.h"

#include "platform/classlib/TTime.h"
#include "src/framework/MessageSink.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Counts the messages it is told of.
class TCountingClient : public TMessageServer::TClient {
public:
    using TClient::TClient;
    // Detaching here, not in the base destructor, ends the calls while this class's OnMessage and
    // `count` still exist.
    ~TCountingClient() override { DetachAndWait(); }
    void OnMessage(TMessageServer::TMessage*) override { ++count; }
    int count = 0;
};

} // namespace

// Table of independent cases. Each runs on its own fixture, so ids start afresh and nothing
// registered or posted in one case reaches the next.
TEST(MessageServer, RegistryPostingAndExpiry) {
    struct Case {
        const char* name;
        std::function<void(MessageServerFixture&)> run;
    };
    const Case cases[] = {
        {"ids are shared by classes and kinds, in order after the server's own alarm class and kind (1, 2); parent -5 is the root",
         [](MessageServerFixture& f) {
             // The server's own class and kind hold 1 and 2, so the first id handed out is 3.
             // Classes and kinds then draw from one sequence: class 3, kind 4, class 5.
             EXPECT_EQ(f.ClassNamed("APilot"), 1);
             EXPECT_EQ(f.Class("A", 0, -5), 3);
             EXPECT_EQ(f.Kind(3, "a"), 4);
             EXPECT_EQ(f.Class("B", 0, 3), 5);
             // An unknown parent gives -1, for a class as for a kind.
             EXPECT_EQ(f.Class("C", 0, 42), -1);
             EXPECT_EQ(f.Kind(42, "x"), -1);
             EXPECT_EQ(f.Class("D", 0, 4), -1); // a kind is no parent
             // The child list is read with its lock held. Entry 0 is the server's own class and
             // entry 1 is "A"; "B" hangs below "A" and so is not counted. The ASSERT leaves this
             // lambda before the index is used if the list is too short.
             std::lock_guard guard(f.server->GetRoot()->ChildLock());
             ASSERT_EQ(f.server->GetRoot()->ChildrenLocked().size(), 2u);
             EXPECT_EQ(f.server->GetRoot()->ChildrenLocked()[1]->Id(), 3);
         }},
        {"posts to id 0, to a class id or to an unknown id store and sound nothing",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             // The beeping kind is there so that a post resolved to the wrong target would be
             // heard as well as stored.
             f.Kind(cls, "a", TMessageServer::kBeep);
             for (int id : {0, cls, 99})
                 f.server->Post(id, 0, "x", 0);
             EXPECT_TRUE(f.Texts(cls).empty());
             EXPECT_TRUE(RecordedSounds().empty());
         }},
        {"message off on a class drops its and its subclasses' posts, also the sound",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A", TMessageServer::kMessageOff);
             // The subclass carries no flag itself; its posts are dropped because the check takes
             // in the parent class too.
             const int sub = f.Class("B", 0, cls);
             f.server->Post(f.Kind(cls, "a", TMessageServer::kBeep), 0, "x", 0);
             f.server->Post(f.Kind(sub, "b", TMessageServer::kBeep), 0, "y", 0);
             EXPECT_TRUE(f.Texts(cls).empty());
             EXPECT_TRUE(f.Texts(sub).empty());
             EXPECT_TRUE(RecordedSounds().empty());
         }},
        {"sound off on a parent class stores the message without a beep",
         [](MessageServerFixture& f) {
             // The inner call runs first and its id becomes the parent of "B". Unlike message off,
             // an inherited sound off silences the post but still stores it.
             const int sub = f.Class("B", 0, f.Class("A", TMessageServer::kSoundOff));
             f.server->Post(f.Kind(sub, "b", TMessageServer::kBeep), 0, "y", 0);
             EXPECT_EQ(f.Texts(sub), Strings{"y"});
             EXPECT_TRUE(RecordedSounds().empty());
         }},
        {"a kind with beep and wave beeps its type and plays no wave",
         [](MessageServerFixture& f) {
             const int kind = f.Kind(f.Class("A"), "a", TMessageServer::kBeep | TMessageServer::kWaveSound, 0, 0x30);
             f.server->Post(kind, 0, nullptr, 0);
             // Exactly one record: the beep takes precedence, and the wave is not played in
             // addition.
             ASSERT_EQ(RecordedSounds().size(), 1u);
             EXPECT_EQ(RecordedSounds()[0].kind, SoundRecord::Kind::Beep);
             EXPECT_EQ(RecordedSounds()[0].beepType, 0x30u);
         }},
        {"ages: 300 s stays, 301 s goes; Timeout 10 goes at 11; Timeout 600 still goes at 301; never",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             const int plain = f.Kind(cls, "p");
             // An own lifetime can shorten a message's stay but not lengthen it past the general
             // 300 s, so 600 behaves like no lifetime at all. Only kNeverExpires lifts that limit.
             const int short10 = f.Kind(cls, "s", TMessageServer::kOwnLifetime, 10);
             const int long600 = f.Kind(cls, "l", TMessageServer::kOwnLifetime, 600);
             const int never = f.Kind(cls, "n", TMessageServer::kNeverExpires);
             for (auto [kind, text] : {std::pair{plain, "plain"}, {short10, "short"}, {long600, "long"}, {never, "never"}})
                 f.server->Post(kind, 0, text, 0);
             // A message goes when its age is greater than its lifetime, not when equal: at 10 s
             // "short" is still there, at 11 s it is gone.
             f.AdvanceSeconds(10);
             f.server->ExpireMessages();
             EXPECT_EQ(f.Texts(cls), (Strings{"plain", "short", "long", "never"}));
             f.AdvanceSeconds(1);
             f.server->ExpireMessages();
             EXPECT_EQ(f.Texts(cls), (Strings{"plain", "long", "never"}));
             // 10 + 1 + 289 makes 300 s, the last age that stays. One second more removes "plain"
             // and, despite its 600, "long".
             f.AdvanceSeconds(289);
             f.server->ExpireMessages();
             EXPECT_EQ(f.Texts(cls), (Strings{"plain", "long", "never"}));
             f.AdvanceSeconds(1);
             f.server->ExpireMessages();
             EXPECT_EQ(f.Texts(cls), Strings{"never"});
             f.AdvanceSeconds(100000);
             f.server->ExpireMessages();
             EXPECT_EQ(f.Texts(cls), Strings{"never"});
         }},
        {"equal times keep posting order; an older time goes before newer ones",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             const int kind = f.Kind(cls, "a");
             // Read once, so that "first" and "second" carry the same time and only posting order
             // can separate them. "older" is posted last but sorts by its time to the front.
             const std::uint32_t now = TTime().Seconds();
             f.server->Post(kind, 0, "first", now);
             f.server->Post(kind, 0, "second", now);
             f.server->Post(kind, 0, "older", now - 5);
             EXPECT_EQ(f.Texts(cls), (Strings{"older", "first", "second"}));
         }},
        {"a message posted with a Time 299 s old goes after 2 s more",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             // The given time counts towards the age, not the moment of posting: 299 + 1 is 300
             // and stays, 299 + 2 is 301 and goes.
             f.server->Post(f.Kind(cls, "a"), 0, "old", TTime().Seconds() - 299);
             f.AdvanceSeconds(1);
             f.server->ExpireMessages();
             EXPECT_EQ(f.Texts(cls).size(), 1u);
             f.AdvanceSeconds(1);
             f.server->ExpireMessages();
             EXPECT_TRUE(f.Texts(cls).empty());
         }},
        {"preferred index 7 when free, else the first free one; a ninth gets -1",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             // Indexes run from 0 to 7. The first request takes 7; the second finds it occupied
             // and gets 0, the lowest free one. The loop then fills 1 to 6, so a further request
             // gets -1 even with a preference.
             EXPECT_EQ(f.server->AttachIndicator(cls, true, 7), 7);
             EXPECT_EQ(f.server->AttachIndicator(cls, true, 7), 0);
             for (int i = 1; i < 7; ++i)
                 EXPECT_EQ(f.server->AttachIndicator(cls, true, -1), i);
             EXPECT_EQ(f.server->AttachIndicator(cls, true, 3), -1);
             EXPECT_EQ(f.server->AttachIndicator(99, true, 3), -1);
             // Freeing 4 leaves it as the only free index, so a request without preference has to
             // return it.
             f.server->DetachIndicator(4);
             EXPECT_EQ(f.server->AttachIndicator(cls, true, -1), 4);
         }},
        {"a client of a parent class hears nothing of a subclass's kinds",
         [](MessageServerFixture& f) {
             const int parent = f.Class("A");
             const int sub = f.Class("B", 0, parent);
             TCountingClient parentClient(f.server), subClient(f.server);
             EXPECT_TRUE(parentClient.Attach(parent));
             EXPECT_TRUE(subClient.Attach(sub));
             // Attaching twice succeeds, yet the one post below counts once, and a single Detach
             // is enough to end delivery.
             EXPECT_TRUE(subClient.Attach(sub)); // a second link is not made
             EXPECT_FALSE(subClient.Attach(99));
             f.server->Post(f.Kind(sub, "b"), 0, nullptr, 0);
             EXPECT_EQ(parentClient.count, 0);
             EXPECT_EQ(subClient.count, 1);
             EXPECT_TRUE(subClient.Detach(sub));
             f.server->Post(f.Kind(sub, "c"), 0, nullptr, 0);
             EXPECT_EQ(subClient.count, 1);
         }},
        {"after UnregisterMessage posts are ignored and the stored messages stay",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             const int kind = f.Kind(cls, "a");
             f.server->Post(kind, 0, "kept", 0);
             f.server->UnregisterMessage(kind);
             // Unregistering the same kind again has no effect. The stored message outlives its
             // kind's registration and can still be listed.
             f.server->UnregisterMessage(kind);
             f.server->Post(kind, 0, "dropped", 0);
             EXPECT_EQ(f.Texts(cls), Strings{"kept"});
         }},
        {"register and unregister rounds leave the root's count as it was",
         [](MessageServerFixture& f) {
             const int before = f.server->GetRoot()->RefCount();
             for (int round = 0; round < 5; ++round) {
                 const int cls = f.Class("A");
                 // A registered class adds two to the root's count. Both are given back on
                 // unregistering, and the second UnregisterClass must not take any more, or the
                 // count would fall below `before`.
                 EXPECT_EQ(f.server->GetRoot()->RefCount(), before + 2);
                 f.server->UnregisterClass(cls);
                 f.server->UnregisterClass(cls);
                 EXPECT_FALSE(f.Exists(cls));
             }
             EXPECT_EQ(f.server->GetRoot()->RefCount(), before);
         }},
        {"UnregisterClass with a kind left empties it; it goes with the kind",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             const int kind = f.Kind(cls, "a");
             f.server->Post(kind, 0, "x", 0);
             f.server->UnregisterClass(cls);
             // The remaining kind keeps the class findable, though its messages are gone at once.
             // Unregistering that last kind removes the class.
             EXPECT_TRUE(f.Exists(cls));
             EXPECT_TRUE(f.Texts(cls).empty());
             f.server->UnregisterMessage(kind);
             EXPECT_FALSE(f.Exists(cls));
         }},
        {"RemoveMessages by predicate, then recursively all",
         [](MessageServerFixture& f) {
             const int cls = f.Class("A");
             const int sub = f.Class("B", 0, cls);
             const int a = f.Kind(cls, "a");
             f.server->Post(a, 0, "a", 0);
             f.server->Post(f.Kind(cls, "b"), 0, "b", 0);
             f.server->Post(f.Kind(sub, "c"), 0, "c", 0);
             // The predicate gets the third argument with each message and returns 1 to remove it.
             // Here that is the id of kind "a", so "b" stays; false leaves the subclass out.
             f.server->RemoveMessages(
                 cls, [](TMessageServer::TMessage* m, std::uint32_t id) { return m->Kind()->Id() == int(id) ? 1 : 0; },
                 static_cast<std::uint32_t>(a), false);
             EXPECT_EQ(f.Texts(cls), Strings{"b"});
             // A null predicate matches every message, and true extends the removal to the
             // subclass, taking "b" and "c".
             f.server->RemoveMessages(cls, nullptr, 0, true);
             EXPECT_TRUE(f.Texts(cls).empty());
             EXPECT_TRUE(f.Texts(sub).empty());
         }},
    };
    for (const Case& c : cases) {
        // A failure inside a lambda is reported with the case's name, as the line number alone
        // would not tell which run it was.
        SCOPED_TRACE(c.name);
        MessageServerFixture fixture;
        c.run(fixture);
    }
}

TEST(MessageServer, AgesFollowTheMonotonicClockWhenTheWallClockSteps) {
    MessageServerFixture f;
    const int cls = f.Class("A");
    const int kind = f.Kind(cls, "a");
    // Starting point for both steps, so that they are exact whatever the clock showed.
    const std::int64_t wall = f.system.Clock().UtcMicroseconds();
    f.server->Post(kind, 0, "before", 0);
    // An hour back: the stored message is not in the future and stays.
    f.system.Clock().SetUtcMicroseconds(wall - 3600LL * 1000000);
    f.server->Post(kind, 0, "during", 0);
    f.AdvanceSeconds(100);
    f.server->ExpireMessages();
    // Listing order follows the wall time of each post: "during" is stamped an hour earlier and
    // comes first. Ages do not follow it; both are at most 100 s.
    EXPECT_EQ(f.Texts(cls), (Strings{"during", "before"}));
    // Forward again past the hour: neither is old yet.
    f.system.Clock().SetUtcMicroseconds(wall + 200LL * 1000000);
    f.server->ExpireMessages();
    EXPECT_EQ(f.Texts(cls).size(), 2u);
    // 100 + 201 gives an age of 301 s for both, one past the limit.
    f.AdvanceSeconds(201);
    f.server->ExpireMessages();
    EXPECT_TRUE(f.Texts(cls).empty());
}

TEST(MessageServer, ExpiresOnIdleOncePerSecond) {
    MessageServerFixture f;
    const int cls = f.Class("A");
    f.server->Post(f.Kind(cls, "a", TMessageServer::kOwnLifetime, 1), 0, "x", 0);
    // The message is now 2 s old with a lifetime of 1, so it is due, but advancing the clock
    // removes nothing by itself; the idle call does.
    f.AdvanceSeconds(2);
    EXPECT_EQ(f.Texts(cls).size(), 1u);
    f.server->IdleAction(1); // only the first idle call after the queue emptied expires
    EXPECT_EQ(f.Texts(cls).size(), 1u);
    f.server->IdleAction(0);
    EXPECT_TRUE(f.Texts(cls).empty());
}

TEST(MessageServer, InstallsItselfAsTheSinkWhileItsWindowExists) {
    // Needs that no other fixture is alive, as the sink is shared by the whole process.
    EXPECT_FALSE(IsMessageSinkInstalled());
    {
        MessageServerFixture f;
        EXPECT_EQ(TheMessageServer, f.server);
        ASSERT_TRUE(IsMessageSinkInstalled());
        DWORD kind = 0;
        DWORD group = 0;
        // The callback has run when WithMessageSink returns, so `group` and `kind` can be used
        // right after it. The sink passes ids as DWORD, hence the casts back to int.
        WithMessageSink([&](TMessageSink& sink) {
            group = sink.RegisterGroup("G", "Group", 0);
            kind = sink.RegisterKind(group, "k", "Kind", 0, 0, 0x30);
            // The sink turns a failed registration into 0, where a plain cast of -1 to DWORD would
            // give 4294967295.
            EXPECT_EQ(sink.RegisterKind(999, "x", "x", 0, 0, 0), 0u); // -1 from the server is 0
            EXPECT_EQ(sink.AttachIndicator(group, true, 7), 7);
            sink.Post(kind, 0, 0, "one");
            sink.Post(kind, 0, 0, "two");
        });
        EXPECT_EQ(f.Texts(static_cast<int>(group)), (Strings{"one", "two"}));
        WithMessageSink([&](TMessageSink& sink) { sink.RemoveMessages(group, kind); });
        EXPECT_TRUE(f.Texts(static_cast<int>(group)).empty());
    }
    // Leaving the block destroyed the fixture, which took the sink away and cleared the global
    // pointer.
    EXPECT_FALSE(IsMessageSinkInstalled());
    EXPECT_EQ(TheMessageServer, nullptr);
}
